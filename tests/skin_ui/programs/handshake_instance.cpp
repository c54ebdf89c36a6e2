// A program of the framework as far as the single-instance handshake goes. The first start opens
// the bracket, makes its Application, whose GameBase builds the main window and closes the
// bracket, and runs the GameBase's loop; its listener prints each command line that a later start
// hands over. A later start hands its command line over and ends with exit code 3.
//
//   handshake_instance NAME COMMAND_LINE [--hold N | --hang | --message-box | --owned]
//
// --hold N       handles only sent messages until N texts have arrived, as a busy user-interface
//                thread does, then runs its loop
// --hang         never handles a message once its window exists
// --message-box  shows a message box titled NAME (CE_MESSAGEBOX_SECONDS keeps it up)
// --owned        the main window is not of NAME's class: a window of that class, owned by the
//                main window and served by the GameBase's window procedure, is
//
// Output, one line each: "started <command line>", "ready <main window handle>",
// "received <text>" per delivered text.
#include "ce/locale/utf8.h"
#include "ce/user/message_box.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/application_listener.h"
#include "skin_ui/app/game_base.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class PrintingListener : public ApplicationListener {
public:
    void on_other_instance_started(const std::u16string& command_line) override {
        say("received " + ce::to_utf8(command_line));
    }
};

// Handles sent messages only, until `texts` hand-overs have been received. Each one posts the
// delivery message, which is taken out here to count it and put back afterwards, so that the
// loop then delivers them as if they had waited in the queue all along.
void hold_until(HWND window, std::size_t texts) {
    std::size_t arrived = 0;
    MSG message{};
    while (arrived < texts) {
        if (PeekMessageW(&message, window, SingleInstance::command_line_message,
                         SingleInstance::command_line_message, PM_REMOVE)) {
            ++arrived;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (std::size_t i = 0; i < arrived; ++i) {
        PostMessageW(window, SingleInstance::command_line_message, 0, 0);
    }
}

// A window of the handshake's class under the main window, served by the GameBase.
bool make_owned_window(const Application& application, const std::u16string& name) {
    const std::u16string class_name = u"TessaroClass_" + name;
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = GameBase::wnd_proc;
    window_class.hInstance = application.game().instance_handle();
    window_class.lpszClassName = class_name.c_str();
    if (!RegisterClassW(&window_class)) {
        return false;
    }
    return CreateWindowExW(0, class_name.c_str(), name.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, 100,
                           100, application.game().main_window(), nullptr,
                           application.game().instance_handle(), nullptr) != nullptr;
}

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
    Application application(owned ? name + u"Owner" : name);
    PrintingListener listener;
    application.set_listener(&listener);
    const HWND window = application.game().main_window();
    if (!window || (owned && !make_owned_window(application, name))) {
        return 4;
    }
    say("started " + ce::to_utf8(command_line));
    say("ready " + std::to_string(reinterpret_cast<std::uintptr_t>(window)));

    if (hang) {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    if (message_box) {
        MessageBoxW(window, u"Please run links\n", name.c_str(), MB_OK);
    }
    hold_until(window, hold);
    return application.run();
}
