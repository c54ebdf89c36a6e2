// Test program: becomes the user UID, then tries to reach a queue of the user that started it:
// through CreateMsgQueue and WriteMsgQueue under the queue's device name, and by opening the host
// queue HOST_NAME directly. Prints one line for each: "written" or "error N" for the first,
// "opened" or "refused ERRNO" for the second.
#include "ce/kernel/last_error.h"
#include "ce/kernel/msg_queue.h"
#include "ce/locale/utf8.h"
#include "tests/support/other_user.h"

#include <fcntl.h>
#include <mqueue.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    if (!test::become_user(argv[1])) {
        return 1;
    }
    const std::u16string name = ce::from_utf8(argv[2]);
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, FALSE};
    HANDLE queue = CreateMsgQueue(name.c_str(), &options);
    BYTE code = 16;
    if (queue && WriteMsgQueue(queue, &code, 1, 1000, 0)) {
        std::printf("written\n");
    } else {
        std::printf("error %u\n", static_cast<unsigned>(GetLastError()));
    }
    if (queue) {
        CloseMsgQueue(queue);
    }
    const mqd_t host = ::mq_open(argv[3], O_WRONLY);
    if (host >= 0) {
        std::printf("opened\n");
        ::mq_close(host);
    } else {
        std::printf("refused %d\n", errno);
    }
    return 0;
}
