/*
 * Tells a program its own path, or that of another opened process, as a device path. A path given
 * to set_module_path comes first; otherwise the host path of the running executable is translated,
 * with a made-up program folder as the last resort. The instance handle is the address of a
 * constant, and is what GetModuleHandleW returns for a null name.
 */
#include "ce/kernel/module.h"

#include "ce/device/device_root.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/process_handle.h"
#include "ce/locale/utf8.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace {

// The program folder that programs outside the device root are taken to live in.
constexpr std::u16string_view fallback_folder = u"\\Program Files\\Hearthpane\\";

struct ModuleOverride {
    std::mutex mutex;
    std::u16string path;
};

ModuleOverride& module_override() {
    static ModuleOverride value;
    return value;
}

// The one object whose address is the instance handle.
const char instance_anchor = 0;

// Only the address counts: GetModuleFileNameW compares it and does not read through it.
HMODULE instance_handle() {
    return reinterpret_cast<HMODULE>(const_cast<char*>(&instance_anchor));
}

std::u16string module_path() {
    {
        auto& value = module_override();
        std::lock_guard lock(value.mutex);
        // An empty path means no override, so setting an empty one goes back to the path worked
        // out below. The lock is released before the file system is asked.
        if (!value.path.empty()) {
            return value.path;
        }
    }
    std::error_code error;
    const auto host = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::u16string(fallback_folder) + u"unknown.exe";
    }
    if (auto device = ce::device_path_of(host)) {
        return *device;
    }
    // The program's file is named by its real path; the root may be named through a link.
    const auto real_root = std::filesystem::canonical(ce::device_root(), error);
    // If the root is "/link", which leads to "/data/root", the executable "/data/root/app/a.exe"
    // gives "app/a.exe" here and is looked up again as "/link/app/a.exe".
    const auto relative = host.lexically_relative(real_root);
    // A leading ".." means the program lies outside the root, and an empty result that no relative
    // path exists. The error is that of resolving the root.
    if (!error && !relative.empty() && *relative.begin() != "..") {
        if (auto device = ce::device_path_of(ce::device_root() / relative)) {
            return *device;
        }
    }
    return std::u16string(fallback_folder) + ce::from_utf8(host.filename().string());
}

} // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size) {
    // As on the device, a handle of another process stands for that process's program.
    std::optional<std::u16string> process_path;
    // Null and the instance handle both mean the running program; any other value must be a
    // process handle.
    if (module != nullptr && module != instance_handle()) {
        process_path = ce::opened_process_module_path(module);
        if (!process_path) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
    }
    if (file_name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string path = process_path ? *process_path : module_path();
    // One place is kept for the terminator. With a size of 5 and a path of 8 characters, 4
    // characters and a null are written and 5 is returned. A path of exactly 5 is cut as well, so
    // a result equal to the size means truncation.
    const DWORD copied = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
    std::copy_n(path.begin(), copied, file_name);
    file_name[copied] = 0;
    if (path.size() >= size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    SetLastError(ERROR_SUCCESS);
    return copied;
}

HMODULE GetModuleHandleW(LPCWSTR module_name) {
    // Any name is refused, even the program's own.
    if (module_name != nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return instance_handle();
}

namespace ce {

void set_module_path(std::u16string_view device_path) {
    auto& value = module_override();
    std::lock_guard lock(value.mutex);
    value.path = device_path;
}

} // namespace ce
