#include "ce/kernel/program_entry.h"

#include "ce/kernel/module.h"
#include "ce/locale/utf8.h"
#include "ce/user/window.h"

#include <string>

int main(int argc, char** argv) {
    std::u16string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            command_line += u' ';
        }
        command_line += ce::from_utf8(argv[i]);
    }
    return WinMain(GetModuleHandleW(nullptr), nullptr, command_line.data(), SW_SHOW);
}
