#include "ce/shell/shell_folders.h"

#include "ce/com/com_memory.h"
#include "ce/kernel/last_error.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// An item list here is one item holding the folder's device path in UTF-16 without terminator,
// followed by the empty item (a count of 0) that ends every item list.

namespace {

std::u16string_view folder_of(int csidl) {
    switch (csidl) {
    case CSIDL_PROGRAMS:
        return u"\\Windows\\Start Menu\\Programs";
    case CSIDL_PERSONAL:
        return u"\\My Documents";
    case CSIDL_STARTUP:
        return u"\\Windows\\StartUp";
    case CSIDL_STARTMENU:
        return u"\\Windows\\Start Menu";
    case CSIDL_WINDOWS:
        return u"\\Windows";
    case CSIDL_PROGRAM_FILES:
        return u"\\Program Files";
    default:
        return {};
    }
}

constexpr std::size_t count_size = sizeof(WORD);

} // namespace

HRESULT SHGetSpecialFolderLocation(HWND /*owner*/, int csidl, LPITEMIDLIST* list) {
    if (list == nullptr) {
        return E_INVALIDARG;
    }
    *list = nullptr;
    const std::u16string_view folder = folder_of(csidl);
    if (folder.empty()) {
        return E_INVALIDARG;
    }
    const std::size_t path_bytes = folder.size() * sizeof(char16_t);
    const WORD item_size = static_cast<WORD>(count_size + path_bytes);
    auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(item_size + count_size));
    if (bytes == nullptr) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(bytes, &item_size, count_size);
    std::memcpy(bytes + count_size, folder.data(), path_bytes);
    const WORD end = 0;
    std::memcpy(bytes + item_size, &end, count_size);
    *list = reinterpret_cast<LPITEMIDLIST>(bytes);
    return S_OK;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPWSTR path) {
    if (list == nullptr || path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* bytes = reinterpret_cast<const BYTE*>(list);
    WORD item_size = 0;
    std::memcpy(&item_size, bytes, count_size);
    if (item_size <= count_size || (item_size - count_size) % sizeof(char16_t) != 0) {
        path[0] = 0;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::size_t units =
        std::min<std::size_t>((item_size - count_size) / sizeof(char16_t), MAX_PATH - 1);
    std::memcpy(path, bytes + count_size, units * sizeof(char16_t));
    path[units] = 0;
    return TRUE;
}
