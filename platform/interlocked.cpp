/*
 * Passes the caller's own counter, taken by reference or by pointer, straight to the platform's
 * interlocked calls, without a copy.
 */
#include "platform/interlocked.h"

#include "ce/kernel/interlocked.h"

LONG interlocked_increment(LONG& value) {
    return InterlockedIncrement(&value);
}

LONG interlocked_increment(LONG* value) {
    return InterlockedIncrement(value);
}

LONG interlocked_decrement(LONG& value) {
    return InterlockedDecrement(&value);
}

LONG interlocked_decrement(LONG* value) {
    return InterlockedDecrement(value);
}
