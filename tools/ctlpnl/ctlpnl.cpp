// ctlpnl.exe: the device program that opens a control-panel applet, started with the applet's key
// ("cplmain.cpl,3") as its command line. The device has no settings pages to show, so it records
// what it was asked and ends: one line per start appended to "\Temp\ctlpnl.log", "args:" followed
// by each of its arguments in double quotes (a '"' or '\' inside one preceded by '\'), so that an
// empty command line reads "args:" and a split one shows every part.
#include "ce/device/device_root.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    std::string line = "args:";
    for (int i = 1; i < argc; ++i) {
        line += " \"";
        for (const char* c = argv[i]; *c != 0; ++c) {
            if (*c == '"' || *c == '\\') {
                line += '\\';
            }
            line += *c;
        }
        line += '"';
    }
    const auto log = ce::host_path(u"\\Temp\\ctlpnl.log");
    std::error_code error;
    std::filesystem::create_directories(log.parent_path(), error);
    std::ofstream out(log, std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out) {
        std::fprintf(stderr, "ctlpnl: cannot write %s\n", log.c_str());
        return 1;
    }
    return 0;
}
