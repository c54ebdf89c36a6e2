// Ends the daemon on SIGTERM, SIGINT and SIGHUP as "Lullwatch.exe kill" does: a watching thread
// writes MESSAGE_EXIT into the lock queue, so that the main loop ends through its usual clean-up
// (the hook removed, the power notifications stopped, the queue closed and its host queue gone).
// A signal that the process inherited as ignored stays ignored, as for any daemon started so.
#pragma once

#include <atomic>
#include <csignal>
#include <thread>

class TerminationSignals {
public:
    // Takes over the signals and starts the watcher. Only while this process holds the read end:
    // a code written otherwise would end another daemon.
    TerminationSignals();
    // Stops the watcher and gives the signals back their earlier handling.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void watch();

    std::atomic<bool> stopping_{false};
    int wake_read_ = -1;
    struct sigaction earlier_[3] = {};
    bool taken_[3] = {};
    std::thread watcher_;
};
