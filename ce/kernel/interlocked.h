// Atomic operations on a LONG shared between threads. Each is a full barrier.
#pragma once

#include "ce/kernel/win_types.h"

// The new value.
LONG InterlockedIncrement(LPLONG addend);
LONG InterlockedDecrement(LPLONG addend);
// Stores `value`; the value before.
LONG InterlockedExchange(LPLONG target, LONG value);
// Stores `exchange` when the target holds `comperand`; the value before in any case.
LONG InterlockedCompareExchange(LPLONG destination, LONG exchange, LONG comperand);
