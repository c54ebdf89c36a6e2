// Mutexes. A named mutex is shared by every program of the device and user: it is a lock file in
// the runtime folder held with flock, so the holder's death frees it. Ownership is per thread and
// recursive: the owning thread may wait again, and must release as often as it acquired.
// WaitForSingleObject and WaitForMultipleObjects (kernel_object.h) acquire it.
#pragma once

#include "ce/kernel/win_types.h"

// Creates or opens a mutex; a null name makes one for this process only. Opening a named mutex
// that exists already answers ERROR_ALREADY_EXISTS (through GetLastError) and ignores
// initial_owner.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCWSTR name);
// FALSE with ERROR_NOT_OWNER when the calling thread does not own it.
BOOL ReleaseMutex(HANDLE mutex);
