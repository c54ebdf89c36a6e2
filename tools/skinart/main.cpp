// skinart: draws the default skin's art.
//   skinart FOLDER      writes the PNG files of skins/default/skin.xml into FOLDER
// The build runs it beside a copy of the skin source and compiles the two with skinc.
#include "tools/skinart/default_art.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skinart FOLDER\n");
        return 2;
    }
    if (!skinart::draw_default_skin(argv[1])) {
        std::fprintf(stderr, "skinart: cannot write the art into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
