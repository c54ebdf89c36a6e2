// The model's contacts: every contact read from the store is kept as a record of type "contact"
// under its object id.
#include "model/system_model.h"

#include "platform/log.h"

#include <vector>

namespace {

AppletInfo contact_record(const Contact& contact) {
    AppletInfo info;
    info.type = u"contact";
    info.contact = contact;
    SystemModel::display_name(info.display_name, contact);
    return info;
}

} // namespace

void SystemModel::load_contacts() {
    std::vector<Contact> read;
    contacts_source_.load_all(read);
    for (const Contact& contact : read) {
        // An element the store could not read has no id; it is not a contact the user has.
        if (contact.id == 0) {
            continue;
        }
        get_log() << contact.first_name << u"\n";
        contacts_[contact.id] = contact_record(contact);
    }
}

Contact SystemModel::contact_by_id(Contact& out, std::int32_t id) {
    if (const auto found = contacts_.find(id); found != contacts_.end()) {
        out = found->second.contact;
        return out;
    }
    Contact contact;
    contact.id = id;
    if (contacts_source_.read_contact(contact)) {
        contacts_[id] = contact_record(contact);
        out = contact;
    } else {
        out = Contact();
    }
    return out;
}

std::u16string SystemModel::display_name(std::u16string& out, const Contact& contact) {
    out = contact.first_name;
    if (!out.empty() && !contact.last_name.empty()) {
        out += u' ';
    }
    out += contact.last_name;
    if (out.empty()) {
        out = contact.company;
    }
    return out;
}
