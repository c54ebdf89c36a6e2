// A short busy wait before a thread goes to sleep. A hand-over between two threads that answer
// each other within microseconds costs two wake-ups when each side sleeps at once; spinning first
// for a bounded time lets the answer arrive while the waiter still runs. The bound keeps a wait
// that will be long from burning more than a sliver of processor time.
#pragma once

#include <algorithm>
#include <chrono>

namespace ce {

// How long a wait spins before it sleeps.
inline constexpr std::chrono::microseconds spin_budget{200};

inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Calls `ready` until it returns true (then true) or the budget or `limit`, when shorter, runs
// out (then false).
template <class Ready>
bool spin_until(Ready ready, std::chrono::microseconds limit = spin_budget) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::min(limit, spin_budget);
    for (;;) {
        // The clock is read once per few looks: it costs more than a look.
        for (int i = 0; i < 16; ++i) {
            if (ready()) {
                return true;
            }
            spin_pause();
        }
        if (Clock::now() >= end) {
            return false;
        }
    }
}

} // namespace ce
