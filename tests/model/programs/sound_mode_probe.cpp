// A device program that sets the sound mode given as its argument through the model and prints
// what the model reads back: "mode N". Run with the device's sound functions present or absent,
// it shows what the binding made at program start.
#include "ce/kernel/module.h"
#include "model/system_model.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_mode_probe MODE\n");
        return 2;
    }
    SystemModel model(GetModuleHandleW(nullptr));
    model.set_sound_mode(std::atoi(argv[1]));
    std::printf("mode %d\n", model.sound_mode());
    return 0;
}
