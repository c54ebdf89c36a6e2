#include "model/task_list.h"

#include "ce/gdi/icon.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "platform/registry.h"

#include "tests/support/device_log.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"
#include "tests/support/standin_install.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/sched.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The device root laid out by the build: the stand-in program and the stock icons.
const fs::path built_windows = fs::path(HP_BIN_DIR).parent_path() / "device" / "Windows";

// A stand-in started under a pid of the test's choosing (clone3 with set_tid), to be the process
// that reuses the pid of one that ended. Not started when the machine forbids choosing the pid.
class PidReuser {
public:
    PidReuser(pid_t pid, const fs::path& program, std::vector<std::string> args) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        std::string path = program.string();
        args.insert(args.begin(), path);
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        clone_args clone{};
        clone.exit_signal = SIGCHLD;
        clone.set_tid = reinterpret_cast<std::uintptr_t>(&pid);
        clone.set_tid_size = 1;
        const long child = ::syscall(SYS_clone3, &clone, sizeof clone);
        if (child == 0) {
            // Only async-signal-safe calls between here and exec.
            ::dup2(fds[1], STDOUT_FILENO);
            ::execve(path.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        ::close(fds[1]);
        output_ = fds[0];
        if (child > 0) {
            pid_ = static_cast<pid_t>(child);
        }
    }

    ~PidReuser() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
    }

    PidReuser(const PidReuser&) = delete;
    PidReuser& operator=(const PidReuser&) = delete;

    bool started() const { return pid_ > 0; }

    std::optional<std::string> read_line(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{output_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char buffer[256];
            const ssize_t got = ::read(output_, buffer, sizeof buffer);
            if (got <= 0) {
                return std::nullopt;
            }
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
};

// A scratch device with the stand-in program (and, unless told otherwise, the stock icon
// libraries and the stand-in's own icon) in its Windows folder, and stand-ins started from there.
class TaskListTest : public ::testing::Test {
protected:
    void SetUp() override { lay_out(true); }

    void lay_out(bool with_icons) {
        const auto windows = device.host("Windows");
        if (with_icons) {
            test::install_standin(built_windows, windows);
        } else {
            fs::copy_file(built_windows / "standin.exe", windows / "standin.exe",
                          fs::copy_options::overwrite_existing);
        }
    }

    // Starts a stand-in and waits until its window exists.
    test::SpawnedProcess& start(const std::string& window_class, const std::string& title,
                                const std::vector<std::string>& options = {}) {
        return test::start_standin(programs, device.host("Windows"), window_class, title, options);
    }

    static std::vector<std::u16string> titles(const TaskList& list) {
        std::vector<std::u16string> result;
        for (std::size_t i = 0; i < list.count(); ++i) {
            result.push_back(list[i].title);
        }
        return result;
    }

    // The index of the task with that title, or -1.
    static int find(const TaskList& list, const std::u16string& title) {
        for (std::size_t i = 0; i < list.count(); ++i) {
            if (list[i].title == title) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    test::ScratchDevice device;
    std::vector<std::unique_ptr<test::SpawnedProcess>> programs;
};

TEST_F(TaskListTest, ListsVisibleTitledWindowsOfOtherClassesSortedByTitle) {
    auto& beta = start("Notes", "beta Notes");
    auto& alpha = start("Notes", "Alpha");
    start("Calendar", "Calendar");
    start("Dialog", "A dialog");
    start("TessaroClass_Hearthpane", "Hearthpane");
    start("Hearthpane", "Hearthpane");
    start("Explore", "Files");
    start("MS_SIPBUTTON", "Input");
    start("Empty", "");
    start("Hidden", "Hidden", {"--hidden"});

    const auto icons_before = ce::icon_counts();
    {
        TaskList list;
        list.load();
        list.sort_by_title();
        EXPECT_EQ(titles(list),
                  (std::vector<std::u16string>{u"Alpha", u"beta Notes", u"Calendar"}));
        ASSERT_EQ(list.count(), 3u);

        const auto& first = list[0];
        EXPECT_EQ(first.window_class, u"Notes");
        EXPECT_EQ(first.process_id, static_cast<DWORD>(alpha.pid()));
        EXPECT_EQ(list[1].process_id, static_cast<DWORD>(beta.pid()));
        EXPECT_EQ(first.module_path, u"\\Windows\\standin.exe");
        EXPECT_TRUE(first.closable);
        EXPECT_TRUE(IsWindow(first.window));

        // Both windows of the class show the one icon kept for it: the program's own.
        ASSERT_NE(first.icon, nullptr);
        EXPECT_EQ(list[1].icon, first.icon);
        auto own = ce::icon_image(first.icon);
        ASSERT_TRUE(own);
        EXPECT_EQ(own->width, ce::system_icon_size());
        // The calendar shows its stock icon, not the program's.
        ASSERT_NE(list[2].icon, nullptr);
        EXPECT_NE(list[2].icon, first.icon);
        EXPECT_EQ(list[2].icon, list.class_icon(u"Calendar", nullptr));

        // Three stock icons and the one kept for "Notes"; the copies were destroyed at once.
        EXPECT_EQ(ce::icon_counts().live, icons_before.live + 4);
        // A second load keeps the class icons and makes no new ones.
        list.load();
        EXPECT_EQ(list.count(), 3u);
        EXPECT_EQ(ce::icon_counts().live, icons_before.live + 4);
        list.sort_by_title();
        EXPECT_EQ(list[0].icon, first.icon);
    }
    EXPECT_EQ(ce::icon_counts().live, icons_before.live);
    EXPECT_EQ(ce::icon_counts().bad_destroys, icons_before.bad_destroys);
}

TEST_F(TaskListTest, SortingKeepsTheOrderOfTitlesThatDifferInCaseOnly) {
    start("Notes", "note");
    start("Notes", "apple");
    start("Notes", "Note");
    TaskList list;
    list.load();
    ASSERT_EQ(list.count(), 3u);
    const int upper = find(list, u"Note");
    const int lower = find(list, u"note");
    list.sort_by_title();
    EXPECT_EQ(list[0].title, u"apple");
    // Whichever came first in the listing stays first.
    EXPECT_EQ(list[1].title, upper < lower ? u"Note" : u"note");
    EXPECT_EQ(list[2].title, upper < lower ? u"note" : u"Note");
}

TEST_F(TaskListTest, CloseEndsAStandInThroughWmClose) {
    auto& program = start("Notes", "Memo");
    TaskList list;
    list.load();
    ASSERT_EQ(list.count(), 1u);
    EXPECT_TRUE(list.close_task(0));
    EXPECT_EQ(program.read_line(20s), "close");
    EXPECT_EQ(program.wait(20s), 0) << "the stand-in ended by itself";
}

TEST_F(TaskListTest, KillEndsAStandInThatIgnoresClose) {
    auto& program = start("Notes", "Stubborn", {"--ignore-close"});
    TaskList list;
    list.load();
    ASSERT_EQ(list.count(), 1u);
    // The message is posted, so the close is reported done; the program stays.
    EXPECT_TRUE(list.close_task(0));
    EXPECT_EQ(program.read_line(20s), "close");
    EXPECT_EQ(program.read_line(300ms), std::nullopt) << "still running, no more output";
    EXPECT_TRUE(list.kill_task(0));
    EXPECT_EQ(program.wait(20s), -1) << "ended by a signal";
    EXPECT_FALSE(list.kill_task(0)) << "an ended process is not ended again";
}

TEST_F(TaskListTest, CloseAndKillNeverReachAProcessThatReusedTheListedPid) {
    auto& listed = start("Notes", "Listed", {"--ignore-close"});
    TaskList list;
    list.load();
    ASSERT_EQ(list.count(), 1u);
    const pid_t pid = listed.pid();
    listed.kill(); // ended and reaped: its pid is free
    PidReuser next(pid, device.host("Windows/standin.exe"),
                   {"--class", "Notes", "--title", "Next", "--ignore-close"});
    if (!next.started()) {
        GTEST_SKIP() << "this machine does not let a test choose a new process's pid";
    }
    ASSERT_EQ(next.read_line(20s), "ready");

    EXPECT_FALSE(list.kill_task(0));
    EXPECT_FALSE(list.close_task(0));
    EXPECT_EQ(next.read_line(300ms), std::nullopt) << "no WM_CLOSE reached the new program";
    TaskList fresh;
    fresh.load();
    ASSERT_EQ(titles(fresh), std::vector<std::u16string>{u"Next"}) << "the new program runs on";
    EXPECT_EQ(fresh[0].process_id, static_cast<DWORD>(pid));
}

TEST_F(TaskListTest, TheFirstDesktopIsDroppedAndTheSecondCannotBeClosed) {
    auto& listed = start("DesktopExplorerWindow", "Desktop one");
    start("DesktopExplorerWindow", "Desktop two");
    TaskList list;
    list.load();
    ASSERT_EQ(list.count(), 1u);
    // The window system lists the newest first: the first desktop listed is "Desktop two".
    EXPECT_EQ(list[0].title, u"Desktop one");
    EXPECT_FALSE(list[0].closable);
    const HWND window = list[0].window;
    EXPECT_FALSE(list.close_task(0));
    EXPECT_FALSE(list.kill_task(0));
    // A close would have been reported by now; one posted by the test is, and ends the desktop.
    EXPECT_EQ(listed.read_line(2s), std::nullopt) << "the listed desktop was asked to close";
    ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(listed.read_line(20s), "close");
    EXPECT_EQ(listed.wait(20s), 0);
}

TEST_F(TaskListTest, IndicesOutOfRangeDoNothing) {
    start("Notes", "Back");
    start("Notes", "Front");
    TaskList list;
    list.load();
    list.sort_by_title();
    ASSERT_EQ(list.count(), 2u);
    for (int index : {-1, 2, 100}) {
        EXPECT_FALSE(list.activate_task(index)) << index;
        EXPECT_FALSE(list.close_task(index)) << index;
        EXPECT_FALSE(list.kill_task(index)) << index;
    }
    ASSERT_EQ(list[0].title, u"Back");
    EXPECT_TRUE(list.activate_task(0));
    EXPECT_EQ(GetForegroundWindow(), list[0].window);
}

TEST_F(TaskListTest, ClassIconsAreKeptPerClassAndDestroyedOnceEach) {
    const auto before = ce::icon_counts();
    auto image = std::make_shared<ce::IconImage>();
    {
        TaskList list;
        const HICON shared = ce::create_icon(image);
        const HICON other = ce::create_icon(image);
        EXPECT_EQ(list.class_icon(u"A", shared), shared);
        EXPECT_EQ(list.class_icon(u"A", other), shared) << "the first icon stays";
        EXPECT_EQ(list.class_icon(u"B", shared), shared);
        EXPECT_EQ(list.class_icon(u"A", shared), shared);
        EXPECT_TRUE(DestroyIcon(other));
    }
    EXPECT_EQ(ce::icon_counts().live, before.live);
    EXPECT_EQ(ce::icon_counts().bad_destroys, before.bad_destroys)
        << "a handle held by two classes is destroyed once";
}

// Writes the log lines of the icon loading; the switch is the registry value "Log".
TEST_F(TaskListTest, LoadingLogsEveryTasksIcon) {
    start("Notes", "Memo");
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    HICON icon = nullptr;
    {
        TaskList list;
        list.load();
        ASSERT_EQ(list.count(), 1u);
        icon = list[0].icon;
        ASSERT_NE(icon, nullptr);
        // The log keeps its file only while it is switched on.
        const std::string text = test::log_text(device, "model_tests");
        const std::string number = std::to_string(reinterpret_cast<std::uintptr_t>(icon));
        EXPECT_NE(
            text.find("load_icons\nicon = 0\npath=\\Windows\\standin.exe Notes Memo   icon = '" +
                      number + "'  icon_index='100\nend\n"),
            std::string::npos)
            << text;
    }
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 0));
}

class TaskListWithoutIcons : public TaskListTest {
protected:
    void SetUp() override { lay_out(false); }
};

TEST_F(TaskListWithoutIcons, MissingLibrariesLeaveTheIconsNull) {
    start("Calendar", "Calendar");
    start("Notes", "Memo");
    const auto before = ce::icon_counts();
    {
        TaskList list;
        list.load();
        list.sort_by_title();
        ASSERT_EQ(titles(list), (std::vector<std::u16string>{u"Calendar", u"Memo"}));
        EXPECT_EQ(list[0].icon, nullptr) << "the stock icon is missing and stays the class's";
        EXPECT_EQ(list[1].icon, nullptr) << "no icon of the program, no default icon";
        EXPECT_EQ(list[1].module_path, u"\\Windows\\standin.exe");
    }
    EXPECT_EQ(ce::icon_counts().live, before.live);
}

} // namespace
