// The contacts store on the device: every "*.vcf" file in "\My Documents\Contacts", read in name
// order (ignoring case), each card of a file one contact. A card's photo is its PHOTO value
// (base64, or a data URI) or, for a file of one card without one, an image file beside it of the
// same name
// ("Ann.vcf" and "Ann.jpg", ".jpeg", ".png", ".gif" or ".bmp").
#pragma once

#include "ce/contacts/pocket_outlook.h"
#include "ce/contacts/vcard.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ce {

// One contact as the item collection serves it. A file or card that cannot be read is still an
// item (so that the count matches the folder) but has no properties, no id and `readable` false.
struct ContactRecord {
    OID id = 0;
    bool readable = false;
    std::map<CEPROPID, std::u16string> texts; // the string properties the contact has
    std::vector<std::uint8_t> photo;          // empty when there is none
};

// Files larger than this are not read (their contact is unreadable); photos beside larger than
// this are passed over.
inline constexpr std::uintmax_t max_contact_file_bytes = 16u << 20;

// The host folder of the store.
std::filesystem::path contact_folder();

// The string properties of a card: N (last, first, middle, suffix), FN (file-as, and the first
// name when the card has no other name), ORG (company, department), TITLE, NICKNAME, the first
// three EMAILs, the first URL, and TELs by their types: CELL to the mobile number, HOME and
// WORK to the first free of the two home or business numbers, CAR, PAGER, FAX (HOME with it to
// the home fax, otherwise the business fax); a number without a known type to the first free of
// mobile, home, home 2, business and business 2. Numbers beyond the free slots are dropped.
ContactRecord contact_record_of(const VCard& card);

// All contacts of the store now, in order, with their object ids: stable for a file's name and
// the card's place in it, never 0.
std::vector<ContactRecord> read_contact_folder();

} // namespace ce
