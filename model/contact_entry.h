// One field of a contact: a phone number, an e-mail address, a web page or another text, with the
// field it came from. Setting the field also sets the kind.
#pragma once

#include <cstdint>
#include <string>

class ContactEntry {
public:
    enum Kind : std::int32_t { phone = 0, email = 1, web_page = 2, other = 4 };
    // The number of named fields; an index outside 0..field_count-1 names "Unknown".
    static constexpr std::int32_t field_count = 23;
    static constexpr std::int32_t unknown_field = 23;

    ContactEntry() = default;
    ContactEntry(std::int32_t field, std::u16string text);

    std::int32_t kind() const { return kind_; }
    std::int32_t field() const { return field_; }
    // Fields 0..8 are phone numbers, 9..11 e-mail addresses, 12 the web page, any other (negative
    // included) another text.
    void set_field(std::int32_t field);

    // The field's name ("Mobile", "Email1", ...; "Unknown" outside the table). The contact card
    // uses it as the language key of the row's label.
    const char16_t* field_name() const;
    // The store's property id of a named field (0 outside the table).
    static std::uint32_t property_id(std::int32_t field);

    std::u16string text;

private:
    std::int32_t kind_ = other;
    std::int32_t field_ = unknown_field;
};
