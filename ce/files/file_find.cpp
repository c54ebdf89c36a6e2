#include "ce/files/file_find.h"

#include "ce/device/device_root.h"
#include "ce/files/file_attributes.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/case_mapping.h"
#include "ce/locale/utf8.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>

namespace {

class Search final : public ce::KernelObject {
public:
    explicit Search(std::vector<WIN32_FIND_DATAW> entries)
        : entries_(std::move(entries)) {}

    // The entry after the one handed out last; false at the end.
    bool next(WIN32_FIND_DATAW& out) {
        std::lock_guard lock(mutex_);
        if (position_ >= entries_.size()) {
            return false;
        }
        out = entries_[position_++];
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<WIN32_FIND_DATAW> entries_;
    std::size_t position_ = 0;
};

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirPointer = std::unique_ptr<DIR, DirCloser>;

// Splits a device path into its folder and the pattern behind the last separator.
void split_pattern(std::u16string_view path, std::u16string_view& folder,
                   std::u16string_view& pattern) {
    const auto last = path.find_last_of(u"\\/");
    if (last == std::u16string_view::npos) {
        folder = {};
        pattern = path;
    } else {
        folder = path.substr(0, last + 1);
        pattern = path.substr(last + 1);
    }
}

bool fill_entry(const std::filesystem::path& folder, const std::string& name,
                const std::u16string& wide_name, WIN32_FIND_DATAW& entry) {
    ce::FileFacts facts;
    if (wide_name.size() >= MAX_PATH || !ce::file_facts(folder / name, facts)) {
        return false; // gone since the folder was read, or a name the record cannot hold
    }
    entry = {};
    entry.dwFileAttributes = facts.attributes;
    entry.ftCreationTime = facts.created;
    entry.ftLastAccessTime = facts.accessed;
    entry.ftLastWriteTime = facts.written;
    entry.nFileSizeHigh = static_cast<DWORD>(facts.size >> 32);
    entry.nFileSizeLow = static_cast<DWORD>(facts.size & 0xFFFFFFFF);
    entry.dwOID = facts.object_id;
    std::copy(wide_name.begin(), wide_name.end(), entry.cFileName);
    entry.cFileName[wide_name.size()] = 0;
    return true;
}

bool name_before(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
    const std::u16string_view name_a(a.cFileName);
    const std::u16string_view name_b(b.cFileName);
    const auto folded_a = ce::to_lower_text(name_a);
    const auto folded_b = ce::to_lower_text(name_b);
    return folded_a != folded_b ? folded_a < folded_b : name_a < name_b;
}

} // namespace

namespace ce {

bool matches_pattern(std::u16string_view pattern, std::u16string_view name) {
    if (pattern == u"*.*") {
        pattern = u"*";
    }
    // Greedy match with one back-track point: the last '*' seen.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::u16string_view::npos;
    std::size_t star_name = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            star_name = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || to_lower_unit(pattern[p]) == to_lower_unit(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::u16string_view::npos) {
            p = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

HANDLE open_search(std::vector<WIN32_FIND_DATAW> entries, LPWIN32_FIND_DATAW first) {
    if (entries.empty()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<Search>(std::move(entries));
    search->next(*first);
    HANDLE handle = insert_handle(std::move(search));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

} // namespace ce

HANDLE FindFirstFileW(LPCWSTR path, LPWIN32_FIND_DATAW data) {
    if (path == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string_view folder_path;
    std::u16string_view pattern;
    split_pattern(path, folder_path, pattern);
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const std::filesystem::path folder = ce::host_path(folder_path);
    DirPointer dir(::opendir(folder.c_str()));
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                         : ce::error_from_errno(errno));
        return INVALID_HANDLE_VALUE;
    }
    std::vector<WIN32_FIND_DATAW> entries;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::u16string wide_name = ce::from_utf8(name);
        WIN32_FIND_DATAW entry;
        if (ce::matches_pattern(pattern, wide_name) && fill_entry(folder, name, wide_name, entry)) {
            entries.push_back(entry);
        }
    }
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::stable_sort(entries.begin(), entries.end(), name_before);
    return ce::open_search(std::move(entries), data);
}

BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW data) {
    auto search = ce::lookup_handle_as<Search>(handle);
    if (!search || data == nullptr) {
        SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!search->next(*data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    if (!ce::lookup_handle_as<Search>(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return ce::remove_handle(handle) ? TRUE : FALSE;
}
