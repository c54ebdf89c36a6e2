// Counters shared between threads (reference counts), changed atomically. Both return the new
// value.
#pragma once

#include "ce/kernel/win_types.h"

LONG interlocked_increment(LONG& value);
LONG interlocked_increment(LONG* value);
LONG interlocked_decrement(LONG& value);
LONG interlocked_decrement(LONG* value);
