// Shortcut files (".lnk") in the device's text form: a character count, '#', then a command line,
// in UTF-16 when the file begins FF FE, else in 8-bit text widened unit by unit. The command line
// names the program first: between double quotes when it begins with one and a second follows,
// else up to the first blank, tab or line break. A program that begins with ':' is a redirection
// through the string value "1" under HKEY_LOCAL_MACHINE\Software\Microsoft\Shell\Rai\<name>
// (the name up to a '?'), which holds a command line of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ce {

// A command line split into the program and the rest.
struct ShortcutCommand {
    std::u16string program;
    std::u16string arguments;
};

// The command line of a shortcut file at a device path: the text after its first '#'. None when
// the file cannot be read, is larger than a shortcut can be (4 KiB) or has no '#'.
std::optional<std::u16string> read_shortcut_text(std::u16string_view device_path);

// Splits a command line. A lone leading double quote leaves the whole line as the program (which
// then names no file). The arguments are what follows the program up to the first line break,
// without the blanks before them.
ShortcutCommand split_command_line(std::u16string_view text);

// The program a shortcut starts, with its arguments: redirections and shortcuts to shortcuts are
// followed, at most eight steps, so that a loop of them ends. The arguments of each step come
// after those of the step it leads to. A bare program name is taken from "\Windows\". None when
// the file cannot be read, a redirection has no value or the steps run out.
std::optional<ShortcutCommand> resolve_shortcut(std::u16string_view device_path);

} // namespace ce
