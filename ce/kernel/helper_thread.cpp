/*
 * Narrows the processor set of a running thread by the processor its maker is on at that moment.
 */
#include "ce/kernel/helper_thread.h"

#include <pthread.h>
#include <sched.h>

namespace ce {

std::optional<int> keep_off_callers_processor(std::thread& thread) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (!thread.joinable() || ::sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return std::nullopt;
    }
    const int current = ::sched_getcpu();
    if (current < 0 || current >= CPU_SETSIZE || !CPU_ISSET(current, &allowed) ||
        CPU_COUNT(&allowed) < 2) {
        return std::nullopt;
    }
    // The set starts as the caller's own: with processors 0 to 3 allowed and the caller on 2, the
    // thread gets 0, 1 and 3. The count of at least two keeps it from becoming empty.
    CPU_CLR(current, &allowed);
    if (::pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed) != 0) {
        return std::nullopt;
    }
    return current;
}

} // namespace ce
