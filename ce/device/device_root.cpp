#include "ce/device/device_root.h"

#include "ce/locale/case_mapping.h"
#include "ce/locale/utf8.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace ce {
namespace {

std::vector<std::u16string_view> split_components(std::u16string_view path) {
    std::vector<std::u16string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == u'\\' || path[i] == u'/') {
            if (i > start) {
                parts.push_back(path.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return parts;
}

// The name of an entry of `folder` that equals `name` ignoring case; the first in name order.
std::optional<std::string> find_folded(const std::filesystem::path& folder,
                                       std::u16string_view name) {
    std::error_code error;
    std::optional<std::string> best;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (equal_ignoring_case(from_utf8(entry), name) && (!best || entry < *best)) {
            best = std::move(entry);
        }
    }
    return best;
}

bool is_private_folder(const std::filesystem::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Folder names tried in turn for the runtime folder.
constexpr int runtime_dir_alternatives = 16;

bool is_own_folder(const std::filesystem::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

// Said once per process, on standard error: every device service fails without the folder.
void report_unusable_runtime_dir(const std::filesystem::path& folder) {
    static std::once_flag reported;
    std::call_once(reported, [&] {
        std::fprintf(stderr,
                     "ce: no private runtime folder: %s (and its alternatives) is not a folder "
                     "of this user that only this user can enter; set XDG_RUNTIME_DIR to a "
                     "private folder\n",
                     folder.c_str());
    });
}

} // namespace

std::filesystem::path device_root() {
    const char* configured = std::getenv("CE_ROOT");
    std::filesystem::path root =
        configured && *configured ? std::filesystem::path(configured) : HP_DEFAULT_DEVICE_ROOT;
    std::error_code error;
    auto absolute = std::filesystem::absolute(root, error);
    return (error ? root : absolute).lexically_normal();
}

namespace {

// The path with the case its components are given in, when it names something that exists
// and has no "." or ".." to resolve.
std::optional<std::filesystem::path>
existing_as_given(const std::filesystem::path& root,
                  const std::vector<std::u16string_view>& parts) {
    std::filesystem::path relative;
    for (auto part : parts) {
        if (part == u"." || part == u"..") {
            return std::nullopt;
        }
        relative /= to_utf8(part);
    }
    struct stat info {};
    if (relative.empty() || ::lstat((root / relative).c_str(), &info) != 0) {
        return std::nullopt;
    }
    return relative;
}

std::filesystem::path relative_to(const std::filesystem::path& root,
                                  std::u16string_view device_path) {
    const std::vector<std::u16string_view> parts = split_components(device_path);
    // Most paths name what exists in the case they give: one look at the whole path settles
    // them, as every component then exists with that name. The rest are resolved a component
    // at a time.
    if (auto given = existing_as_given(root, parts)) {
        return std::move(*given);
    }
    std::filesystem::path relative;
    bool missing = false; // once a component is missing, the rest cannot exist either
    for (auto part : parts) {
        if (part == u".") {
            continue;
        }
        if (part == u"..") {
            relative = relative.parent_path();
            missing = false;
            continue;
        }
        std::string name = to_utf8(part);
        if (!missing) {
            const std::filesystem::path folder = root / relative;
            std::error_code error;
            if (!std::filesystem::exists(std::filesystem::symlink_status(folder / name, error))) {
                if (auto folded = find_folded(folder, part)) {
                    name = std::move(*folded);
                } else {
                    missing = true;
                }
            }
        }
        relative /= name;
    }
    return relative;
}

} // namespace

std::filesystem::path relative_host_path(std::u16string_view device_path) {
    return relative_to(device_root(), device_path);
}

std::filesystem::path host_path(std::u16string_view device_path) {
    const std::filesystem::path root = device_root();
    const std::filesystem::path relative = relative_to(root, device_path);
    return relative.empty() ? root : root / relative;
}

std::optional<std::u16string> device_path_of(const std::filesystem::path& host) {
    const std::filesystem::path root = device_root();
    std::error_code error;
    auto absolute = std::filesystem::absolute(host, error).lexically_normal();
    auto relative = absolute.lexically_relative(root);
    if (error || relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    std::u16string path;
    for (const auto& part : relative) {
        if (part == ".") {
            continue;
        }
        path += u'\\';
        path += from_utf8(part.string());
    }
    return path.empty() ? u"\\" : path;
}

std::optional<std::filesystem::path> runtime_dir() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path base = xdg && *xdg ? std::filesystem::path(xdg) : "/tmp";
    // FNV-1a of the root keeps the folder name short: socket paths are limited to 107 bytes.
    std::uint32_t hash = 2166136261u;
    for (unsigned char byte : device_root().string()) {
        hash = (hash ^ byte) * 16777619u;
    }
    char name[48];
    std::snprintf(name, sizeof name, "hp-%u-%08x", static_cast<unsigned>(::geteuid()), hash);
    // Under a shared base such as /tmp another user may have made a folder of that name first:
    // the next name is taken then. Every process of this user and root goes through the same
    // names in the same order, so all of them settle on the first one that is ours.
    for (int alternative = 0; alternative < runtime_dir_alternatives; ++alternative) {
        std::filesystem::path folder = base / name;
        if (alternative > 0) {
            folder += "-" + std::to_string(alternative);
        }
        // Asked for often: a folder that is there already needs no mkdir.
        if (is_private_folder(folder)) {
            return folder;
        }
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return std::nullopt;
        }
        if (is_private_folder(folder)) {
            return folder;
        }
        if (is_own_folder(folder)) {
            // Ours but open to others (made by hand, or under another umask): not to be used.
            break;
        }
    }
    report_unusable_runtime_dir(base / name);
    return std::nullopt;
}

} // namespace ce
