#include "shell/forms/form_contact.h"

#include "model/model_event.h"
#include "model/system_model.h"
#include "platform/log.h"
#include "shell/forms/contact_card_group.h"
#include "shell/forms/contact_field_element.h"
#include "shell/forms/contact_head.h"
#include "shell/forms/framed_photo.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/stopwatch.h"
#include "skin_ui/motion/zoom_transition.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/skin/properties.h"

#include <algorithm>

FormContact::FormContact(Properties& properties)
    : SkinObserver(properties) {
    Stopwatch watch;
    bind(properties);
    get_log() << u"load FormContact " << watch.elapsed() << u"\n";
}

FormContact::~FormContact() {
    if (Application* application = Application::instance()) {
        application->remove_form(this, false);
    }
}

void FormContact::reload_skin(Properties& properties) {
    bind(properties);
}

void FormContact::bind(Properties& properties) {
    require_template(*this, properties, u"FormContact");
    require_button(back_, *this, u"btnBack", this);
    require_child(list_, *this, u"List");
    list_->set_provider(this);
    require_child(photo_, *this, u"photo");
    default_photo_ = photo_->picture();
}

void FormContact::show(const Contact& contact, Point from) {
    contact_ = contact;
    rows_.assign(1, head_row);
    const int side = photo_box_side(default_photo_, observed().shift());
    if (SystemModel* model = SystemModel::instance()) {
        model->contacts_source().load_photo(contact_, side, side);
    }
    auto& entries = contact_.entries;
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const ContactEntry& a, const ContactEntry& b) { return a.field() < b.field(); });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || contact_card_group(entries[i].field()) != hidden_card_group) {
            rows_.push_back(static_cast<std::int32_t>(i));
        }
    }
    list_->refresh(static_cast<int>(rows_.size()));
    set_visibility_animation(std::make_unique<ZoomTransition>(from));
    if (Application* application = Application::instance()) {
        application->push_form(this, true, true);
    }
}

void FormContact::on_event(const ModelEvent& event) {
    if (event.has(ModelFlag::close_forms)) {
        close();
    }
}

std::unique_ptr<ListItem> FormContact::create_item(VListNode& /*list*/, int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) {
        return nullptr;
    }
    if (rows_[static_cast<std::size_t>(index)] == head_row) {
        return std::make_unique<ContactHead>(observed(), *this);
    }
    return std::make_unique<ContactFieldElement>(observed(), *this);
}

void FormContact::on_item_click(VListNode& /*list*/, int /*index*/) {}

bool FormContact::on_click(Node& button, const ButtonClick& /*click*/) {
    if (&button != back_) {
        return false;
    }
    close();
    return true;
}

void FormContact::run_action(int row, Action action) {
    SystemModel* model = SystemModel::instance();
    if (model == nullptr || row < 0 || row >= static_cast<int>(rows_.size())) {
        return;
    }
    const std::int32_t entry_index = rows_[static_cast<std::size_t>(row)];
    if (entry_index < 0 || entry_index >= static_cast<std::int32_t>(contact_.entries.size())) {
        return;
    }
    // A copy: the card's contact may be replaced while the program starts.
    const ContactEntry entry = contact_.entries[static_cast<std::size_t>(entry_index)];
    if (action == Action::sms) {
        model->send_sms(entry.text);
    } else if (entry.kind() == ContactEntry::phone) {
        model->make_call(entry.text);
    } else if (entry.kind() == ContactEntry::email) {
        model->send_email(entry.text);
    } else if (entry.kind() == ContactEntry::web_page) {
        model->open_web_page(entry.text);
    } else {
        return;
    }
    close();
}

void FormContact::close() {
    if (Application* application = Application::instance()) {
        application->remove_form(this, true);
    }
}
