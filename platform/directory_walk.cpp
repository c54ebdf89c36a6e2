#include "platform/directory_walk.h"

#include "ce/files/file_attributes.h"
#include "ce/files/file_find.h"
#include "ce/files/storage_cards.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/search_handle.h"

#include <set>

namespace {

constexpr std::uint64_t smallest_card_size = 1000000;

bool is_folder(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool FileVisitor::on_file(const std::u16string& /*path*/) {
    return true;
}

bool FileVisitor::on_folder(const std::u16string& /*path*/) {
    return true;
}

bool FileCollector::on_file(const std::u16string& path) {
    files.push_back(path);
    return true;
}

bool FileCollector::on_folder(const std::u16string& path) {
    folders.push_back(path);
    return true;
}

bool PathCollector::on_file(const std::u16string& /*path*/) {
    return true;
}

bool PathCollector::on_folder(const std::u16string& path) {
    paths.push_back(path);
    return true;
}

namespace {

// Folders entered by one walk: a folder reached again through a link (back to an ancestor, or to
// a folder walked before) is reported but not entered a second time, so every walk ends.
using Entered = std::set<ce::FileIdentity>;

bool enter(Entered& entered, const std::u16string& folder) {
    const auto identity = ce::file_identity(expand_path_macros(folder));
    return !identity || entered.insert(*identity).second;
}

void walk_folder(FileVisitor& visitor, const std::u16string& folder,
                 const std::u16string& file_pattern, const std::u16string& folder_pattern,
                 bool recurse, Entered& entered) {
    WIN32_FIND_DATAW entry{};
    {
        const std::u16string files = expand_path_macros(join_path(folder, file_pattern));
        SearchHandle search(FindFirstFileW(files.c_str(), &entry));
        if (search.is_open()) {
            do {
                if (!is_folder(entry) && !visitor.on_file(join_path(folder, entry.cFileName))) {
                    return;
                }
            } while (FindNextFileW(search.get(), &entry));
        }
    }
    const std::u16string folders = expand_path_macros(join_path(folder, folder_pattern));
    SearchHandle search(FindFirstFileW(folders.c_str(), &entry));
    if (search.is_open()) {
        do {
            const std::u16string name = entry.cFileName;
            if (!is_folder(entry) || name == u"." || name == u"..") {
                continue;
            }
            const std::u16string path = join_path(folder, name);
            if (!visitor.on_folder(path)) {
                return;
            }
            if (recurse && enter(entered, path)) {
                walk_folder(visitor, path, file_pattern, folder_pattern, recurse, entered);
            }
        } while (FindNextFileW(search.get(), &entry));
    }
}

} // namespace

bool walk_directory(FileVisitor& visitor, const std::u16string& folder,
                    const std::u16string& file_pattern, const std::u16string& folder_pattern,
                    bool recurse) {
    Entered entered;
    if (recurse) {
        enter(entered, folder);
    }
    walk_folder(visitor, folder, file_pattern, folder_pattern, recurse, entered);
    return true;
}

bool find_drives(FileVisitor& visitor) {
    const std::u16string mydoc = expand_path(u"%my_documents%");
    get_log() << "find_drives: mydoc={" << mydoc << "}\n";
    WIN32_FIND_DATAW card{};
    SearchHandle search(FindFirstFlashCard(&card));
    if (!search.is_open()) {
        return true;
    }
    do {
        const std::u16string root = join_path(u"\\", card.cFileName);
        if (!is_path_under(root, mydoc) && get_disk_size(root) > smallest_card_size) {
            get_log() << "returning result={" << root << "}\n";
            if (!visitor.on_folder(root)) {
                break;
            }
        } else {
            get_log() << "skipping result={" << root << "}\n";
        }
    } while (FindNextFlashCard(search.get(), &card));
    return true;
}
