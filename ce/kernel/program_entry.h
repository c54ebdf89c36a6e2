// The entry of the device's programs. A program defines WinMain; the device's own main calls it
// with the command line as the device hands it over: the words after the program's name, joined by
// single blanks. So "Lullwatch.exe kill" typed in a terminal and CreateProcessW with the command
// line "kill" start the program alike. Programs link the object library ce_program_entry.
#pragma once

#include "ce/kernel/win_types.h"

int WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPWSTR command_line, int show);
