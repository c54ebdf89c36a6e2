#include "shell/forms/form_splash.h"

#include "shell/forms/gesture_pages.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/skin/properties.h"

namespace {

constexpr int page_count = 3;

bool on_stack(const Application& application, const Element* form) {
    for (std::size_t i = 0; i < application.form_count(); ++i) {
        if (application.form(i) == form) {
            return true;
        }
    }
    return false;
}

} // namespace

FormSplash::FormSplash(Properties& store)
    : SkinObserver(store) {
    load(store);
}

void FormSplash::load(Properties& store) {
    require_template(*this, store, u"FormSplash");
    require_button(back_, *this, u"btnBack", this);
    require_child(list_, *this, u"listGesture");
    list_->set_provider(this);
    require_child(title_, *this, u"title");
    title_->set_text(store.translate(u"GESTURE_TITLE"));
}

void FormSplash::show(bool show) {
    shown_ = show;
    Application* application = Application::instance();
    if (show) {
        list_->refresh(page_count);
        // Shown again while it stands: the pages are made anew, but the stack must not hold the
        // form twice.
        if (application != nullptr && !on_stack(*application, this)) {
            application->push_form(this, true, true);
        }
    } else if (application != nullptr) {
        application->remove_form(this, true);
    }
}

void FormSplash::on_show() {
    if (Application* application = Application::instance()) {
        application->enter_direct_mode(read_screen_info().orientation);
    }
}

bool FormSplash::on_click(Node& button, const ButtonClick& /*click*/) {
    if (&button != back_) {
        return false;
    }
    if (Application* application = Application::instance()) {
        application->quit();
    }
    shown_ = false;
    return true;
}

void FormSplash::on_item_click(VListNode& /*list*/, int /*index*/) {}

std::unique_ptr<ListItem> FormSplash::create_item(VListNode& /*list*/, int index) {
    Properties& store = observed();
    switch (index) {
    case 0:
        return std::make_unique<GestureRun>(store);
    case 1:
        return std::make_unique<GestureTip>(store);
    case 2:
        return std::make_unique<GestureMenu>(store);
    default:
        return nullptr;
    }
}
