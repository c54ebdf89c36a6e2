/*
 * Answers whether a path names an existing regular file and, on request, finds and loads its icon.
 * The path is checked first, then an icon source is chosen from the program's own resources or the
 * shell library, and the image is read only when a handle is wanted. The record is zeroed before
 * the file is looked up, so a later failure leaves no stale handle in it.
 */
#include "ce/shell/file_info.h"

#include "ce/device/device_root.h"
#include "ce/kernel/resource_module.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

namespace {

struct IconSource {
    std::filesystem::path file;
    int index;
};

// The lowest-numbered icon resource in a resource folder.
std::optional<IconSource> first_icon(const std::filesystem::path& folder) {
    std::optional<IconSource> best;
    std::error_code error;
    // With an error code passed, a missing "icon" folder gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "icon", error)) {
        const auto name = entry.path().filename().string();
        if (!name.ends_with(".png") || !entry.is_regular_file(error)) {
            continue;
        }
        int number = 0;
        const char* last = name.data() + name.size() - 4;
        auto [end, failure] = std::from_chars(name.data(), last, number);
        // The digits must fill the whole stem: "12.png" gives 12, while "12a.png" stops early and
        // is skipped. Numbers are compared as integers, so 9 wins over 10.
        if (failure != std::errc() || end != last || number < 0) {
            continue;
        }
        if (!best || number < best->index) {
            best = IconSource{entry.path(), number};
        }
    }
    return best;
}

std::optional<IconSource> icon_source(std::u16string_view path) {
    if (auto folder = ce::resource_folder_of(path); folder) {
        if (auto own = first_icon(*folder)) {
            return own;
        }
    }
    auto shell = ce::resource_folder_of(u"\\Windows\\ceshell.dll");
    if (!shell) {
        return std::nullopt;
    }
    auto file = ce::resource_file(*shell, "icon", MAKEINTRESOURCEW(1), ".png");
    if (!file) {
        return std::nullopt;
    }
    // Index 0 marks the fallback icon, although its resource number is 1.
    return IconSource{*file, 0};
}

} // namespace

DWORD_PTR SHGetFileInfo(LPCWSTR path, DWORD, SHFILEINFO* info, UINT info_size, UINT flags) {
    if (path == nullptr || *path == 0 || info == nullptr || info_size < sizeof(SHFILEINFO)) {
        return 0;
    }
    *info = SHFILEINFO{};
    std::error_code error;
    if (!std::filesystem::is_regular_file(ce::host_path(path), error)) {
        return 0;
    }
    if ((flags & (SHGFI_ICON | SHGFI_SYSICONINDEX)) == 0) {
        return 1;
    }
    auto source = icon_source(path);
    if (!source) {
        return 0;
    }
    info->iIcon = source->index;
    if ((flags & SHGFI_ICON) != 0) {
        const int size =
            (flags & SHGFI_SMALLICON) != 0 ? ce::system_icon_size() / 2 : ce::system_icon_size();
        auto image = ce::read_icon_file(source->file, size, size);
        if (!image) {
            return 0;
        }
        info->hIcon = ce::create_icon(std::move(image));
    }
    return 1;
}
