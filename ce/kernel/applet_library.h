// Control-panel libraries ("*.cpl"): shared objects that LoadLibraryW opens with the host's
// dynamic loader, and only from the device's "\Windows" folder: a bare file name ("cplmain.cpl")
// or that folder's path of it ("\Windows\cplmain.cpl", in any case). A name with any other folder
// part is refused, so that no record naming a library can make a program run code from
// elsewhere. Their exports are found with GetProcAddressW by name.
//
// A library binds to the platform functions of the program that loads it: programs that load
// control-panel libraries export their symbols (the build links every program so).
#pragma once

#include "ce/kernel/builtin_library.h"
#include "ce/kernel/win_types.h"

#include <optional>
#include <string>
#include <string_view>

namespace ce {

// Whether LoadLibraryW takes `file_name` for a control-panel library: it ends in ".cpl".
bool is_applet_library_name(std::u16string_view file_name);

// The device path "\Windows\<name>" of a control-panel library name as above, or nothing for a
// name that is refused.
std::optional<std::u16string> applet_library_path(std::u16string_view file_name);

// LoadLibraryW of a control-panel library name. Null with ERROR_ACCESS_DENIED for a refused
// name, ERROR_MOD_NOT_FOUND when there is no such file, ERROR_BAD_EXE_FORMAT when the loader
// cannot open it (not a shared object, or one whose symbols the program lacks). Loading one
// library again gives the same handle and counts one more load.
HMODULE load_applet_library(std::u16string_view file_name);
bool is_applet_library(HMODULE module);
// Counts one load off; the library is closed with the last one. False for a handle that is none.
bool free_applet_library(HMODULE module);
// The export `name` of a loaded library, or null (ERROR_PROC_NOT_FOUND).
FARPROC applet_library_export(HMODULE module, std::u16string_view name);

} // namespace ce
