#include "shell/forms/about_container.h"

#include "platform/log.h"
#include "shell/forms/about_element_top.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/stopwatch.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/skin/properties.h"

AboutContainer::AboutContainer(Properties& store, const std::u16string& version)
    : SkinObserver(store)
    , version_(version) {
    reload_skin(store);
}

void AboutContainer::reload_skin(Properties& store) {
    Stopwatch watch;
    require_template(*this, store, u"About");
    require_child(about_panel_, *this, u"about_panel");
    require_child(list_, *about_panel_, u"list");
    list_->set_provider(this);
    require_button(back_, *about_panel_, u"back", this);
    product_name_ = store.translate(u"skin_ProgramName");
    list_->refresh(1);
    get_log() << u"AboutContainer::reload_skin() = " << watch.elapsed_restart() << u"\n";
}

std::unique_ptr<ListItem> AboutContainer::create_item(VListNode& /*list*/, int /*index*/) {
    return std::make_unique<AboutElementTop>(*this);
}

void AboutContainer::on_item_click(VListNode& /*list*/, int /*index*/) {}

bool AboutContainer::on_click(Node& button, const ButtonClick& /*click*/) {
    if (&button != back_) {
        return false;
    }
    if (Application* application = Application::instance()) {
        application->remove_form(this, true);
    }
    return true;
}
