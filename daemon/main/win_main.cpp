// Lullwatch: the lock and power daemon beside the shell. It owns the read end of the lock queue,
// which also receives the power broadcasts, keeps track of whether the shell is locked, and hands
// the shell the words that lock it or bring it up: to the running shell through the
// single-instance handshake, or by starting the shell with the word and waiting for it. It has no
// window and never pumps messages; its gesture hook runs on the journal's thread and reaches the
// loop only through the queue.
//
// Command line: empty (become the daemon, or make the running one open the shell), or "kill"
// (end the running daemon). SIGTERM, SIGINT and SIGHUP end it as "kill" does.
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/mutex.h"
#include "ce/kernel/power_policy.h"
#include "ce/kernel/process_start.h"
#include "ce/kernel/program_entry.h"
#include "ce/locale/time.h"
#include "daemon/power_read_queue.h"
#include "platform/queue_message.h"
#include "daemon/task_closer.h"
#include "daemon/termination_signals.h"
#include "daemon/touch_hook.h"
#include "model/handle_holder.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/wide_text.h"
#include "platform/write_queue.h"
#include "skin_ui/app/application.h"

#include <optional>
#include <string>
#include <vector>

namespace {

const std::u16string main_program_path = u"%app_path%/Hearthpane.exe";
const std::u16string cmd_lock = u"lock";
const std::u16string cmd_lockup = u"lockup";
const std::u16string cmd_run = u"run";
const std::u16string cmd_lockoff = u"lockoff";
const std::u16string cmd_runsplash = u"runsplash";
const std::u16string application_name = u"Hearthpane";

std::u16string tick_count() {
    return widened(std::to_string(GetTickCount()));
}

// Writes one code to the running daemon; false when none holds the read end.
bool send_to_daemon(QueueMessage code) {
    WriteQueue queue(lock_queue_name);
    return queue.create() && queue.write_message(static_cast<BYTE>(code));
}

// Starts of the daemon take turns under this named mutex: the look for a running daemon and,
// when there is none, the opening of the read end happen within one turn, so that two starts
// never both find nobody and both become the daemon.
const std::u16string start_turn_mutex = u"Lullwatch start";
constexpr DWORD start_turn_wait_ms = 30000;
// A running daemon whose queue stays full is tried this often, each try waiting a second.
constexpr int busy_tries = 5;

class StartTurn {
public:
    StartTurn()
        : mutex_(CreateMutexW(nullptr, FALSE, start_turn_mutex.c_str())) {
        if (mutex_.valid()) {
            const DWORD result = WaitForSingleObject(mutex_.get(), start_turn_wait_ms);
            taken_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
        }
    }
    ~StartTurn() {
        if (taken_) {
            ReleaseMutex(mutex_.get());
        }
    }
    StartTurn(const StartTurn&) = delete;
    StartTurn& operator=(const StartTurn&) = delete;

    bool opened() const { return mutex_.valid(); }
    bool taken() const { return taken_; }

private:
    HandleHolder mutex_;
    bool taken_ = false;
};

enum class Finding { told, busy, nobody };

// Writes MESSAGE_RUN to the running daemon, if any.
Finding tell_running_daemon() {
    WriteQueue writer(lock_queue_name);
    const bool opened = writer.create();
    const bool sent = opened && writer.write_message(MESSAGE_RUN);
    const DWORD error = opened && !sent ? GetLastError() : ERROR_SUCCESS;
    get_log() << u"PowerReadQueue create complite done\n";
    if (sent) {
        return Finding::told;
    }
    return error == ERROR_TIMEOUT ? Finding::busy : Finding::nobody;
}

// The shell this daemon started last, while it is waited on.
class StartedShell {
public:
    // Takes the handles of a new start; those of the shell before are closed.
    void take(const PROCESS_INFORMATION& information) {
        process_ = HandleHolder(information.hProcess);
        thread_ = HandleHolder(information.hThread);
    }
    // Closes the handles: the shell ended and is no longer waited on.
    void release() {
        process_ = HandleHolder();
        thread_ = HandleHolder();
    }
    HANDLE process() const { return process_.get(); }

private:
    HandleHolder process_;
    HandleHolder thread_;
};

class Daemon {
public:
    explicit Daemon(PowerReadQueue& reader)
        : wait_list_{reader.handle()} {}

    // Runs until MESSAGE_EXIT.
    void run(PowerReadQueue& reader) {
        information_ = PROCESS_INFORMATION{};
        PowerPolicyNotify(PPN_UNATTENDEDMODE, TRUE);
        TaskCloser task_closer;
        TouchHook hook;
        for (;;) {
            const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(wait_list_.size()),
                                                        wait_list_.data(), FALSE, INFINITE);
            if (result == WAIT_OBJECT_0) {
                if (!dispatch(reader.read_message(), task_closer)) {
                    get_log() << u"MESSAGE_EXIT\n";
                    return;
                }
            } else if (result == WAIT_OBJECT_0 + 1) {
                get_log() << u"PROCESS EXIT\n";
                locked_ = false;
                wait_list_.resize(1);
                shell_.release();
                PowerPolicyNotify(PPN_UNATTENDEDMODE, TRUE);
            }
        }
    }

private:
    // False for MESSAGE_EXIT.
    bool dispatch(int code, TaskCloser& task_closer) {
        switch (code) {
        case MESSAGE_EXIT:
            return false;
        case MESSAGE_RUN:
            get_log() << u"MESSAGE_RUN\n";
            if (locked_) {
                hand_over(cmd_lockoff, u"MESSAGE_RUN lock CreateProcess\n", true);
            } else {
                hand_over(cmd_runsplash, u"MESSAGE_RUN CreateProcess\n", false);
            }
            break;
        case MESSAGE_RUNLOCK:
            if (!locked_) {
                get_log() << u"MESSAGE_RUNLOCK\n";
                hand_over(cmd_lock, u"MESSAGE_RUNLOCK CreateProcess\n", false);
            }
            break;
        case MESSAGE_RUNLOCKDONE:
            get_log() << u"MESSAGE_RUNLOCKDONE\n";
            locked_ = true;
            PowerPolicyNotify(PPN_UNATTENDEDMODE, FALSE);
            break;
        case MESSAGE_RUNLOCKEXIT:
            get_log() << u"MESSAGE_RUNLOCKEXIT\n";
            locked_ = false;
            break;
        case MESSAGE_RUNTOUCH:
            get_log() << u"MESSAGE_RUNTOUCH\n";
            if (locked_) {
                hand_over(cmd_lockoff, u"MESSAGE_RUNTOUCH lock CreateProcess\n", true);
            } else {
                get_log() << u"MESSAGE_RUNTOUCH\n";
                hand_over(cmd_run, u"MESSAGE_RUNTOUCH CreateProcess\n", false);
            }
            break;
        case MESSAGE_RUNLOCKUP:
            if (locked_) {
                get_log() << u"MESSAGE_RUNLOCKUP\n";
                hand_over(cmd_lockup, u"MESSAGE_RUNLOCKUP CreateProcess\n", false);
            }
            break;
        case MESSAGE_TOUCHCLOSE:
            task_closer.close_foreground();
            break;
        default:
            break;
        }
        return true;
    }

    // Hands `word` to the running shell, or starts the shell with it. `start_line` is logged for
    // a start and, when `log_before_close`, once more before the bracket closes.
    void hand_over(const std::u16string& word, const char16_t* start_line, bool log_before_close) {
        const bool splash = word == cmd_runsplash;
        if (!Application::show_running_instance_open_bracket(word, application_name)) {
            start_shell(word, start_line, splash);
        }
        if (log_before_close) {
            get_log() << start_line;
        }
        Application::show_running_instance_close_bracket();
        if (splash) {
            get_log() << u"Application::show_running_instance_close_bracket\n";
            if (information_.hProcess == nullptr) {
                get_log() << u"NULL\n";
            }
        }
    }

    void start_shell(const std::u16string& word, const char16_t* start_line, bool splash) {
        const std::u16string path = expand_path(main_program_path);
        if (splash) {
            get_log() << u"FilePath = " << path << u"\n";
        }
        get_log() << start_line;
        std::u16string command_line = word;
        if (CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, nullptr, &information_)) {
            shell_.take(information_);
            wait_list_.resize(1);
            wait_list_.push_back(shell_.process());
        }
        PowerPolicyNotify(PPN_UNATTENDEDMODE, TRUE);
    }

    PROCESS_INFORMATION information_{};
    StartedShell shell_;
    std::vector<HANDLE> wait_list_;
    bool locked_ = false;
};

} // namespace

int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line_text, int) {
    get_log() << tick_count() << u"WinMain 0\n";
    const std::u16string command_line = command_line_text ? command_line_text : u"";
    if (command_line == u"kill") {
        send_to_daemon(MESSAGE_EXIT);
        return 0;
    }
    PowerReadQueue reader(lock_queue_name);
    // Taken over as soon as this process holds the read end, before anybody can know of it.
    std::optional<TerminationSignals> signals;
    for (int attempt = 1;; ++attempt) {
        StartTurn turn;
        if (!turn.opened()) {
            get_log() << u"Lullwatch start: no start turn\n";
            return 1;
        }
        if (!turn.taken()) {
            get_log() << u"Lullwatch start: no start turn in time, given up\n";
            return 0;
        }
        const Finding finding = tell_running_daemon();
        if (finding == Finding::told) {
            // A daemon runs already; it has been told to open the shell.
            return 0;
        }
        if (finding == Finding::nobody) {
            get_log() << u"PowerReadQueue run\n";
            if (!reader.create()) {
                get_log() << u"PowerReadQueue create complite\n";
                send_to_daemon(MESSAGE_RUN);
                get_log() << u"PowerReadQueue create complite done\n";
                return 0;
            }
            signals.emplace();
            break; // this process is the daemon; the next start finds its read end
        }
        // The daemon runs but is behind (it waits on a shell that does not answer): its turn
        // may come, but this start never becomes a second reader.
        if (attempt == busy_tries) {
            get_log() << u"MESSAGE_RUN not taken: the daemon is busy, given up\n";
            return 0;
        }
    }
    get_log() << tick_count() << u"WinMain 1\n";
    Daemon daemon(reader);
    daemon.run(reader);
    return 0;
}
