#include "platform/file_info.h"

#include "ce/files/file_find.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/time.h"
#include "platform/paths.h"
#include "platform/search_handle.h"

namespace {

DateTime local_time_of(const FILETIME& utc) {
    FILETIME local{};
    if (!FileTimeToLocalFileTime(&utc, &local)) {
        local = utc;
    }
    return DateTime(local);
}

} // namespace

FileInfo::FileInfo(const std::u16string& path)
    : path(path) {
    const std::u16string expanded = expand_path_macros(strip_trailing_separator(path));
    WIN32_FIND_DATAW data{};
    SearchHandle search(FindFirstFileW(expanded.c_str(), &data));
    if (search.is_open()) {
        attributes = data.dwFileAttributes;
        size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        created = local_time_of(data.ftCreationTime);
        modified = local_time_of(data.ftLastWriteTime);
    }
    last_error = GetLastError();
}
