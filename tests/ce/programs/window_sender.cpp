// Finds and messages windows of other device programs, for tests: window_sender [as-nobody] COMMAND
//   find CLASS              prints "found N" for each top-level window of the class, then "done"
//   send HWND TEXT          WM_COPYDATA with TEXT; prints "result R error E"
//   post HWND W L           WM_USER + 1; prints "posted OK error E"
//   raw SOCKET HWND         WM_USER + 1 straight to a window socket; prints "status S"
// "as-nobody" first becomes the user nobody (65534), and removes its own runtime folder at the end.
#include "ce/device/device_root.h"
#include "ce/device/window_socket.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

HWND parse_window(const char* text) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(text, nullptr, 10)));
}

BOOL collect(HWND window, LPARAM lparam) {
    reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
    return TRUE;
}

int run(const std::vector<std::string>& words) {
    if (words.size() == 2 && words[0] == "find") {
        std::vector<HWND> windows;
        EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
        for (HWND window : windows) {
            char16_t name[64];
            const int length = GetClassNameW(window, name, 64);
            if (ce::to_utf8(std::u16string_view(name, length)) == words[1] && !GetParent(window)) {
                std::printf("found %lu\n",
                            static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window)));
            }
        }
        std::printf("done\n");
        return 0;
    }
    if (words.size() == 3 && words[0] == "send") {
        std::u16string text = ce::from_utf8(words[2]);
        COPYDATASTRUCT copy{0, static_cast<DWORD>(text.size() * 2), text.data()};
        SetLastError(0);
        const LRESULT result = SendMessageW(parse_window(words[1].c_str()), WM_COPYDATA, 0,
                                            reinterpret_cast<LPARAM>(&copy));
        std::printf("result %ld error %lu\n", static_cast<long>(result),
                    static_cast<unsigned long>(GetLastError()));
        return 0;
    }
    if (words.size() == 4 && words[0] == "post") {
        SetLastError(0);
        const BOOL ok = PostMessageW(parse_window(words[1].c_str()), WM_USER + 1,
                                     std::strtoul(words[2].c_str(), nullptr, 10),
                                     std::strtol(words[3].c_str(), nullptr, 10));
        std::printf("posted %d error %lu\n", ok, static_cast<unsigned long>(GetLastError()));
        return 0;
    }
    if (words.size() == 3 && words[0] == "raw") {
        ce::WindowRequest request;
        request.window = std::strtoull(words[2].c_str(), nullptr, 10);
        request.message = WM_USER + 1;
        request.wparam = 5;
        request.lparam = 6;
        const auto outcome = ce::deliver_to_window_socket(words[1], request, 5000);
        std::printf("status %u\n", static_cast<unsigned>(outcome.status));
        return 0;
    }
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    const bool as_nobody = !words.empty() && words[0] == "as-nobody";
    if (as_nobody) {
        words.erase(words.begin());
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            return 3;
        }
    }
    const int code = run(words);
    std::fflush(stdout);
    if (as_nobody) {
        if (auto folder = ce::runtime_dir()) {
            std::error_code error;
            std::filesystem::remove_all(*folder, error);
        }
    }
    return code;
}
