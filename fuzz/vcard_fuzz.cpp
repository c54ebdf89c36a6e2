// The vCard reader on any text: every card it finds is read into a contact, and every value of
// it decodes as text, components and bytes without reading outside the input.
#include "ce/contacts/contact_folder.h"
#include "ce/contacts/vcard.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::optional<ce::VCard>& card : ce::read_vcards(text)) {
        if (!card) {
            continue;
        }
        ce::contact_record_of(*card);
        for (const ce::VCardProperty& property : card->properties) {
            ce::vcard_text(property);
            ce::vcard_components(property);
            ce::vcard_binary(property);
        }
    }
    return 0;
}
