/*
 * Wraps a heap-allocated platform critical section, initialised on construction and destroyed
 * through the pointer's deleter.
 */
#include "platform/critical_section.h"

#include "ce/kernel/critical_section.h"

void CriticalSection::Deleter::operator()(CRITICAL_SECTION* section) const {
    // The system's part must be torn down while the memory still exists.
    DeleteCriticalSection(section);
    delete section;
}

CriticalSection::CriticalSection()
    : section_(new CRITICAL_SECTION) {
    InitializeCriticalSection(section_.get());
}

CriticalSection::~CriticalSection() = default;

void CriticalSection::enter() {
    EnterCriticalSection(section_.get());
}

void CriticalSection::leave() {
    LeaveCriticalSection(section_.get());
}
