// The sending half of the single-instance handshake on its own, as the daemon uses it.
//
//   handshake_sender NAME COMMAND_LINE [--hold-until FILE] [--as-user UID] [--send-to HANDLE]
//
// Opens the bracket with COMMAND_LINE and NAME, prints "open 1" when a running instance was
// reached and "open 0" otherwise, closes the bracket and exits with 0 (reached) or 1 (not).
// --hold-until FILE  keeps the bracket open until the host file FILE exists
// --as-user UID      first becomes that user (the caller must be root)
// --send-to HANDLE   skips the bracket: sends the hand-over record straight to the window with
//                    that handle and prints "sent <answer> <last error>"
#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"
#include "ce/user/messages.h"
#include "skin_ui/app/application.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const std::u16string name = ce::from_utf8(argv[1]);
    std::u16string command_line = ce::from_utf8(argv[2]);
    const char* hold_until = nullptr;
    const char* send_to = nullptr;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--hold-until") == 0) {
            hold_until = argv[i + 1];
        } else if (std::strcmp(argv[i], "--send-to") == 0) {
            send_to = argv[i + 1];
        } else if (std::strcmp(argv[i], "--as-user") == 0) {
            const auto uid = static_cast<uid_t>(std::strtoul(argv[i + 1], nullptr, 10));
            if (::setgid(uid) != 0 || ::setuid(uid) != 0) {
                return 5;
            }
        }
    }

    if (send_to) {
        auto* window = reinterpret_cast<HWND>(std::strtoull(send_to, nullptr, 10));
        COPYDATASTRUCT record{0, static_cast<DWORD>(command_line.size() * 2), command_line.data()};
        LRESULT answer = SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
        std::printf("sent %ld %u\n", static_cast<long>(answer), GetLastError());
        return 0;
    }

    const bool reached = Application::show_running_instance_open_bracket(command_line, name);
    std::printf("open %d\n", reached ? 1 : 0);
    std::fflush(stdout);
    if (hold_until) {
        while (!std::filesystem::exists(hold_until)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    Application::show_running_instance_close_bracket();
    return reached ? 0 : 1;
}
