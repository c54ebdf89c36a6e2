// The platform's own libraries ("coredll.dll", "cellcore.dll", "aygshell.dll", "phone.dll"):
// built-in tables of our functions, which programs reach by LoadLibraryW and GetProcAddressW as
// they would the libraries' exports. A built-in library is loaded by its file name, with or
// without a folder and the ".dll" extension, in any case; its handle is the same for the life of
// the process, and freeing it does nothing.
#pragma once

#include "ce/kernel/win_types.h"

// The address of an exported function, to be cast to its real type by the caller (the generic
// function pointer type, which such casts are made through).
using FARPROC = void (*)();

// The export named `name` of a built-in library or a control-panel library (applet_library.h);
// null with ERROR_PROC_NOT_FOUND when it has none, ERROR_INVALID_HANDLE for a handle that is
// neither.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);

namespace ce {

// The handle of the built-in library named by `file_name`, or null when there is none.
HMODULE builtin_library(LPCWSTR file_name);
bool is_builtin_library(HMODULE module);

} // namespace ce
