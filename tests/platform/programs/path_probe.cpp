// Prints the expansion of each argument, one line each (UTF-8), as the program sees its own module.
// "--app-path" prints get_app_path; "--long-module" makes the module path longer than the path
// buffer, calls get_app_path, and prints "survived" should that ever return.
#include "ce/kernel/module.h"
#include "ce/locale/utf8.h"
#include "platform/paths.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        std::u16string result;
        if (argument == "--app-path") {
            result = get_app_path();
        } else if (argument == "--long-module") {
            ce::set_module_path(u"\\Program Files\\X\\" + std::u16string(1100, u'x') + u".exe");
            get_app_path();
            result = u"survived";
        } else {
            result = expand_path(ce::from_utf8(argument));
        }
        std::printf("%s\n", ce::to_utf8(result).c_str());
        std::fflush(stdout);
    }
    return 0;
}
