#include "platform/paths.h"

#include "ce/com/com_memory.h"
#include "ce/files/file_system.h"
#include "ce/kernel/module.h"
#include "ce/shell/shell_folders.h"
#include "platform/fatal_error.h"
#include "platform/log.h"
#include "platform/wide_text.h"

#include <array>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

constexpr DWORD path_buffer_units = 1024;

bool is_separator(char16_t unit) {
    return unit == u'\\' || unit == u'/';
}

std::size_t last_separator(const std::u16string& path) {
    return path.find_last_of(u"\\/");
}

// The module's path, folder and file name, fixed at the first expansion.
struct ModuleValues {
    std::u16string full_name;
    std::u16string folder;
    std::u16string name;
};

ModuleValues values_of(std::u16string module_path) {
    ModuleValues made;
    made.folder = strip_trailing_separator(get_directory(module_path));
    made.name = get_file_name(module_path);
    made.full_name = std::move(module_path);
    return made;
}

std::mutex module_values_mutex;
std::optional<ModuleValues> module_values_kept;
thread_local bool computing_module_values = false;

const ModuleValues& module_values() {
    if (computing_module_values) {
        // get_app_path found the module path too long and its fatal_error is logging: the log's
        // file name expands "%app_name%" again. It gets the values of the cut path instead of a
        // second fatal_error without end.
        static thread_local std::optional<ModuleValues> cut;
        if (!cut) {
            std::u16string buffer(path_buffer_units, u'\0');
            GetModuleFileNameW(nullptr, buffer.data(), path_buffer_units);
            cut = values_of(buffer.c_str());
        }
        return *cut;
    }
    std::lock_guard lock(module_values_mutex);
    if (!module_values_kept) {
        computing_module_values = true;
        ModuleValues made = values_of(get_app_path());
        computing_module_values = false;
        module_values_kept = std::move(made);
    }
    return *module_values_kept;
}

enum class Macro { full_name, folder, name, folder_id };

struct MacroRow {
    std::u16string_view text;
    Macro kind;
    int csidl;
};

constexpr std::array<MacroRow, 9> macros = {{
    {u"%app_full_name%", Macro::full_name, 0},
    {u"%app_path%", Macro::folder, 0},
    {u"%app_name%", Macro::name, 0},
    {u"%my_documents%", Macro::folder_id, CSIDL_PERSONAL},
    {u"%windows%", Macro::folder_id, CSIDL_WINDOWS},
    {u"%startup%", Macro::folder_id, CSIDL_STARTUP},
    {u"%programs%", Macro::folder_id, CSIDL_PROGRAMS},
    {u"%start_menu%", Macro::folder_id, CSIDL_STARTMENU},
    {u"%program_files%", Macro::folder_id, CSIDL_PROGRAM_FILES},
}};

std::u16string macro_value(const MacroRow& row) {
    switch (row.kind) {
    case Macro::full_name:
        return module_values().full_name;
    case Macro::folder:
        return module_values().folder;
    case Macro::name:
        return module_values().name;
    case Macro::folder_id:
        break;
    }
    return get_special_folder(row.csidl);
}

void create_directory_chain(const std::u16string& path) {
    if (path.empty()) {
        return;
    }
    create_directory_chain(get_parent_directory(path));
    const std::u16string folder = strip_trailing_separator(path);
    const bool created = CreateDirectoryW(folder.c_str(), nullptr) != FALSE;
    get_log() << "CreateDirectoryW {" << folder << "} result=" << created << "\n";
}

} // namespace

std::u16string get_app_path() {
    std::u16string buffer(path_buffer_units, u'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), path_buffer_units);
    if (length >= path_buffer_units) {
        fatal_error(u"get_app_path()", u"path is more then MAX_PATH long");
    }
    buffer.resize(length);
    return buffer;
}

std::u16string get_special_folder(int csidl) {
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || list == nullptr) {
        return {};
    }
    std::u16string buffer(path_buffer_units, u'\0');
    SHGetPathFromIDList(list, buffer.data());
    CoTaskMemFree(list);
    buffer.resize(std::u16string_view(buffer.c_str()).size());
    return buffer;
}

std::u16string expand_path_macros(const std::u16string& path) {
    module_values();
    std::u16string result;
    std::size_t rest = 0;
    for (const auto& row : macros) {
        if (std::u16string_view(path).starts_with(row.text)) {
            result = macro_value(row);
            rest = row.text.size();
            break;
        }
    }
    result.reserve(result.size() + path.size() - rest);
    for (std::size_t i = rest; i < path.size(); ++i) {
        result += path[i] == u'/' ? u'\\' : path[i];
    }
    return result;
}

std::u16string expand_path(const std::u16string& path) {
    return expand_path_macros(path);
}

std::u16string get_file_name(const std::u16string& path) {
    const auto last = last_separator(path);
    return last == std::u16string::npos ? path : path.substr(last + 1);
}

std::u16string get_directory(const std::u16string& path) {
    const auto last = last_separator(path);
    return last == std::u16string::npos ? std::u16string() : path.substr(0, last + 1);
}

std::u16string strip_trailing_separator(const std::u16string& path) {
    if (!path.empty() && is_separator(path.back())) {
        return path.substr(0, path.size() - 1);
    }
    return path;
}

std::u16string get_parent_directory(const std::u16string& path) {
    return get_directory(strip_trailing_separator(path));
}

int find_extension_dot(const std::u16string& path) {
    const auto dot = path.find_last_of(u'.');
    if (dot == std::u16string::npos) {
        return -1;
    }
    const auto last = last_separator(path);
    return last == std::u16string::npos || dot > last ? static_cast<int>(dot) : -1;
}

std::u16string strip_extension(const std::u16string& path) {
    const int dot = find_extension_dot(path);
    return dot < 0 ? path : path.substr(0, static_cast<std::size_t>(dot));
}

std::u16string get_base_name(const std::u16string& path) {
    return strip_extension(get_file_name(path));
}

std::u16string join_path(const std::u16string& folder, const std::u16string& name) {
    if (folder.empty()) {
        return name;
    }
    return strip_trailing_separator(folder) + u'\\' + name;
}

std::u16string normalize_path(const std::u16string& path) {
    return to_lower(strip_trailing_separator(expand_path_macros(path)));
}

bool paths_equal(const std::u16string& a, const std::u16string& b) {
    return normalize_path(a) == normalize_path(b);
}

bool is_path_under(const std::u16string& folder, const std::u16string& path) {
    if (path.size() < folder.size() || !paths_equal(path.substr(0, folder.size()), folder)) {
        return false;
    }
    // What follows the folder must begin a new component: "\My" does not hold "\My Documents".
    return folder.empty() || path.size() == folder.size() || is_separator(folder.back()) ||
           is_separator(path[folder.size()]);
}

std::uint64_t get_disk_size(const std::u16string& path) {
    const std::u16string expanded = expand_path(path);
    ULARGE_INTEGER total{};
    if (!GetDiskFreeSpaceExW(expanded.c_str(), nullptr, &total, nullptr)) {
        return 0;
    }
    return total.QuadPart;
}

void create_directories(const std::u16string& path) {
    create_directory_chain(expand_path(path));
}
