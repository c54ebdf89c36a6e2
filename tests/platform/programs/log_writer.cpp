// Logs "<name> first", prints "ready", and waits until the device file \Temp\<name>.go appears;
// then logs "<name> second" and ends. Two of them stand for a running program and its second start.
#include "ce/device/device_root.h"
#include "ce/locale/utf8.h"
#include "platform/log.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string name = argv[1];
    get_log() << (name + " first\n").c_str();
    std::printf("ready\n");
    std::fflush(stdout);
    const auto go = ce::host_path(u"\\Temp\\" + ce::from_utf8(name) + u".go");
    while (!std::filesystem::exists(go)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    get_log() << (name + " second\n").c_str();
    return 0;
}
