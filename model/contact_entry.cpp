#include "model/contact_entry.h"

#include <array>

namespace {

struct NamedField {
    const char16_t* name;
    std::uint32_t property_id;
};

// The store's fields in the order they are read and shown.
constexpr std::array<NamedField, ContactEntry::field_count> named_fields{{
    {u"Mobile", 0x0096001F},        {u"BusinessTel", 0x0097001F},    {u"Business2Tel", 0x0098001F},
    {u"HomeTel", 0x0099001F},       {u"Home2Tel", 0x009A001F},       {u"CarTel", 0x009E001F},
    {u"RadioTel", 0x009F001F},      {u"CompanyMainTel", 0x00A0001F}, {u"AssistantTel", 0x00A1001F},
    {u"Email1", 0x0090001F},        {u"Email2", 0x0091001F},         {u"Email3", 0x0092001F},
    {u"WebPage", 0x00A7001F},       {u"MiddleName", 0x0083001F},     {u"Suffix", 0x0085001F},
    {u"NickName", 0x0086001F},      {u"Department", 0x008B001F},     {u"JobTitle", 0x008C001F},
    {u"AssistantName", 0x008F001F}, {u"BusinessFax", 0x009B001F},    {u"HomeFax", 0x009C001F},
    {u"PagerNumber", 0x009D001F},   {u"FileAs", 0x0080001F},
}};

bool is_named(std::int32_t field) {
    return field >= 0 && field < ContactEntry::field_count;
}

} // namespace

ContactEntry::ContactEntry(std::int32_t field, std::u16string entry_text)
    : text(std::move(entry_text)) {
    set_field(field);
}

void ContactEntry::set_field(std::int32_t field) {
    field_ = field;
    if (field >= 0 && field <= 8) {
        kind_ = phone;
    } else if (field >= 9 && field <= 11) {
        kind_ = email;
    } else if (field == 12) {
        kind_ = web_page;
    } else {
        kind_ = other;
    }
}

const char16_t* ContactEntry::field_name() const {
    return is_named(field_) ? named_fields[static_cast<std::size_t>(field_)].name : u"Unknown";
}

std::uint32_t ContactEntry::property_id(std::int32_t field) {
    return is_named(field) ? named_fields[static_cast<std::size_t>(field)].property_id : 0;
}
