/*
 * Turns the vCard files of the contacts folder into ContactRecords. read_contact_folder lists and
 * sorts the directory, loads each card file with read_file, has read_vcards split it and hands
 * each parsed card to contact_record_of, which fills the record's map of property id to text. The
 * object id and the picture beside the file are added afterwards, because they depend on the
 * file's name, which the card does not carry. Nothing is cached between calls, so each call reads
 * the disk again.
 */
#include "ce/contacts/contact_folder.h"

#include "ce/contacts/contact_properties.h"
#include "ce/device/device_root.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <system_error>

namespace ce {
namespace {

// Folds ASCII letters only, whatever the locale; other bytes pass unchanged. Sorting, photo lookup
// and object ids share this folding, so changing it changes the ids too.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Nullopt for a directory, a missing file, one over the size limit or a failed read; an empty file
// gives an empty string instead.
std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > max_contact_file_bytes) {
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that shrank after its size was taken ends in a short read, which fails the stream, so
    // a partly filled buffer is not returned.
    if (!stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

// The first non-empty value wins. An empty one does not claim the id, so a later property can
// still fill it, and a key present in `texts` always has text behind it.
void set_once(ContactRecord& record, CEPROPID id, std::u16string text) {
    if (!text.empty() && !record.texts.contains(id)) {
        record.texts.emplace(id, std::move(text));
    }
}

// Puts the number in the first of the slots that is free.
void set_first_free(ContactRecord& record, std::initializer_list<CEPROPID> slots,
                    const std::u16string& number) {
    for (const CEPROPID slot : slots) {
        if (!record.texts.contains(slot)) {
            record.texts.emplace(slot, number);
            return;
        }
    }
}

void add_telephone(ContactRecord& record, const VCardProperty& property) {
    std::u16string number = vcard_text(property);
    // 4.0 writes numbers as "tel:" URIs.
    if (number.size() > 4 && (number.starts_with(u"tel:") || number.starts_with(u"TEL:"))) {
        number.erase(0, 4);
    }
    if (number.empty()) {
        return;
    }
    const auto has = [&](std::string_view type) { return property.has_type(type); };
    // The order of these tests settles numbers with several types. FAX comes first so that FAX
    // with HOME becomes the home fax and not a home telephone; CELL comes before WORK, so CELL
    // with WORK becomes the mobile number.
    if (has("FAX")) {
        set_first_free(record, {has("HOME") ? PIMPR_HOME_FAX_NUMBER : PIMPR_BUSINESS_FAX_NUMBER},
                       number);
    } else if (has("PAGER")) {
        set_first_free(record, {PIMPR_PAGER_NUMBER}, number);
    } else if (has("CELL")) {
        set_first_free(record, {PIMPR_MOBILE_TELEPHONE_NUMBER}, number);
    } else if (has("CAR")) {
        set_first_free(record, {PIMPR_CAR_TELEPHONE_NUMBER}, number);
    } else if (has("WORK")) {
        set_first_free(record, {PIMPR_BUSINESS_TELEPHONE_NUMBER, PIMPR_BUSINESS2_TELEPHONE_NUMBER},
                       number);
    } else if (has("HOME")) {
        set_first_free(record, {PIMPR_HOME_TELEPHONE_NUMBER, PIMPR_HOME2_TELEPHONE_NUMBER}, number);
    } else {
        // A card with a CELL number followed by two untyped ones ends with mobile, home and home 2
        // filled, in that order.
        set_first_free(record,
                       {PIMPR_MOBILE_TELEPHONE_NUMBER, PIMPR_HOME_TELEPHONE_NUMBER,
                        PIMPR_HOME2_TELEPHONE_NUMBER, PIMPR_BUSINESS_TELEPHONE_NUMBER,
                        PIMPR_BUSINESS2_TELEPHONE_NUMBER},
                       number);
    }
}

// In order of preference: with both "Ann.jpg" and "Ann.png" present, the first is tried first.
// Entries must be in lower case, since they are appended to a lowered stem and looked up among
// lowered names.
constexpr std::array<const char*, 5> photo_extensions = {".jpg", ".jpeg", ".png", ".gif", ".bmp"};

// FNV-1a of the file's name in lower case and the card's place in the file.
OID object_id_of(const std::string& file_name, std::size_t card) {
    std::uint32_t hash = 2166136261u;
    // The first card of "Ann.vcf" hashes "ann.vcf#0", so renaming the file to "ANN.VCF" keeps its
    // id.
    const std::string key = lower(file_name) + "#" + std::to_string(card);
    for (const char c : key) {
        // Plain char may be signed; without the cast a byte such as 0xC3 would be sign-extended
        // into the upper bits and give other ids on other platforms.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    // Bit 31 is cleared so that the id stays positive when read as a signed number. 0 is left to
    // records without an id.
    hash &= 0x7FFFFFFF;
    return hash == 0 ? 1 : hash;
}

} // namespace

std::filesystem::path contact_folder() {
    return host_path(u"\\My Documents\\Contacts");
}

ContactRecord contact_record_of(const VCard& card) {
    ContactRecord record;
    // Means that the card was parsed, not that it held anything: a card without a known property
    // still counts as readable.
    record.readable = true;
    std::u16string formatted;
    int emails = 0;
    for (const VCardProperty& property : card.properties) {
        const std::string& name = property.name;
        if (name == "N") {
            std::vector<std::u16string> parts = vcard_components(property);
            // "Smith;Ann" has two components; padding to five makes index 4 valid, and set_once
            // skips the empty ones. The component at index 3 is not stored.
            parts.resize(std::max<std::size_t>(parts.size(), 5));
            set_once(record, PIMPR_LAST_NAME, parts[0]);
            set_once(record, PIMPR_FIRST_NAME, parts[1]);
            set_once(record, PIMPR_MIDDLE_NAME, parts[2]);
            set_once(record, PIMPR_SUFFIX, parts[4]);
        } else if (name == "FN") {
            formatted = vcard_text(property);
            set_once(record, PIMPR_FILEAS, formatted);
        } else if (name == "ORG") {
            std::vector<std::u16string> parts = vcard_components(property);
            parts.resize(std::max<std::size_t>(parts.size(), 2));
            set_once(record, PIMPR_COMPANY_NAME, parts[0]);
            set_once(record, PIMPR_DEPARTMENT, parts[1]);
        } else if (name == "TITLE") {
            set_once(record, PIMPR_JOB_TITLE, vcard_text(property));
        } else if (name == "NICKNAME") {
            set_once(record, PIMPR_NICKNAME, vcard_text(property));
        } else if (name == "EMAIL" && emails < 3) {
            const std::u16string address = vcard_text(property);
            // The counter moves only for a stored address, so a blank EMAIL does not use up a
            // slot. Once three are stored, further ones match no branch and are dropped.
            if (!address.empty()) {
                constexpr std::array<CEPROPID, 3> slots = {
                    PIMPR_EMAIL1_ADDRESS, PIMPR_EMAIL2_ADDRESS, PIMPR_EMAIL3_ADDRESS};
                record.texts.emplace(slots[emails++], address);
            }
        } else if (name == "URL") {
            set_once(record, PIMPR_WEB_PAGE, vcard_text(property));
        } else if (name == "TEL") {
            add_telephone(record, property);
        } else if (name == "PHOTO" && record.photo.empty()) {
            record.photo = vcard_binary(property);
        }
    }
    // Decided after the loop because FN may stand before N or ORG. A card with only FN "Ann Lee"
    // gets that whole text as its first name; one with a company as well gets none.
    if (!record.texts.contains(PIMPR_FIRST_NAME) && !record.texts.contains(PIMPR_LAST_NAME) &&
        !record.texts.contains(PIMPR_COMPANY_NAME)) {
        set_once(record, PIMPR_FIRST_NAME, formatted);
    }
    return record;
}

std::vector<ContactRecord> read_contact_folder() {
    const std::filesystem::path folder = contact_folder();
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    // With the error_code overloads a missing folder gives an empty list instead of an exception,
    // and a failure midway keeps the entries listed so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        entries.push_back(it->path());
    }
    // Name order ignoring case, so that the order does not hang on how a file's name was typed.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const std::string la = lower(a.filename().string());
        const std::string lb = lower(b.filename().string());
        // The unfolded name breaks ties, so "ANN.vcf" and "Ann.vcf" on a case-sensitive host still
        // have a fixed order.
        return la != lb ? la < lb : a.filename() < b.filename();
    });

    // Lets "ann.vcf" find "Ann.JPG" on a case-sensitive host too. Of names that differ only in
    // case, emplace keeps the first in sorted order.
    std::map<std::string, std::filesystem::path> by_name;
    for (const std::filesystem::path& entry : entries) {
        by_name.emplace(lower(entry.filename().string()), entry);
    }
    const auto beside_photo = [&](const std::filesystem::path& card_file) {
        const std::string stem = lower(card_file.stem().string());
        for (const char* extension : photo_extensions) {
            const auto found = by_name.find(stem + extension);
            if (found == by_name.end()) {
                continue;
            }
            const std::optional<std::string> bytes = read_file(found->second);
            // An empty or unreadable picture does not end the search; the next extension is tried.
            if (bytes && !bytes->empty()) {
                return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
            }
        }
        return std::vector<std::uint8_t>();
    };

    std::vector<ContactRecord> records;
    std::set<OID> taken;
    for (const std::filesystem::path& entry : entries) {
        if (lower(entry.extension().string()) != ".vcf") {
            continue;
        }
        const std::optional<std::string> text = read_file(entry);
        const std::vector<std::optional<VCard>> cards =
            text ? read_vcards(*text) : std::vector<std::optional<VCard>>();
        // An unreadable file and one that yields no cards end alike: one blank record keeps the
        // file's place in the count.
        if (cards.empty()) {
            records.emplace_back();
            continue;
        }
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // The index still advances past a bad card, so the cards after it hash the same place
            // number as before.
            if (!cards[i]) {
                records.emplace_back();
                continue;
            }
            ContactRecord record = contact_record_of(*cards[i]);
            // The picture is named after the file, not after a card, so it is used only when the
            // file holds a single card without its own photo.
            if (record.photo.empty() && cards.size() == 1) {
                record.photo = beside_photo(entry);
            }
            OID id = object_id_of(entry.filename().string(), i);
            // Names can hash alike. The later record then takes the next free id, going from
            // 0x7FFFFFFF to 1 and so past 0; with a shared id, a lookup by id would only find the
            // first of the two.
            while (taken.contains(id)) {
                id = id == 0x7FFFFFFF ? 1 : id + 1;
            }
            taken.insert(id);
            record.id = id;
            records.push_back(std::move(record));
        }
    }
    return records;
}

} // namespace ce
