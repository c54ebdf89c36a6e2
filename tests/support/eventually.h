// Waits for a condition that other processes or threads make true, up to a bound that only a
// broken program reaches.
#pragma once

#include <chrono>
#include <thread>

namespace test {

// True once `condition` holds, checked every 10 ms; false when 20 s went by without it.
template <class Condition>
bool eventually(Condition condition) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

} // namespace test
