#include "ce/files/storage_cards.h"

#include "ce/device/device_root.h"
#include "ce/files/file_attributes.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The configured card folders, in the order given; names that are not one folder of the root
// (empty, ".", "..", or holding a separator) are ignored.
std::vector<std::u16string> configured_cards() {
    std::vector<std::u16string> cards;
    const char* setting = std::getenv("CE_STORAGE_CARDS");
    if (setting == nullptr) {
        return cards;
    }
    const std::u16string text = ce::from_utf8(setting);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u';', start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        std::u16string name = text.substr(start, end - start);
        const bool usable = !name.empty() && name != u"." && name != u".." &&
                            name.find_first_of(u"\\/") == std::u16string::npos &&
                            name.size() < MAX_PATH;
        if (usable) {
            cards.push_back(std::move(name));
        }
        start = end + 1;
    }
    return cards;
}

} // namespace

HANDLE FindFirstFlashCard(LPWIN32_FIND_DATAW data) {
    if (data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<WIN32_FIND_DATAW> entries;
    for (const auto& card : configured_cards()) {
        const auto host = ce::host_path(u"\\" + card);
        ce::FileFacts facts;
        if (!ce::file_facts(host, facts) || !(facts.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            continue;
        }
        WIN32_FIND_DATAW entry{};
        entry.dwFileAttributes = facts.attributes;
        entry.ftCreationTime = facts.created;
        entry.ftLastAccessTime = facts.accessed;
        entry.ftLastWriteTime = facts.written;
        entry.dwOID = facts.object_id;
        // The folder's name as it stands in the root, which may differ in case from the setting.
        const std::u16string name = ce::from_utf8(host.filename().string());
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const auto& other) {
            return std::u16string_view(other.cFileName) == name;
        });
        if (listed) {
            continue; // named twice, perhaps in another case
        }
        const std::size_t units = std::min<std::size_t>(name.size(), MAX_PATH - 1);
        std::copy_n(name.begin(), units, entry.cFileName);
        entry.cFileName[units] = 0;
        entries.push_back(entry);
    }
    return ce::open_search(std::move(entries), data);
}

BOOL FindNextFlashCard(HANDLE search, LPWIN32_FIND_DATAW data) {
    return FindNextFileW(search, data);
}
