// The line callback the line monitor gives the platform: logs each event and keeps the line's call
// handle and ring count. `instance` is the TelephoneLine the event belongs to; an event without
// one is logged and otherwise ignored.
#pragma once

#include "ce/tapi/line.h"

void LineCallbackFunc(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                      DWORD_PTR param2, DWORD_PTR param3);
