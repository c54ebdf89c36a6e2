// Test program: becomes the user UID and uses the queue NAME of its own device as the daemon
// does: opens the read end, writes 14 through a write end and reads it back. Prints "read N", or
// "failed STEP ERROR" for the step that failed.
#include "ce/kernel/last_error.h"
#include "ce/kernel/msg_queue.h"
#include "ce/locale/utf8.h"
#include "tests/support/other_user.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int failed(const char* step) {
    std::printf("failed %s %u\n", step, static_cast<unsigned>(GetLastError()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    if (!test::become_user(argv[1])) {
        return 1;
    }
    const std::u16string name = ce::from_utf8(argv[2]);
    MSGQUEUEOPTIONS read_options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
    HANDLE reader = CreateMsgQueue(name.c_str(), &read_options);
    if (!reader) {
        return failed("reader");
    }
    MSGQUEUEOPTIONS write_options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, FALSE};
    HANDLE writer = CreateMsgQueue(name.c_str(), &write_options);
    BYTE code = 14;
    if (!writer || !WriteMsgQueue(writer, &code, 1, 1000, 0)) {
        return failed("write");
    }
    BYTE received = 0;
    DWORD size = 0;
    if (!ReadMsgQueue(reader, &received, 1, &size, 1000, nullptr)) {
        return failed("read");
    }
    std::printf("read %u\n", static_cast<unsigned>(received));
    CloseMsgQueue(writer);
    CloseMsgQueue(reader);
    return 0;
}
