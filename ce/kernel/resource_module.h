// Libraries and their resources. The device's resource-only libraries ("\Windows\outres.dll") are
// folders laid out by the build: one sub-folder per resource type ("icon"), one file per resource,
// named by its number in decimal or by its name ("icon\10000.png"). A program keeps its resources
// the same way in a folder beside it named after it with ".res" added
// ("\Program Files\Hearthpane\Hearthpane.exe.res\icon\130.png").
#pragma once

#include "ce/kernel/win_types.h"

#include <filesystem>
#include <optional>
#include <string_view>

// A resource name is either a text or a number below 0x10000 carried in the pointer.
inline LPWSTR MAKEINTRESOURCEW(WORD id) {
    return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id));
}
inline bool IS_INTRESOURCE(LPCWSTR name) {
    return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0;
}

// Loads a built-in library of the platform (builtin_library.h), a control-panel library
// (applet_library.h) or a resource-only library (a device path of a folder as above). Loading one
// library again gives the same handle and counts one more load. Null with ERROR_MOD_NOT_FOUND when
// there is no such folder.
HMODULE LoadLibraryW(LPCWSTR file_name);
// Counts one load off; the handle goes with the last one.
BOOL FreeLibrary(HMODULE module);

namespace ce {

// The host folder holding the resources of a library handle, or of the running program for its
// own instance handle (GetModuleHandleW of null).
std::optional<std::filesystem::path> resource_folder(HMODULE module);

// The host folder holding the resources of the program or library at a device path.
std::optional<std::filesystem::path> resource_folder_of(std::u16string_view device_path);

// The host file of one resource of the given type folder ("icon") with the given extension.
std::optional<std::filesystem::path> resource_file(const std::filesystem::path& folder,
                                                   std::string_view type, LPCWSTR name,
                                                   std::string_view extension);

} // namespace ce
