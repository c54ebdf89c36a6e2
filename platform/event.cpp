#include "platform/event.h"

#include "ce/kernel/event.h"
#include "ce/kernel/kernel_object.h"

Event::Event(bool manual_reset)
    : handle_(CreateEventW(nullptr, manual_reset ? TRUE : FALSE, FALSE, nullptr)) {}

Event::~Event() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
}

void Event::wait() {
    WaitForSingleObject(handle_, INFINITE);
}

void Event::set() {
    EventModify(handle_, EVENT_SET);
}
