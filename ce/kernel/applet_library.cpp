#include "ce/kernel/applet_library.h"

#include "ce/device/device_root.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/case_mapping.h"
#include "ce/locale/utf8.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace ce {
namespace {

constexpr std::u16string_view windows_folder = u"\\windows\\";

bool is_separator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// The libraries this process has open, by the loader's handle, with their load counts.
class AppletLibraryTable {
public:
    HMODULE load(const std::filesystem::path& file) {
        std::lock_guard lock(mutex_);
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            SetLastError(ERROR_BAD_EXE_FORMAT);
            return nullptr;
        }
        // The loader counts its own opens too: each of ours is closed once.
        ++loads_[handle];
        return static_cast<HMODULE>(handle);
    }

    bool free(HMODULE module) {
        std::lock_guard lock(mutex_);
        auto found = loads_.find(module);
        if (found == loads_.end()) {
            return false;
        }
        if (--found->second == 0) {
            loads_.erase(found);
        }
        ::dlclose(module);
        return true;
    }

    bool contains(HMODULE module) {
        std::lock_guard lock(mutex_);
        return loads_.contains(module);
    }

    FARPROC symbol(HMODULE module, const std::string& name) {
        std::lock_guard lock(mutex_);
        if (!loads_.contains(module)) {
            return nullptr;
        }
        return reinterpret_cast<FARPROC>(::dlsym(module, name.c_str()));
    }

private:
    std::mutex mutex_;
    std::map<void*, int> loads_;
};

AppletLibraryTable& applet_libraries() {
    static AppletLibraryTable table;
    return table;
}

} // namespace

bool is_applet_library_name(std::u16string_view file_name) {
    constexpr std::u16string_view extension = u".cpl";
    return file_name.size() > extension.size() &&
           equal_ignoring_case(file_name.substr(file_name.size() - extension.size()), extension);
}

std::optional<std::u16string> applet_library_path(std::u16string_view file_name) {
    if (!is_applet_library_name(file_name)) {
        return std::nullopt;
    }
    std::u16string_view name = file_name;
    if (name.size() > windows_folder.size() && is_separator(name.front()) &&
        is_separator(name[windows_folder.size() - 1]) &&
        equal_ignoring_case(name.substr(1, windows_folder.size() - 2),
                            windows_folder.substr(1, windows_folder.size() - 2))) {
        name.remove_prefix(windows_folder.size());
    }
    for (const char16_t c : name) {
        if (is_separator(c) || c == u':' || c == 0) {
            return std::nullopt;
        }
    }
    return u"\\Windows\\" + std::u16string(name);
}

HMODULE load_applet_library(std::u16string_view file_name) {
    const auto path = applet_library_path(file_name);
    if (!path) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const auto host = host_path(*path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(host, error)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return applet_libraries().load(host);
}

bool is_applet_library(HMODULE module) {
    return module != nullptr && applet_libraries().contains(module);
}

bool free_applet_library(HMODULE module) {
    return module != nullptr && applet_libraries().free(module);
}

FARPROC applet_library_export(HMODULE module, std::u16string_view name) {
    FARPROC address = applet_libraries().symbol(module, to_utf8(name));
    if (address == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    return address;
}

} // namespace ce
