#include "skin_ui/app/single_instance.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/mutex.h"
#include "platform/log.h"
#include "platform/wide_text.h"

#include <cstdint>
#include <string>

namespace {

// What the sending half works with between its two calls; one set per process.
struct HandshakeState {
    std::u16string command_line;
    std::u16string application_name;
    std::u16string class_name;
    bool found = false;
    // Held from the open bracket to the close bracket; a process that ends inside the bracket
    // frees it by ending.
    HANDLE mutex = nullptr;
};

HandshakeState handshake;

constexpr int class_name_units = 39;
constexpr int title_units = 260;

} // namespace

bool SingleInstance::show_running_instance_open_bracket(const std::u16string& command_line,
                                                        const std::u16string& application_name) {
    get_log() << u"Application::show_running_instance_open_bracket cmd_line=" << command_line
              << u"\n";
    handshake.application_name = application_name;
    handshake.class_name = u"TessaroClass_" + application_name;
    handshake.command_line = command_line;
    handshake.found = false;

    HANDLE mutex = CreateMutexW(nullptr, FALSE, handshake.class_name.c_str());
    if (!mutex) {
        get_log() << u"Application::show_running_instance_open_bracket mutex==0\n";
        return false;
    }
    handshake.mutex = mutex;
    WaitForSingleObject(handshake.mutex, INFINITE);
    EnumWindows(EnumProc, 0);
    return handshake.found;
}

void SingleInstance::show_running_instance_close_bracket() {
    if (handshake.mutex) {
        ReleaseMutex(handshake.mutex);
        CloseHandle(handshake.mutex);
        handshake.mutex = nullptr;
    }
}

BOOL SingleInstance::EnumProc(HWND window, LPARAM) {
    char16_t class_name[class_name_units] = {};
    GetClassNameW(window, class_name, class_name_units);
    if (GetParent(window)) {
        return TRUE;
    }
    if (handshake.class_name == class_name) {
        get_log() << u"Application::EnumProc window found hwnd="
                  << widened(std::to_string(reinterpret_cast<std::uintptr_t>(window))) << u" 1\n";
        handshake.found = true;
        const std::u16string text = handshake.command_line.empty()
                                        ? std::u16string(empty_command_line)
                                        : handshake.command_line;
        COPYDATASTRUCT record{};
        record.dwData = 0;
        record.cbData = static_cast<DWORD>(text.size() * sizeof(char16_t));
        record.lpData = const_cast<char16_t*>(text.data());
        // Waits for the receiver, but only for a bounded time: a hung instance never holds
        // this start (or the daemon) for ever.
        SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
        get_log() << u"Application::EnumProc window found 2\n";
        return FALSE;
    }
    if (std::u16string_view(class_name) == u"Dialog") {
        char16_t title[title_units] = {};
        GetWindowTextW(window, title, title_units);
        if (handshake.application_name == title) {
            get_log() << u"Application::EnumProc window found 2\n";
            handshake.found = true;
            SetForegroundWindow(window);
            return FALSE;
        }
    }
    return TRUE;
}
