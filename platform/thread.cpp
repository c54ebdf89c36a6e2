/*
 * Runs a subclass's work on one kernel thread, with the handle as the state: it is set from a
 * successful start until join. Stopping is cooperative, through an atomic flag that the owner sets
 * and the worker polls.
 */
#include "platform/thread.h"

#include "ce/com/com.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/threads.h"
#include "platform/com_uninitialize.h"

Thread::~Thread() {
    // Closing the handle does not end the thread, hence the join beforehand.
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
}

bool Thread::start() {
    if (handle_ != nullptr) {
        return false;
    }
    // Cleared before the thread exists, so that a stop requested right after start is not lost.
    stop_flag_ = 0;
    handle_ = CreateThread(nullptr, 0, &Thread::thread_entry, this, 0, &thread_id_);
    return handle_ != nullptr;
}

void Thread::join() {
    if (handle_ == nullptr) {
        return;
    }
    WaitForSingleObject(handle_, INFINITE);
    CloseHandle(handle_);
    handle_ = nullptr;
}

void Thread::request_stop() {
    stop_flag_ = 1;
}

bool Thread::stop_requested() const {
    return stop_flag_ != 0;
}

DWORD Thread::thread_entry(LPVOID self) {
    com_uninitialize com(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    static_cast<Thread*>(self)->run();
    return 0;
}
