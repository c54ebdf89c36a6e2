// Critical sections: locks within one process, recursive as on the device (the owning thread may
// enter again and leaves as often as it entered). A section must be initialised before use and
// deleted when done; it must not be copied or moved while initialised.
#pragma once

#include <pthread.h>

struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
// Blocks until the calling thread owns the section.
void EnterCriticalSection(LPCRITICAL_SECTION section);
// Only the owning thread may leave; a leave by another thread is ignored.
void LeaveCriticalSection(LPCRITICAL_SECTION section);
