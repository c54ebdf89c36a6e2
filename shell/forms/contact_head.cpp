#include "shell/forms/contact_head.h"

#include "shell/forms/form_contact.h"
#include "shell/forms/framed_photo.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/text_node.h"

ContactHead::ContactHead(Properties& properties, FormContact& form)
    : form_(form) {
    require_template(*this, properties, u"ContactHead");
    require_child(first_name_, *this, u"firstname");
    require_child(last_name_, *this, u"lastname");
    require_child(company_, *this, u"company");
    require_child(photo_, *this, u"photo");
    default_photo_ = photo_->picture();
}

void ContactHead::fill(VListNode& /*list*/, bool /*first_time*/) {
    const Contact& contact = form_.contact();
    first_name_->set_text(contact.first_name);
    last_name_->set_text(contact.last_name);
    company_->set_text(contact.company);
    photo_->set_picture(framed_photo(contact.photo, default_photo_));
}
