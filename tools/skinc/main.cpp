// skinc: the skin compiler.
//   skinc SOURCE.xml OUTPUT.skin   compiles a skin source and its PNG art into the skin file and
//                                  its BMP pictures beside it
//   skinc --dump FILE.skin         prints a skin file back as skin source
// Errors go to standard error; the exit code is 1 then, 2 for a wrong command line.
#include "tools/skinc/dump.h"
#include "tools/skinc/skin_compiler.h"
#include "tools/skinc/skin_source.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr const char* usage = "usage: skinc SOURCE.xml OUTPUT.skin\n"
                              "       skinc --dump FILE.skin\n";

} // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::cout << usage;
        return 0;
    }
    if (argc != 3) {
        std::cerr << usage;
        return 2;
    }
    try {
        if (first == "--dump") {
            const std::string text = dump_skin(argv[2]);
            std::fwrite(text.data(), 1, text.size(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        compile_skin(argv[1], argv[2]);
        return 0;
    } catch (const SkinError& error) {
        std::cerr << "skinc: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "skinc: " << error.what() << "\n";
        return 1;
    }
}
