// Test program: opens the read end of a message queue and prints "ready", then each message that
// arrives as one line: its size, its bytes in hex, "alert" for an alert message. With "power" the
// read end is registered for all power notifications first; with "hold" it reads nothing and
// keeps the read end open until it is killed.
#include "ce/kernel/msg_queue.h"
#include "ce/kernel/power.h"
#include "ce/locale/utf8.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    bool power = false;
    bool hold = false;
    for (int i = 2; i < argc; ++i) {
        power = power || std::strcmp(argv[i], "power") == 0;
        hold = hold || std::strcmp(argv[i], "hold") == 0;
    }
    const std::u16string name = ce::from_utf8(argv[1]);
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
    HANDLE queue = CreateMsgQueue(name.c_str(), &options);
    if (!queue) {
        std::printf("open failed\n");
        return 1;
    }
    if (power && !RequestPowerNotifications(queue, POWER_NOTIFY_ALL)) {
        std::printf("power failed\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    if (hold) {
        for (;;) {
            ::pause();
        }
    }
    for (;;) {
        unsigned char buffer[536];
        DWORD size = 0;
        DWORD flags = 0;
        if (!ReadMsgQueue(queue, buffer, sizeof buffer, &size, INFINITE, &flags)) {
            std::printf("read failed\n");
            return 1;
        }
        std::string line = std::to_string(size);
        for (DWORD i = 0; i < size; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", buffer[i]);
            line += hex;
        }
        if (flags & MSGQUEUE_MSGALERT) {
            line += " alert";
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}
