// Test program: reads the lock queue as the daemon does. Opens the power reader, prints "ready",
// then waits on the queue handle and prints every code read (0 included), one a line, until it
// reads MESSAGE_EXIT.
#include "ce/kernel/kernel_object.h"
#include "daemon/power_read_queue.h"
#include "platform/queue_message.h"

#include <cstdio>

int main() {
    PowerReadQueue reader(lock_queue_name);
    if (!reader.create()) {
        std::printf("create failed\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const HANDLE wait_list[] = {reader.handle()};
    for (;;) {
        if (WaitForMultipleObjects(1, wait_list, FALSE, INFINITE) != WAIT_OBJECT_0) {
            continue;
        }
        const int code = reader.read_message();
        std::printf("%d\n", code);
        std::fflush(stdout);
        if (code == MESSAGE_EXIT) {
            return 0;
        }
    }
}
