#include "shell/forms/contact_field_element.h"

#include "model/contact_entry.h"
#include "shell/forms/contact_card_group.h"
#include "shell/forms/form_contact.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

ContactFieldElement::ContactFieldElement(Properties& properties, FormContact& form)
    : properties_(properties)
    , form_(form) {
    require_template(*this, properties, u"ContactFieldElement");
    require_child(big_, *this, u"big");
    require_child(small_, *this, u"small");
    // The icons only show the group: they take no input and tell nobody.
    for (auto [icons, name] : {std::pair{&icons_n_, u"iconsN"}, std::pair{&icons_p_, u"iconsP"}}) {
        require_child(*icons, *this, name);
        (*icons)->set_listener(nullptr);
        (*icons)->set_enabled(false);
    }
    require_button(sms_, *this, u"sms", this);
    require_button(action_, *this, u"action", this);
}

void ContactFieldElement::fill(VListNode& /*list*/, bool /*first_time*/) {
    const auto& rows = form_.rows();
    const auto& entries = form_.contact().entries;
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        return;
    }
    const std::int32_t entry_index = rows[static_cast<std::size_t>(index)];
    if (entry_index < 0 || entry_index >= static_cast<std::int32_t>(entries.size())) {
        return;
    }
    const ContactEntry& entry = entries[static_cast<std::size_t>(entry_index)];
    const int group = contact_card_group(entry.field());
    icons_n_->set_state(group, false);
    icons_p_->set_state(group, false);
    big_->set_text(entry.text);
    small_->set_text(properties_.translate(entry.field_name()));
    icons_n_->set_visible_animated(true);
    icons_p_->set_visible_animated(true);
    sms_->set_visible(entry.kind() == ContactEntry::phone);
}

bool ContactFieldElement::on_click(Node& button, const ButtonClick& /*click*/) {
    if (&button != sms_ && &button != action_) {
        return false;
    }
    // The card may refresh its list or leave the stack while the action runs, deleting this
    // row: nothing of it is used after the call.
    form_.run_action(index, &button == sms_ ? FormContact::Action::sms : FormContact::Action::main);
    return true;
}
