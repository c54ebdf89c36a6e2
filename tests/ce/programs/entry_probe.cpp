// Test program started through the device's program entry. It writes "[COMMAND LINE] N" to
// \Temp\entry_probe.txt, N being the descriptors it was given beyond the standard three. With the
// command line "linger" it stays half a second before it ends.
#include "ce/device/device_root.h"
#include "ce/kernel/program_entry.h"
#include "ce/locale/utf8.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
    int descriptors = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        if (std::stoi(entry.path().filename().string()) > 2) {
            ++descriptors;
        }
    }
    const std::u16string words = command_line;
    {
        std::ofstream out(ce::host_path(u"\\Temp\\entry_probe.txt"), std::ios::trunc);
        // The listing's own descriptor is not one it was given.
        out << "[" << ce::to_utf8(words) << "] " << descriptors - 1 << "\n";
    }
    if (words == u"linger") {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return 7;
}
