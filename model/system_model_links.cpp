// Shortcuts of the Start menu, their targets and the icons shown for them.
//
// A shortcut file is a short text: a character count, '#', then a command line. Its first word is
// the program; a program that begins with ':' is a redirection whose command line is the string
// value "1" of a registry key named after it.
#include "model/system_model.h"

#include "ce/shell/file_info.h"
#include "platform/directory_walk.h"
#include "platform/file_stream.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text_file.h"
#include "platform/wide_text.h"

#include <optional>

namespace {

// Redirections may lead to further redirections; a loop of them must end. Past this many the
// target is empty, as for a redirection without a value.
constexpr int max_redirections = 8;

constexpr std::string_view redirection_root =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\";

// The command line of a shortcut file: the text after its first '#'. None when the file cannot be
// read or has no '#'.
std::optional<std::u16string> shortcut_command(const std::u16string& link_path) {
    FileStream file(link_path, FileStream::mode_read);
    if (!file.is_open()) {
        return std::nullopt;
    }
    const std::u16string text = read_text_wide(file, file.size());
    const auto hash = text.find(u'#');
    if (hash == std::u16string::npos) {
        return std::nullopt;
    }
    return text.substr(hash + 1);
}

// The program a command line names: what lies between a leading double quote and the next one, or
// the text up to the first blank, tab or line break. A lone leading quote leaves the text as it is.
std::u16string program_of(const std::u16string& command) {
    if (!command.empty() && command.front() == u'"') {
        const auto closing = command.find(u'"', 1);
        return closing == std::u16string::npos ? command : command.substr(1, closing - 1);
    }
    return command.substr(0, command.find_first_of(u" \t\r\n"));
}

// The command line a redirection (":name" or ":name?query") stands for. None when the registry
// has no value for it, or when its name is one the registry's key paths cannot spell.
std::optional<std::u16string> redirection_value(const std::u16string& program) {
    const std::u16string name = program.substr(0, program.find(u'?'));
    const std::string narrow_name = narrowed(name);
    if (widened(narrow_name) != name) {
        return std::nullopt;
    }
    std::u16string value;
    if (!reg_get_string(std::string(redirection_root) + narrow_name, u"1", value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

HICON SystemModel::load_file_icon(const std::u16string& path) {
    SHFILEINFO info{};
    if (SHGetFileInfo(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SYSICONINDEX) == 0) {
        return nullptr;
    }
    return info.hIcon;
}

HICON SystemModel::cached_icon(const std::u16string& key) const {
    return icon_cache_.get(key);
}

HICON SystemModel::add_file_icon(const std::u16string& key) {
    return icon_cache_.add(load_file_icon(key), key);
}

std::u16string SystemModel::read_link_target(std::u16string& out, const std::u16string& link_path) {
    out.clear();
    const auto command = shortcut_command(link_path);
    if (!command) {
        return out;
    }
    std::u16string program = program_of(*command);
    for (int step = 0; program.starts_with(u':'); ++step) {
        const auto value = step < max_redirections ? redirection_value(program) : std::nullopt;
        if (!value) {
            return out;
        }
        program = program_of(*value);
    }
    if (!program.empty() && program.front() != u'\\') {
        program = u"\\Windows\\" + program;
    }
    out = to_lower(program);
    return out;
}

std::u16string SystemModel::read_link(std::u16string& out, const std::u16string& link_path) {
    out.clear();
    const auto command = shortcut_command(link_path);
    if (!command) {
        return out;
    }
    const std::u16string program = program_of(*command);
    if (!program.starts_with(u':')) {
        out = program;
        return out;
    }
    auto value = redirection_value(program);
    if (!value) {
        return out;
    }
    // A redirection to a program by bare name carries what the shortcut means in its argument
    // (the service, the view), which is what callers match.
    if (!value->starts_with(u'\\')) {
        if (const auto blank = value->find(u' '); blank != std::u16string::npos) {
            value->erase(0, blank + 1);
        }
    }
    out = to_lower(*value);
    return out;
}

std::u16string SystemModel::link_target(std::u16string& out, const std::u16string& link_path) {
    auto known = link_targets_.find(link_path);
    if (known == link_targets_.end()) {
        std::u16string target;
        read_link_target(target, link_path);
        known = link_targets_.emplace(link_path, std::move(target)).first;
    }
    out = known->second;
    return out;
}

void SystemModel::load_links() {
    FileCollector found;
    walk_directory(found, expand_path(u"%start_menu%"), u"*.lnk", u"*", true);
    for (const auto& path : found.files) {
        const std::u16string name = get_base_name(path);
        if (name == u"icon" || links_.contains(path)) {
            continue;
        }
        AppletInfo record;
        link_target(record.target, path);
        get_log() << u"exe " << path << u" " << record.target << u"\n";
        record.type = u"link";
        record.link_path = path;
        record.name = name;
        // A shortcut that is not kept under its path (camera, browser, phone) comes back at every
        // scan; its icon is made once all the same, even when none could be had.
        if (!icon_cache_.contains(path)) {
            add_file_icon(path);
        }
        if (record.target == u"\\windows\\camera.exe") {
            record.name = u"Camera";
            record.type = u"camera";
            links_[u"AppletCamera"] = record;
        } else if (record.target == u"\\windows\\iexplore.exe") {
            record.name = u"IE";
            record.type = u"ie";
            links_[u"AppletIE"] = record;
        } else if (record.target != u"\\windows\\cprog.exe") {
            links_[path] = record;
        }
    }
    const auto built_in = [](const char16_t* name, const char16_t* type) {
        AppletInfo record;
        record.name = name;
        record.type = type;
        return record;
    };
    links_[u"AppletPhone"] = built_in(u"Phone", u"phone");
    links_[u"AppletSms"] = built_in(u"Sms", u"sms");
    links_[u"AppletEmail"] = built_in(u"Email", u"email");
}
