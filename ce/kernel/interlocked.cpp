/*
 * Applies std::atomic_ref to plain LONGs in the caller's memory, with its default sequentially
 * consistent order.
 */
#include "ce/kernel/interlocked.h"

#include <atomic>

LONG InterlockedIncrement(LPLONG addend) {
    return ++std::atomic_ref<LONG>(*addend);
}

LONG InterlockedDecrement(LPLONG addend) {
    return --std::atomic_ref<LONG>(*addend);
}

LONG InterlockedExchange(LPLONG target, LONG value) {
    return std::atomic_ref<LONG>(*target).exchange(value);
}

LONG InterlockedCompareExchange(LPLONG destination, LONG exchange, LONG comperand) {
    // On a mismatch this writes the value found into comperand; on a match comperand already
    // equals it.
    std::atomic_ref<LONG>(*destination).compare_exchange_strong(comperand, exchange);
    return comperand; // the value found, whether or not it was replaced
}
