// For test programs that play another local user: started as root, they drop to that user for
// good, groups included.
#pragma once

#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace test {

// Becomes the user whose id is the text `uid`; false (after a line on standard output) when the
// process may not.
inline bool become_user(const char* uid_text) {
    const auto uid = static_cast<uid_t>(std::strtoul(uid_text, nullptr, 10));
    if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 ||
        ::setresuid(uid, uid, uid) != 0) {
        std::printf("cannot become %u\n", static_cast<unsigned>(uid));
        return false;
    }
    return true;
}

} // namespace test
