// Uses a named mutex from a process of its own, for tests: mutex_user NAME MODE
//   try   opens it and tries to take it at once; prints "exists E wait W"
//   hold  opens and takes it, prints "held", then waits to be killed
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/mutex.h"
#include "ce/locale/utf8.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::u16string name = ce::from_utf8(argv[1]);
    const std::string mode = argv[2];
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex) {
        return 3;
    }
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (mode == "try") {
        const DWORD wait = WaitForSingleObject(mutex, 0);
        std::printf("exists %d wait %lu\n", existed ? 1 : 0, static_cast<unsigned long>(wait));
        return 0;
    }
    if (WaitForSingleObject(mutex, INFINITE) != WAIT_OBJECT_0) {
        return 4;
    }
    std::printf("held\n");
    std::fflush(stdout);
    for (;;) {
        ::pause();
    }
}
