// A thread that works beside the one that makes it. The host's scheduler starts a new thread on
// its maker's processor, where it waits until the maker sleeps or has used its time slice (about
// 3 ms here) even while other processors are idle: a helper meant to do its work while the maker
// goes on is therefore kept off the processor the maker runs on when it is made. It keeps that
// set for its life, which suits short work such as a program's start.
#pragma once

#include <optional>
#include <thread>
#include <utility>

namespace ce {

// Takes the calling thread's processor out of the thread's set, when the process may run on more
// than one; returns the processor left out.
std::optional<int> keep_off_callers_processor(std::thread& thread);

template <class Work>
std::thread start_helper_thread(Work&& work) {
    std::thread thread(std::forward<Work>(work));
    keep_off_callers_processor(thread);
    return thread;
}

} // namespace ce
