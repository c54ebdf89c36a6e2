// ce-device reg: reads and writes registry values of the device, as its programs see them.
#include "command.h"

#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"
#include "ce/registry/registry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    "Root names match in any case, as the rest of the path does. Key path, NAME and VALUE are\n"
    "UTF-8.\n\n"
    "get prints the value: a DWORD in decimal, a string as UTF-8, anything else as hex bytes;\n"
    "it creates nothing.\n"
    "set creates the key when needed and writes a REG_DWORD (decimal, or hex after 0x), a REG_SZ\n"
    "(the default) or a REG_BINARY (hex bytes, e.g. 00ff10). A string that begins with -- needs\n"
    "--string before it.\n\n"
    "Exit codes: 0 done; 1 the key or the value does not exist; 2 the words are off; 3 the\n"
    "registry cannot be read or written (damaged, locked by another program, not readable).",
    run};

namespace {

// An empty subkey means the root itself. The root is a predefined handle, so it is not closed
// after use.
struct KeyPath {
    HKEY root;
    std::u16string subkey;
};

// Text as the user typed it, when it is UTF-8.
std::optional<std::u16string> utf8_text(std::string_view text) {
    // Converting there and back reveals a lossy conversion: text that does not return byte for
    // byte is rejected, instead of naming or storing something other than what was typed.
    std::u16string wide = ce::from_utf8(text);
    if (ce::to_utf8(wide) != text) {
        return std::nullopt; // bytes that no character encodes
    }
    return wide;
}

// The sizes are compared first, since std::equal here relies on the second range being at least as
// long as the first. The casts matter because tolower is undefined for negative char values other
// than EOF.
bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Splits at the first backslash: "hkey_current_user\Software\TALO" yields HKEY_CURRENT_USER and
// the subkey "Software\TALO". An unknown root and a subkey that is not UTF-8 both give an empty
// result.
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
    // Without a backslash the separator is npos, and substr then returns the whole text as the
    // root name.
    const std::string_view name = text.substr(0, separator);
    for (const auto& root : roots) {
        if (same_ignoring_ascii_case(root.name, name)) {
            if (separator == std::string_view::npos) {
                return KeyPath{root.root, {}};
            }
            auto subkey = utf8_text(text.substr(separator + 1));
            if (!subkey) {
                return std::nullopt;
            }
            return KeyPath{root.root, std::move(*subkey)};
        }
    }
    return std::nullopt;
}

// Decimal digits, or hex digits after 0x; a leading 0 is no octal prefix.
std::optional<DWORD> parse_dword(std::string_view text) {
    int base = 10;
    // Needs at least one character after the prefix. A bare "0x" stays decimal and fails at the x,
    // while "010" is ten.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    unsigned long long value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
        // Checking after every digit keeps the 64-bit accumulator from overflowing: it is at most
        // 0xFFFFFFFF before each multiplication. So 4294967295 passes and 4294967296 is refused,
        // however many digits follow.
        if (value > 0xFFFFFFFFull) {
            return std::nullopt;
        }
    }
    return static_cast<DWORD>(value);
}

// Two digits make one byte, so "00ff10" becomes 00, ff, 10. An odd count is refused rather than
// padded. Empty text is accepted and gives a value of zero length.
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

// The stored type is trusted only as far as the data fits it: a REG_DWORD that is not four bytes
// long falls through to the hex dump.
void print_value(DWORD type, const std::vector<BYTE>& data) {
    if (type == REG_DWORD && data.size() == 4) {
        // Assembles the number low byte first: 10 01 00 00 in hex prints as 272. The top byte is
        // widened to DWORD before the shift, since shifting it as an int could reach the sign bit.
        const DWORD value = data[0] | data[1] << 8 | data[2] << 16 | DWORD{data[3]} << 24;
        std::printf("%u\n", static_cast<unsigned>(value));
        return;
    }
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::u16string text;
        // Registry strings need not be terminated, so the loop is bounded by the data size as well
        // as by a null. An odd last byte is skipped, and anything behind the first null is not
        // shown.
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

// The exit code between these two, 2, is what usage_error returns for wrong arguments.
constexpr int exit_missing = 1;
constexpr int exit_unusable = 3;

// Why the registry could not serve a call, for the user.
std::string reason(LONG error) {
    switch (error) {
    case ERROR_BADDB:
        return "it is damaged or no registry";
    case ERROR_BUSY:
        return "another program holds it locked";
    case ERROR_CANTOPEN:
    case ERROR_ACCESS_DENIED:
        return "it cannot be opened or written";
    default:
        return "error " + std::to_string(error);
    }
}

int unusable(const char* key_text, LONG error) {
    std::fprintf(stderr, "ce-device reg: the registry cannot serve %s: %s (error %ld)\n", key_text,
                 reason(error).c_str(), static_cast<long>(error));
    return exit_unusable;
}

// Opens the key without creating it, then asks for the size and reads the data. The converted name
// goes to the registry, while key_text and name_text keep the user's spelling for messages.
int get(const KeyPath& path, const char* key_text, const char* name_text,
        const std::u16string& name) {
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(path.root, path.subkey.c_str(), 0, KEY_READ, &key);
    if (result == ERROR_FILE_NOT_FOUND) {
        std::fprintf(stderr, "ce-device reg: no key %s\n", key_text);
        return exit_missing;
    }
    if (result != ERROR_SUCCESS) {
        return unusable(key_text, result);
    }
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    DWORD size = 0;
    // The value may grow between the two queries; ask again until it fits.
    while ((result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size)) ==
           ERROR_SUCCESS) {
        data.resize(size);
        result = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
        // ERROR_MORE_DATA means the value outgrew the buffer, so the loop asks for the new size.
        // Any other result ends it. The resize that follows trims the buffer when the value shrank
        // in between, so no stale bytes are printed.
        if (result != ERROR_MORE_DATA) {
            data.resize(size);
            break;
        }
    }
    // The key is closed before the result is examined, so every return below leaves no handle
    // open. A value deleted between the two queries ends up in the same "no value" branch as one
    // that was not there.
    RegCloseKey(key);
    if (result == ERROR_FILE_NOT_FOUND) {
        std::fprintf(stderr, "ce-device reg: no value '%s' under %s\n", name_text, key_text);
        return exit_missing;
    }
    if (result != ERROR_SUCCESS) {
        return unusable(key_text, result);
    }
    print_value(type, data);
    return 0;
}

// RegCreateKeyExW opens the key if it exists and creates it otherwise. A failure to open and a
// failure to write share one report, and the key is closed only if it was opened.
int set(const KeyPath& path, const char* key_text, const std::u16string& name, DWORD type,
        const std::vector<BYTE>& data) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(path.root, path.subkey.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS) {
        result = RegSetValueExW(key, name.c_str(), 0, type, data.data(),
                                static_cast<DWORD>(data.size()));
        RegCloseKey(key);
    }
    return result == ERROR_SUCCESS ? 0 : unusable(key_text, result);
}

// Names the offending word, then prints the usage and returns its code, 2. A caller that cannot
// return an exit code may ignore it, as value_data does.
int refuse(const char* what, const char* text) {
    std::fprintf(stderr, "ce-device reg: %s '%s'\n", what, text);
    return usage_error(reg_command);
}

// The data of `set` for a value word and its kind; nothing, after a message, when it is off.
std::optional<std::pair<DWORD, std::vector<BYTE>>> value_data(std::string_view kind,
                                                              const char* value) {
    if (kind == "--dword") {
        const auto number = parse_dword(value);
        if (!number) {
            refuse("no DWORD (decimal, or hex after 0x):", value);
            return std::nullopt;
        }
        // Stored low byte first, the order print_value reads back: 272 becomes 10 01 00 00 in hex.
        return std::pair{REG_DWORD, std::vector<BYTE>{BYTE(*number), BYTE(*number >> 8),
                                                      BYTE(*number >> 16), BYTE(*number >> 24)}};
    }
    if (kind == "--binary") {
        auto bytes = parse_hex(value);
        if (!bytes) {
            refuse("no hex byte string:", value);
            return std::nullopt;
        }
        return std::pair{REG_BINARY, std::move(*bytes)};
    }
    if (kind != "--string") {
        // Printing through data() needs a null-terminated string. That holds because the kind
        // comes from a command-line word or a literal, not from a slice of longer text.
        refuse("no value kind:", kind.data());
        return std::nullopt;
    }
    const auto text = utf8_text(value);
    if (!text) {
        refuse("no UTF-8 text:", value);
        return std::nullopt;
    }
    std::vector<BYTE> data;
    for (char16_t unit : *text) {
        // Writes UTF-16 low byte first. With the terminator added below, "A" is stored as the four
        // bytes 41 00 00 00, and empty text as two zero bytes.
        data.push_back(static_cast<BYTE>(unit & 0xFF));
        data.push_back(static_cast<BYTE>(unit >> 8));
    }
    data.insert(data.end(), {0, 0});
    return std::pair{REG_SZ, std::move(data)};
}

int run(std::span<char*> args) {
    if (args.size() < 3) {
        return usage_error(reg_command);
    }
    const std::string_view verb = args[0];
    // Path and name are checked before the verb, so for both get and set nothing touches the
    // registry until these words are valid.
    const auto path = parse_key_path(args[1]);
    if (!path) {
        return refuse("no key path (a root name, then UTF-8 key names):", args[1]);
    }
    const auto name = utf8_text(args[2]);
    if (!name) {
        return refuse("no UTF-8 value name:", args[2]);
    }
    if (verb == "get" && args.size() == 3) {
        return get(*path, args[1], args[2], *name);
    }
    if (verb != "set" || (args.size() != 4 && args.size() != 5)) {
        return usage_error(reg_command);
    }
    const char* value = args.back();
    // Applies only to the short form. With five words the kind is explicit, so "--string --x"
    // stores the text "--x", whereas "--x" alone is refused here.
    if (args.size() == 4 && std::string_view(value).starts_with("--")) {
        // A kind with its value forgotten, or a string that needs --string before it.
        return refuse("a value is missing after", value);
    }
    const auto data = value_data(args.size() == 5 ? args[3] : "--string", value);
    if (!data) {
        // value_data has already printed the reason and the usage, so just the matching exit code
        // is left to return.
        return 2;
    }
    return set(*path, args[1], *name, data->first, data->second);
}

} // namespace
} // namespace ce_device
