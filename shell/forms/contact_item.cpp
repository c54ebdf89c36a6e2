#include "shell/forms/contact_item.h"

#include "model/applet_info.h"
#include "model/system_model.h"
#include "shell/forms/form_contacts_list.h"
#include "shell/forms/framed_photo.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

ContactItem::ContactItem(Properties& properties, const AppletInfo& record, FormContactsList& form)
    : form_(form) {
    require_template(*this, properties, u"ContactItem");
    require_child(image_, *this, u"image");
    require_child(checked_, *this, u"checked");
    require_child(name_, *this, u"name");
    default_picture_ = image_->picture();
    // The row names the contact as the rest of the shell does, so that a contact known only by
    // its last name or company is not a blank row.
    name_->set_text(record.display_name);

    // The photo is loaded into a copy: the model's map is read-only to its users.
    Contact contact = record.contact;
    const int side = photo_box_side(default_picture_, properties.shift());
    if (SystemModel* model = SystemModel::instance()) {
        model->contacts_source().load_photo(contact, side, side);
    }
    image_->set_picture(framed_photo(contact.photo, default_picture_));
}

void ContactItem::fill(VListNode& /*list*/, bool /*first_time*/) {
    checked_->set_visible(form_.is_checked(index));
}
