// Test program: becomes the user UID and claims a name in a namespace that every user shares
// before the device's user comes to it:
//   name_squatter UID folder PATH   makes the folder PATH, open to all
//   name_squatter UID queue NAME    makes the host queue NAME, open to all
// Prints "made" or "failed ERRNO".
#include "tests/support/other_user.h"

#include <mqueue.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    if (!test::become_user(argv[1])) {
        return 1;
    }
    ::umask(0);
    bool made = false;
    if (std::strcmp(argv[2], "folder") == 0) {
        made = ::mkdir(argv[3], 0777) == 0;
    } else if (std::strcmp(argv[2], "queue") == 0) {
        mq_attr attributes{};
        attributes.mq_maxmsg = 1;
        attributes.mq_msgsize = 1;
        const mqd_t queue = ::mq_open(argv[3], O_RDWR | O_CREAT | O_EXCL, 0666, &attributes);
        made = queue >= 0;
        if (made) {
            ::mq_close(queue);
        }
    } else {
        return 2;
    }
    if (made) {
        std::printf("made\n");
    } else {
        std::printf("failed %d\n", errno);
    }
    return 0;
}
