// A lock for code shared by threads of one process, and its scope guard. The lock is recursive:
// the thread that holds it may enter again and leaves as often as it entered.
#pragma once

#include <memory>

struct CRITICAL_SECTION;

class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void enter();
    void leave();

private:
    struct Deleter {
        void operator()(CRITICAL_SECTION* section) const;
    };
    std::unique_ptr<CRITICAL_SECTION, Deleter> section_;
};

// Holds the section from construction to the end of its scope.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& section)
        : section_(&section) {
        section_->enter();
    }
    ~CriticalSectionLock() { section_->leave(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSection* section_;
};
