#include "ce/kernel/resource_module.h"

#include "ce/device/device_root.h"
#include "ce/kernel/applet_library.h"
#include "ce/kernel/builtin_library.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/module.h"
#include "ce/locale/utf8.h"

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace ce {
namespace {

struct LoadedLibrary {
    std::filesystem::path folder;
    int loads = 0;
};

// The libraries loaded by this process, by handle.
class LibraryTable {
public:
    HMODULE load(const std::filesystem::path& folder) {
        std::lock_guard lock(mutex_);
        for (auto& [handle, library] : libraries_) {
            if (library.folder == folder) {
                ++library.loads;
                return reinterpret_cast<HMODULE>(handle);
            }
        }
        next_ += 0x10;
        libraries_.emplace(next_, LoadedLibrary{folder, 1});
        return reinterpret_cast<HMODULE>(next_);
    }

    bool free(HMODULE module) {
        std::lock_guard lock(mutex_);
        auto found = libraries_.find(reinterpret_cast<std::uintptr_t>(module));
        if (found == libraries_.end()) {
            return false;
        }
        if (--found->second.loads == 0) {
            libraries_.erase(found);
        }
        return true;
    }

    std::optional<std::filesystem::path> folder(HMODULE module) {
        std::lock_guard lock(mutex_);
        auto found = libraries_.find(reinterpret_cast<std::uintptr_t>(module));
        if (found == libraries_.end()) {
            return std::nullopt;
        }
        return found->second.folder;
    }

private:
    std::mutex mutex_;
    std::uintptr_t next_ = 0x50000000;
    std::map<std::uintptr_t, LoadedLibrary> libraries_;
};

LibraryTable& library_table() {
    static LibraryTable table;
    return table;
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

std::optional<std::filesystem::path> resource_folder_of(std::u16string_view device_path) {
    if (device_path.empty()) {
        return std::nullopt;
    }
    const auto host = host_path(device_path);
    if (is_folder(host)) {
        return host;
    }
    auto beside = host_path(std::u16string(device_path) + u".res");
    if (is_folder(beside)) {
        return beside;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> resource_folder(HMODULE module) {
    if (module != nullptr && module == GetModuleHandleW(nullptr)) {
        std::array<char16_t, MAX_PATH> path{};
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), MAX_PATH);
        if (length == 0 || length >= MAX_PATH) {
            return std::nullopt;
        }
        return resource_folder_of(std::u16string_view(path.data(), length));
    }
    return library_table().folder(module);
}

std::optional<std::filesystem::path> resource_file(const std::filesystem::path& folder,
                                                   std::string_view type, LPCWSTR name,
                                                   std::string_view extension) {
    if (name == nullptr) {
        return std::nullopt;
    }
    std::string file;
    if (IS_INTRESOURCE(name)) {
        file = std::to_string(reinterpret_cast<ULONG_PTR>(name));
    } else {
        file = to_utf8(name);
        // A name is one file name: nothing that could lead out of the folder.
        if (file.empty() || file == "." || file == ".." ||
            file.find_first_of("/\\") != std::string::npos) {
            return std::nullopt;
        }
    }
    file += extension;
    // Resource names are case-insensitive, as device paths are.
    const auto device = device_path_of(folder / std::string(type) / file);
    if (!device) {
        return std::nullopt;
    }
    auto host = host_path(*device);
    std::error_code error;
    if (!std::filesystem::is_regular_file(host, error)) {
        return std::nullopt;
    }
    return host;
}

} // namespace ce

HMODULE LoadLibraryW(LPCWSTR file_name) {
    if (file_name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (HMODULE builtin = ce::builtin_library(file_name)) {
        return builtin;
    }
    if (ce::is_applet_library_name(file_name)) {
        return ce::load_applet_library(file_name);
    }
    const auto host = ce::host_path(file_name);
    if (!ce::is_folder(host)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return ce::library_table().load(host);
}

BOOL FreeLibrary(HMODULE module) {
    if (ce::is_builtin_library(module)) {
        return TRUE;
    }
    if (ce::free_applet_library(module)) {
        return TRUE;
    }
    if (!ce::library_table().free(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
