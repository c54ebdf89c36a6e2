// A program of the framework as far as the single-instance handshake goes: the first start builds
// its main window inside the bracket and then receives the command lines of later starts exactly
// as the main window's procedure does (WM_COPYDATA queues the text and posts the delivery
// message; each delivery message takes the newest text). A later start hands its command line
// over and ends with exit code 3.
//
//   handshake_instance NAME COMMAND_LINE [--hold N | --hang | --message-box | --owned]
//
// --hold N       handles only sent messages until N texts have arrived, as a busy user-interface
//                thread does, then runs its loop
// --hang         never handles a message once its window exists
// --message-box  shows a message box titled NAME (CE_MESSAGEBOX_SECONDS keeps it up)
// --owned        makes its window of the right class an owned window of another one
//
// Output, one line each: "started <command line>", "ready <window handle>",
// "received <text>" per delivered text.
#include "ce/kernel/module.h"
#include "ce/locale/utf8.h"
#include "ce/user/message_box.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/application_base.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class Instance : public ApplicationBase {
public:
    explicit Instance(const std::u16string& name)
        : ApplicationBase(GetModuleHandleW(nullptr), name) {
        current = this;
    }
    ~Instance() override { current = nullptr; }

    bool create_window(bool owned) {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = window_proc;
        window_class.hInstance = instance_handle();
        window_class.lpszClassName = class_name().c_str();
        if (!RegisterClassW(&window_class)) {
            return false;
        }
        HWND owner = nullptr;
        if (owned) {
            WNDCLASSW owner_class{};
            owner_class.lpfnWndProc = DefWindowProcW;
            owner_class.hInstance = instance_handle();
            owner_class.lpszClassName = u"HandshakeOwner";
            RegisterClassW(&owner_class);
            owner = CreateWindowExW(0, u"HandshakeOwner", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr, instance_handle(), nullptr);
        }
        window_ = CreateWindowExW(0, class_name().c_str(), name().c_str(), WS_POPUP | WS_VISIBLE, 0,
                                  0, 100, 100, owner, nullptr, instance_handle(), nullptr);
        return window_ != nullptr;
    }

    HWND window() const { return window_; }
    std::size_t arrived() const { return arrived_; }

private:
    static LRESULT window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (current) {
            current->handle(window, message, lparam);
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }

    void handle(HWND window, UINT message, LPARAM lparam) {
        if (message == WM_COPYDATA) {
            const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            if (record->dwData != 0) {
                return;
            }
            std::u16string text(static_cast<const char16_t*>(record->lpData), record->cbData / 2);
            if (text == SingleInstance::empty_command_line) {
                text.clear();
            }
            received_.push_back(text);
            ++arrived_;
            PostMessageW(window, SingleInstance::command_line_message, 0, 0);
        } else if (message == SingleInstance::command_line_message && !received_.empty()) {
            std::u16string text = received_.back();
            received_.pop_back();
            say("received " + ce::to_utf8(text));
        }
    }

    static Instance* current;
    HWND window_ = nullptr;
    std::vector<std::u16string> received_;
    std::size_t arrived_ = 0;
};

Instance* Instance::current = nullptr;

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const std::u16string name = ce::from_utf8(argv[1]);
    const std::u16string command_line = ce::from_utf8(argv[2]);
    std::size_t hold = 0;
    bool hang = false;
    bool message_box = false;
    bool owned = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc) {
            hold = std::strtoul(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--hang") == 0) {
            hang = true;
        } else if (std::strcmp(argv[i], "--message-box") == 0) {
            message_box = true;
        } else if (std::strcmp(argv[i], "--owned") == 0) {
            owned = true;
        }
    }

    if (Application::show_running_instance_open_bracket(command_line, name)) {
        return 3;
    }
    Instance instance(name);
    if (!instance.create_window(owned)) {
        return 4;
    }
    Application::show_running_instance_close_bracket();
    say("started " + ce::to_utf8(command_line));
    say("ready " + std::to_string(reinterpret_cast<std::uintptr_t>(instance.window())));

    if (hang) {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    if (message_box) {
        MessageBoxW(instance.window(), u"Please run links\n", name.c_str(), MB_OK);
    }
    MSG message{};
    while (instance.arrived() < hold) {
        // Sent messages are handled inside the call; no posted message matches the filter.
        PeekMessageW(&message, instance.window(), WM_APP, WM_APP, PM_NOREMOVE);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
