// The running program's module: its instance handle and its file name on the device.
#pragma once

#include "ce/kernel/win_types.h"

#include <string_view>

// The device path of the running program's file for a null module (or the program's own instance
// handle), for example "\Program Files\Hearthpane\Hearthpane.exe":
// - the override set by ce::set_module_path, when there is one;
// - else the program's host file (/proc/self/exe) as a device path, when it lies inside the
//   device root;
// - else a program outside the root (a host tool, a test binary) counts as one of the device's
//   program folder: "\Program Files\Hearthpane\" followed by its host file name.
// Returns the number of units copied without the terminator. When the path does not fit, the
// first size - 1 units and a terminator are copied, the result is `size` and the last error
// ERROR_INSUFFICIENT_BUFFER. A handle from OpenProcess gives that process's program
// (ce::opened_process_module_path). Any other module: 0 and ERROR_MOD_NOT_FOUND.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size);

// The instance handle of the running program for a null name: non-null and the same for the life
// of the process. Other modules: null and ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleW(LPCWSTR module_name);

namespace ce {

// Makes GetModuleFileNameW report `device_path` from now on (an empty path removes the override).
// For programs and tests that stand in for a device program without living in the device root.
void set_module_path(std::u16string_view device_path);

} // namespace ce
