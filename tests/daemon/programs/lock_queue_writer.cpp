// Test program: writes one code into the lock queue as the shell does; exit code 0 when it was
// written, 1 when not.
#include "platform/queue_message.h"
#include "platform/write_queue.h"

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    WriteQueue queue(lock_queue_name);
    const auto code = static_cast<BYTE>(std::atoi(argv[1]));
    return queue.create() && queue.write_message(code) ? 0 : 1;
}
