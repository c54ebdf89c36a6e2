// Drives the registry from a process of its own, for tests that need a second process:
//   registry_client set-dword SUBKEY NAME VALUE   (under HKEY_CURRENT_USER)
//   registry_client get-dword SUBKEY NAME         prints the value; exit 1 when it is missing
//   registry_client race TAG COUNT                writes COUNT values TAG0.. spread over five
//                                                 keys that other racers create too
// "as-nobody" before the command first becomes the user nobody (65534).
#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"
#include "ce/registry/registry.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool set_dword(const std::u16string& subkey, const std::u16string& name, DWORD value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const bool written =
        RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

int get_dword(const std::u16string& subkey, const std::u16string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return 1;
    }
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    const LONG result =
        RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_DWORD) {
        return 1;
    }
    std::printf("%u\n", static_cast<unsigned>(value));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "as-nobody") {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            return 3;
        }
        --argc;
        ++argv;
    }
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "set-dword" && argc == 5) {
        return set_dword(ce::from_utf8(argv[2]), ce::from_utf8(argv[3]),
                         static_cast<DWORD>(std::strtoul(argv[4], nullptr, 10)))
                   ? 0
                   : 1;
    }
    if (command == "get-dword" && argc == 4) {
        return get_dword(ce::from_utf8(argv[2]), ce::from_utf8(argv[3]));
    }
    if (command == "race" && argc == 4) {
        const std::string tag = argv[2];
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i) {
            const std::u16string subkey =
                u"Software\\Race\\K" + ce::from_utf8(std::to_string(i % 5));
            if (!set_dword(subkey, ce::from_utf8(tag + std::to_string(i)), static_cast<DWORD>(i))) {
                std::fprintf(stderr, "write %d failed\n", i);
                return 1;
            }
        }
        return 0;
    }
    std::fprintf(stderr, "usage: registry_client set-dword|get-dword|race ...\n");
    return 2;
}
