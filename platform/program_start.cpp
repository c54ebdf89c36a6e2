#include "platform/program_start.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/process_start.h"
#include "ce/kernel/version.h"
#include "ce/shell/shell_execute.h"
#include "ce/user/window.h"
#include "platform/file_info.h"
#include "platform/log.h"
#include "platform/message_store_names.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/wide_text.h"

#include <algorithm>
#include <optional>

namespace {

bool shell_open(const std::u16string& file, const std::u16string& parameters) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.lpVerb = u"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteEx(&info) != FALSE;
}

} // namespace

bool execute_file(const std::u16string& file, const std::u16string& parameters) {
    const std::u16string expanded = expand_path(file);
    get_log() << "execute_file(" << expanded << "} {" << parameters << ")\n";
    return shell_open(expanded, parameters);
}

// The address as the browser is given it: http and https addresses as they are, an address
// without a scheme as an http one; none for any other scheme, which the browser must not open.
std::optional<std::u16string> web_address(const std::u16string& url) {
    const auto colon = url.find(u':');
    const auto scheme_end = std::find_if(url.begin(), url.end(), [](char16_t unit) {
        const bool letter = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
        const bool other =
            (unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'.';
        return !letter && !other;
    });
    const bool has_scheme = colon != url.npos && colon > 0 &&
                            scheme_end == url.begin() + static_cast<std::ptrdiff_t>(colon);
    if (!has_scheme) {
        return u"http://" + url;
    }
    std::u16string scheme = url.substr(0, colon);
    for (auto& unit : scheme) {
        if (unit >= u'A' && unit <= u'Z') {
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        }
    }
    if (scheme == u"http" || scheme == u"https") {
        return url;
    }
    return std::nullopt;
}

void open_url(const std::u16string& url) {
    if (const auto address = web_address(url)) {
        shell_open(u"iexplore.exe", *address);
    }
}

void run_mail_client(const std::u16string& command_line) {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExW(&version);
    const char16_t* client =
        version.dwMajorVersion > 2 ? u"\\Windows\\Tmail.exe" : u"\\Windows\\pmail.exe";
    std::u16string words = command_line;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(client, words.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                       &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}

void compose_sms(const std::u16string& number, const std::u16string& body) {
    const auto names = get_message_store_names();
    const auto store = std::find_if(names.begin(), names.end(), [](const std::u16string& name) {
        return name.find(u"SMS") != name.npos;
    });
    if (store == names.end()) {
        return;
    }
    const auto unquoted = [](std::u16string text) {
        std::erase(text, u'"');
        return text;
    };
    const std::u16string command_line = u"-service \"" + *store + u"\" -to \"" + unquoted(number) +
                                        u"\" -body \"" + unquoted(body) + u"\"";
    get_log() << "cmd_line = " << command_line << "\n";
    run_mail_client(command_line);
}

bool find_installed_file(const std::u16string& app_key, const std::u16string& file_name,
                         std::u16string& path) {
    std::u16string folder;
    reg_get_string("HKEY_LOCAL_MACHINE\\Software\\Apps\\" + narrowed(app_key), u"InstallDir",
                   folder);
    if (folder.empty()) {
        return false;
    }
    path = folder + u"\\" + file_name;
    return FileInfo(path).exists();
}
