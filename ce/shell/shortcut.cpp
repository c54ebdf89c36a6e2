#include "ce/shell/shortcut.h"

#include "ce/device/device_root.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/case_mapping.h"
#include "ce/registry/registry.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace ce {
namespace {

constexpr std::size_t max_shortcut_bytes = 4096;
constexpr int max_steps = 8;

bool is_separator(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

std::optional<std::u16string> redirection_value(std::u16string_view program) {
    const std::u16string name(program.substr(0, program.find(u'?')));
    const std::u16string key = u"Software\\Microsoft\\Shell\\Rai\\" + name;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<char16_t> buffer(1024);
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
    const LONG result = RegQueryValueExW(opened, u"1", nullptr, &type,
                                         reinterpret_cast<LPBYTE>(buffer.data()), &size);
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS || type != REG_SZ) {
        return std::nullopt;
    }
    std::u16string value(buffer.data(), size / sizeof(char16_t));
    if (const auto end = value.find(u'\0'); end != value.npos) {
        value.resize(end);
    }
    return value;
}

std::u16string joined(std::u16string first, std::u16string_view second) {
    if (!first.empty() && !second.empty()) {
        first += u' ';
    }
    first += second;
    return first;
}

bool is_shortcut_file(std::u16string_view program) {
    return program.size() >= 4 && equal_ignoring_case(program.substr(program.size() - 4), u".lnk");
}

} // namespace

std::optional<std::u16string> read_shortcut_text(std::u16string_view device_path) {
    std::ifstream in(host_path(device_path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(max_shortcut_bytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > max_shortcut_bytes) {
        return std::nullopt;
    }
    std::u16string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
    } else {
        for (const char byte : bytes) {
            text += static_cast<char16_t>(static_cast<unsigned char>(byte));
        }
    }
    const auto hash = text.find(u'#');
    if (hash == text.npos) {
        return std::nullopt;
    }
    return text.substr(hash + 1);
}

ShortcutCommand split_command_line(std::u16string_view text) {
    ShortcutCommand command;
    std::u16string_view rest;
    if (!text.empty() && text.front() == u'"') {
        const auto closing = text.find(u'"', 1);
        if (closing == text.npos) {
            command.program = text;
            return command;
        }
        command.program = text.substr(1, closing - 1);
        rest = text.substr(closing + 1);
    } else {
        std::size_t end = 0;
        while (end < text.size() && !is_separator(text[end])) {
            ++end;
        }
        command.program = text.substr(0, end);
        rest = text.substr(end);
    }
    while (!rest.empty() && (rest.front() == u' ' || rest.front() == u'\t')) {
        rest.remove_prefix(1);
    }
    command.arguments = rest.substr(0, rest.find_first_of(u"\r\n"));
    return command;
}

std::optional<ShortcutCommand> resolve_shortcut(std::u16string_view device_path) {
    std::u16string arguments;
    std::optional<std::u16string> text = read_shortcut_text(device_path);
    for (int step = 0; step < max_steps; ++step) {
        if (!text) {
            return std::nullopt;
        }
        ShortcutCommand command = split_command_line(*text);
        arguments = joined(command.arguments, arguments);
        if (command.program.starts_with(u':')) {
            text = redirection_value(command.program);
            continue;
        }
        if (!command.program.empty() && command.program.front() != u'\\') {
            command.program = u"\\Windows\\" + command.program;
        }
        if (is_shortcut_file(command.program)) {
            text = read_shortcut_text(command.program);
            continue;
        }
        command.arguments = arguments;
        return command;
    }
    return std::nullopt;
}

} // namespace ce
