#include "daemon/termination_signals.h"

#include "ce/kernel/last_error.h"
#include "platform/queue_message.h"
#include "platform/log.h"
#include "platform/write_queue.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

constexpr int watched_signals[3] = {SIGTERM, SIGINT, SIGHUP};
// Written by the destructor: the watcher ends.
constexpr unsigned char stop_byte = 0;

// The write end of the watcher's pipe. Process-wide because a signal handler is a plain function;
// -1 while no TerminationSignals exists.
std::atomic<int> wake_write{-1};

void on_signal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    const int fd = wake_write.load();
    if (fd >= 0) {
        [[maybe_unused]] auto written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

bool write_exit() {
    WriteQueue queue(lock_queue_name);
    return queue.create() && queue.write_message(MESSAGE_EXIT);
}

} // namespace

TerminationSignals::TerminationSignals() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    wake_read_ = fds[0];
    wake_write.store(fds[1]);
    watcher_ = std::thread([this] { watch(); });
    for (int i = 0; i < 3; ++i) {
        struct sigaction action {};
        action.sa_handler = on_signal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        if (::sigaction(watched_signals[i], nullptr, &earlier_[i]) != 0 ||
            earlier_[i].sa_handler == SIG_IGN) {
            continue;
        }
        taken_[i] = ::sigaction(watched_signals[i], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals() {
    for (int i = 0; i < 3; ++i) {
        if (taken_[i]) {
            ::sigaction(watched_signals[i], &earlier_[i], nullptr);
        }
    }
    const int fd = wake_write.exchange(-1);
    if (fd < 0) {
        return;
    }
    stopping_.store(true);
    // The pipe stays writable for the stop byte: the watcher drains it on every wake.
    [[maybe_unused]] auto written = ::write(fd, &stop_byte, 1);
    watcher_.join();
    ::close(fd);
    ::close(wake_read_);
}

void TerminationSignals::watch() {
    for (;;) {
        pollfd entry{wake_read_, POLLIN, 0};
        if (::poll(&entry, 1, -1) < 0 && errno != EINTR) {
            return;
        }
        unsigned char bytes[16];
        const ssize_t got = ::read(wake_read_, bytes, sizeof bytes);
        for (ssize_t i = 0; i < got; ++i) {
            if (bytes[i] == stop_byte) {
                return;
            }
        }
        if (got > 0) {
            get_log() << u"signal " << static_cast<int>(bytes[0]) << u"\n";
            // A full queue (the loop waits on a shell) takes the code once it has room again.
            while (!stopping_.load() && !write_exit() && GetLastError() == ERROR_TIMEOUT) {
            }
        }
    }
}
