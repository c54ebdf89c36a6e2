// ce-device rotate: turns the device's screen.
#include "command.h"

#include "ce/registry/registry.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command rotate_command;
const Command rotate_command{
    "rotate", "turn the screen",
    "rotate 0|90|180|270\n\n"
    "Sets the display orientation, the DWORD Angle under\n"
    "HKEY_LOCAL_MACHINE\\System\\GDI\\Rotation, which running programs see at their next look.",
    run};

namespace {

int run(std::span<char*> args) {
    if (args.size() != 1) {
        return usage_error(rotate_command);
    }
    DWORD angle = 0;
    bool known = false;
    // Compares text instead of parsing a number, so just the four exact spellings pass: "90" is
    // accepted, while "090" and "+90" are not.
    for (DWORD candidate : {0u, 90u, 180u, 270u}) {
        if (std::strcmp(args[0], std::to_string(candidate).c_str()) == 0) {
            angle = candidate;
            // A separate flag is needed because 0 is a valid angle and cannot also stand for "no
            // match".
            known = true;
        }
    }
    if (!known) {
        return usage_error(rotate_command);
    }
    HKEY key = nullptr;
    // Creating rather than opening lets the command work when the key does not exist yet. It asks
    // for no more than the right to set values.
    LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, &key, nullptr);
    if (result == 0) {
        result = RegSetValueExW(key, u"Angle", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&angle),
                                sizeof angle);
        RegCloseKey(key);
    }
    // The result holds the failure of either the create or the write, so one message serves both.
    if (result != 0) {
        std::fprintf(stderr, "ce-device rotate: the registry cannot be written (error %ld)\n",
                     static_cast<long>(result));
        return 1;
    }
    return 0;
}

} // namespace
} // namespace ce_device
