#include "ce/shell/shell_execute.h"

#include "ce/device/device_root.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/process_start.h"
#include "ce/locale/case_mapping.h"
#include "ce/shell/shortcut.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

struct SchemeHandler {
    std::u16string_view scheme;
    std::u16string_view program;
};

constexpr SchemeHandler scheme_handlers[] = {
    {u"http", u"\\Windows\\iexplore.exe"},
    {u"https", u"\\Windows\\iexplore.exe"},
    {u"mailto", u"\\Windows\\tmail.exe"},
    {u"tel", u"\\Windows\\cprog.exe"},
};

bool is_scheme_unit(char16_t unit, bool first) {
    const bool letter = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
    const bool other =
        (unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'.';
    return letter || (!first && other);
}

// The scheme of an address ("http" of "http://..."); none for a path.
std::optional<std::u16string_view> scheme_of(std::u16string_view file) {
    const auto colon = file.find(u':');
    if (colon == file.npos || colon == 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        if (!is_scheme_unit(file[i], i == 0)) {
            return std::nullopt;
        }
    }
    return file.substr(0, colon);
}

bool has_extension(std::u16string_view file, std::u16string_view extension) {
    return file.size() > extension.size() &&
           ce::equal_ignoring_case(file.substr(file.size() - extension.size()), extension);
}

std::u16string device_program(std::u16string_view file) {
    if (!file.empty() && file.front() == u'\\') {
        return std::u16string(file);
    }
    return u"\\Windows\\" + std::u16string(file);
}

BOOL start(const std::u16string& program, std::u16string command_line, SHELLEXECUTEINFO& info) {
    PROCESS_INFORMATION started{};
    std::error_code error;
    if (!std::filesystem::is_regular_file(ce::host_path(program), error)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (!has_extension(program, u".exe")) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return FALSE;
    }
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, nullptr, &started)) {
        return FALSE;
    }
    CloseHandle(started.hThread);
    if ((info.fMask & SEE_MASK_NOCLOSEPROCESS) != 0) {
        info.hProcess = started.hProcess;
    } else {
        CloseHandle(started.hProcess);
    }
    // Above 32 means success, as the platform reports it.
    info.hInstApp = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(33));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

} // namespace

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info) {
    if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFO) || info->lpFile == nullptr ||
        *info->lpFile == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (info->lpVerb != nullptr && !ce::equal_ignoring_case(info->lpVerb, u"open")) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    info->hProcess = nullptr;
    const std::u16string_view file(info->lpFile);
    const std::u16string_view parameters =
        info->lpParameters != nullptr ? std::u16string_view(info->lpParameters) : u"";

    if (const auto scheme = scheme_of(file)) {
        for (const auto& handler : scheme_handlers) {
            if (ce::equal_ignoring_case(*scheme, handler.scheme)) {
                return start(std::u16string(handler.program), std::u16string(file), *info);
            }
        }
        SetLastError(ERROR_NO_ASSOCIATION);
        return FALSE;
    }
    if (has_extension(file, u".lnk")) {
        auto command = ce::resolve_shortcut(device_program(file));
        if (!command || command->program.empty()) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        std::u16string words = command->arguments;
        if (!words.empty() && !parameters.empty()) {
            words += u' ';
        }
        words += parameters;
        return start(command->program, std::move(words), *info);
    }
    return start(device_program(file), std::u16string(parameters), *info);
}
