// ce-device reg: reads and writes registry values of the device, as its programs see them.
#include "command.h"

#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"
#include "ce/registry/registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command reg_command;
const Command reg_command{
    "reg", "read or write a registry value",
    "reg get KEYPATH NAME\n"
    "       ce-device reg set KEYPATH NAME [--dword|--string|--binary] VALUE\n\n"
    "KEYPATH is a root name and the key below it, as in HKEY_CURRENT_USER\\Software\\TALO; the\n"
    "roots are HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_USERS. An empty\n"
    "NAME is the key's default value.\n\n"
    "get prints the value: a DWORD in decimal, a string as UTF-8, anything else as hex bytes;\n"
    "it exits with 1 when the key or the value does not exist, and creates nothing.\n"
    "set creates the key when needed and writes a REG_DWORD (decimal or 0x hex), a REG_SZ (the\n"
    "default) or a REG_BINARY (hex bytes, e.g. 00ff10).",
    run};

namespace {

struct KeyPath {
    HKEY root;
    std::u16string subkey;
};

std::optional<KeyPath> parse_key_path(std::string_view text) {
    static const struct {
        std::string_view name;
        HKEY root;
    } roots[] = {
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", HKEY_USERS},
    };
    const std::size_t separator = text.find('\\');
    const std::string_view name = text.substr(0, separator);
    for (const auto& root : roots) {
        if (root.name == name) {
            return KeyPath{root.root, separator == std::string_view::npos
                                          ? std::u16string()
                                          : ce::from_utf8(text.substr(separator + 1))};
        }
    }
    return std::nullopt;
}

std::optional<DWORD> parse_dword(const char* text) {
    if (!*text || *text == '-' || *text == '+' || *text == ' ') {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) {
        return std::nullopt;
    }
    return static_cast<DWORD>(value);
}

std::optional<std::vector<BYTE>> parse_hex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<BYTE>(high * 16 + low));
    }
    return bytes;
}

void print_value(DWORD type, const std::vector<BYTE>& data) {
    if (type == REG_DWORD && data.size() == 4) {
        const DWORD value = data[0] | data[1] << 8 | data[2] << 16 | DWORD{data[3]} << 24;
        std::printf("%u\n", static_cast<unsigned>(value));
        return;
    }
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::u16string text;
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            const auto unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
            if (unit == u'\0') {
                break;
            }
            text.push_back(unit);
        }
        std::printf("%s\n", ce::to_utf8(text).c_str());
        return;
    }
    for (BYTE byte : data) {
        std::printf("%02x", static_cast<unsigned>(byte));
    }
    std::printf("\n");
}

int get(const KeyPath& path, const char* key_text, const char* name_text) {
    const std::u16string name = ce::from_utf8(name_text);
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(path.root, path.subkey.c_str(), 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS) {
        std::fprintf(stderr, "ce-device reg: no key %s (error %ld)\n", key_text,
                     static_cast<long>(result));
        return 1;
    }
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    DWORD size = 0;
    // The value may grow between the two queries; ask again until it fits.
    while ((result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size)) ==
           ERROR_SUCCESS) {
        data.resize(size);
        result = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (result != ERROR_MORE_DATA) {
            data.resize(size);
            break;
        }
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        std::fprintf(stderr, "ce-device reg: no value '%s' under %s (error %ld)\n", name_text,
                     key_text, static_cast<long>(result));
        return 1;
    }
    print_value(type, data);
    return 0;
}

int set(const KeyPath& path, const char* key_text, const char* name_text, DWORD type,
        const std::vector<BYTE>& data) {
    const std::u16string name = ce::from_utf8(name_text);
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(path.root, path.subkey.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS) {
        result = RegSetValueExW(key, name.c_str(), 0, type, data.data(),
                                static_cast<DWORD>(data.size()));
        RegCloseKey(key);
    }
    if (result != ERROR_SUCCESS) {
        std::fprintf(stderr, "ce-device reg: cannot write '%s' under %s (error %ld)\n", name_text,
                     key_text, static_cast<long>(result));
        return 1;
    }
    return 0;
}

int run(std::span<char*> args) {
    if (args.size() < 3) {
        return usage_error(reg_command);
    }
    const std::string_view verb = args[0];
    const auto path = parse_key_path(args[1]);
    if (!path) {
        std::fprintf(stderr, "ce-device reg: '%s' does not begin with a root name\n", args[1]);
        return usage_error(reg_command);
    }
    if (verb == "get" && args.size() == 3) {
        return get(*path, args[1], args[2]);
    }
    if (verb != "set" || (args.size() != 4 && args.size() != 5)) {
        return usage_error(reg_command);
    }
    const std::string_view kind = args.size() == 5 ? args[3] : "--string";
    const char* value = args.back();
    if (kind == "--dword") {
        const auto number = parse_dword(value);
        if (!number) {
            std::fprintf(stderr, "ce-device reg: '%s' is no DWORD\n", value);
            return usage_error(reg_command);
        }
        const std::vector<BYTE> data = {BYTE(*number), BYTE(*number >> 8), BYTE(*number >> 16),
                                        BYTE(*number >> 24)};
        return set(*path, args[1], args[2], REG_DWORD, data);
    }
    if (kind == "--binary") {
        const auto bytes = parse_hex(value);
        if (!bytes) {
            std::fprintf(stderr, "ce-device reg: '%s' is no hex byte string\n", value);
            return usage_error(reg_command);
        }
        return set(*path, args[1], args[2], REG_BINARY, *bytes);
    }
    if (kind != "--string") {
        return usage_error(reg_command);
    }
    std::vector<BYTE> data;
    for (char16_t unit : ce::from_utf8(value)) {
        data.push_back(static_cast<BYTE>(unit & 0xFF));
        data.push_back(static_cast<BYTE>(unit >> 8));
    }
    data.insert(data.end(), {0, 0});
    return set(*path, args[1], args[2], REG_SZ, data);
}

} // namespace
} // namespace ce_device
