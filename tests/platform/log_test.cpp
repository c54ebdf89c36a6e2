/*
 * Drives the log through get_log() with a registry DWORD as its switch, and judges it mostly by
 * the exact bytes found in the file on the host. Writing the registry value changes nothing by
 * itself: the log notices it at the next get_log() call, so the tests set the switch, call
 * get_log() and only then check. Fixture tests start on a fresh scratch device with the log off.
 * The later ones cover paths where no file may be opened, a second process of the same program,
 * and threads that write while the switch flips.
 */
#include "platform/log.h"

#include "ce/device/device_root.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/thread.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";

// The assertion returns only from this helper. The calling test is marked as failed but runs on.
void set_switch(DWORD value) {
    ASSERT_TRUE(reg_set_dword(talo, u"Log", value));
}

// The host file of the log: \Temp\ and the module's file name with ".txt".
std::filesystem::path log_file() {
    return ce::host_path(u"\\Temp\\" + expand_path(u"%app_name%.txt"));
}

// Tells a missing file (nullopt) from an empty one (an empty string).
std::optional<std::string> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a log file holds: the byte-order mark, then the text in UTF-16 little-endian.
std::string log_bytes(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    // The low byte goes first: U+00E9 becomes E9 00, and "x" becomes 78 00.
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Whether this process has the file open.
bool is_open_here(const std::filesystem::path& path) {
    std::error_code error;
    // The links in /proc/self/fd name resolved paths, so the wanted path has to be resolved too
    // before the two can match.
    const auto wanted = std::filesystem::canonical(path, error);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        if (std::filesystem::read_symlink(entry.path(), error) == wanted) {
            return true;
        }
    }
    return false;
}

// A fresh device, and the log made to notice it: the switch is off there, which replaces
// whatever sink an earlier test left.
class Log : public testing::Test {
protected:
    void SetUp() override {
        // device_ is already constructed here, so this call reads the switch from the new device's
        // registry.
        get_log();
        ASSERT_FALSE(is_log_enabled());
    }

    test::ScratchDevice device_;
};

TEST(LogSwitch, OnlyANonZeroDwordTurnsItOn) {
    struct Case {
        const char* name;
        std::optional<DWORD> dword;
        const char16_t* string;
        bool on;
    };
    // 0xFFFFFFFF shows that values other than 1 count as on, and the string case that the text "1"
    // under the same name does not.
    for (const Case& c :
         {Case{"missing", std::nullopt, nullptr, false}, Case{"0", 0u, nullptr, false},
          Case{"1", 1u, nullptr, true}, Case{"0xFFFFFFFF", 0xFFFFFFFFu, nullptr, true},
          Case{"string 1", std::nullopt, u"1", false}}) {
        SCOPED_TRACE(c.name);
        test::ScratchDevice device;
        // Takes the log back to off on the new device. Two "on" cases follow each other, and
        // without this step the second would not be a change from off to on.
        get_log();
        if (c.dword) {
            set_switch(*c.dword);
        }
        if (c.string) {
            ASSERT_TRUE(reg_set_string(talo, u"Log", c.string));
        }
        get_log() << "x\n";
        EXPECT_EQ(is_log_enabled(), c.on);
        EXPECT_EQ(std::filesystem::exists(log_file()), c.on);
    }
}

TEST_F(Log, FileIsMadeAnewAndTakesEveryKindOfValueAsUtf16) {
    const auto file = log_file();
    { std::ofstream(file) << "text of an earlier run"; }

    // The older text must vanish when the log opens the file. If the log appended, that text would
    // stand before the byte-order mark.
    set_switch(1);
    get_log() << "narrow \xE9 " << u"wide " << std::u16string(u"\u00E9t\u00E9 ") << -5 << " " << 2.0
              << " " << true << " " << false << " " << Point{10, 20} << "\n";
    // The file is read back with no flush call, so a finished line is expected to be in it
    // already. The narrow byte E9 arrives as U+00E9, and the double with six decimals.
    EXPECT_TRUE(is_log_enabled());
    EXPECT_EQ(read_bytes(file), log_bytes(u"narrow \u00E9 wide \u00E9t\u00E9 -5 2.000000 true "
                                          u"false 10 20\n"));

    // A file that the log creates is private to the user.
    std::filesystem::remove(file);
    // The switch has to be seen off and then on again, because a log that stays on has no reason
    // to open its file anew.
    set_switch(0);
    get_log();
    set_switch(1);
    get_log();
    struct stat info {};
    // lstat does not follow links, so the mode is that of the entry at the path itself.
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The byte-order mark is written on opening, before any text.
    EXPECT_EQ(read_bytes(file), log_bytes(u""));
}

TEST_F(Log, SwitchingOffClosesTheFileAndOnAgainStartsIt) {
    const auto file = log_file();
    set_switch(1);
    get_log() << "first\n";
    EXPECT_TRUE(is_open_here(file));

    set_switch(0);
    EXPECT_TRUE(is_log_enabled()) << "the switch is read only by get_log";
    // This get_log() call is the one that sees the 0: it closes the file and hands back a sink
    // that drops the line.
    get_log() << "dropped\n";
    EXPECT_FALSE(is_log_enabled());
    EXPECT_FALSE(is_open_here(file));
    EXPECT_EQ(read_bytes(file), log_bytes(u"first\n"));

    set_switch(1);
    get_log() << "second\n";
    EXPECT_TRUE(is_log_enabled());
    // Turning the log on again truncates the file, so "first" is gone.
    EXPECT_EQ(read_bytes(file), log_bytes(u"second\n"));
}

TEST_F(Log, ASinkHeldAcrossASwitchStaysUsableAndWritesNothing) {
    set_switch(1);
    LogStream& held = get_log();
    // Off and on again puts a new sink in place, while held still refers to the first one. That
    // reference must stay valid, and its text must not reach the new file.
    set_switch(0);
    get_log();
    set_switch(1);
    get_log() << "new\n";
    held << "stale\n"; // a writer that took the sink before the switch
    held.flush();
    EXPECT_EQ(read_bytes(log_file()), log_bytes(u"new\n"));
}

TEST_F(Log, LinkAtTheLogPathIsNotFollowed) {
    // The process id keeps test runs at the same time from sharing this file.
    const auto outside =
        device_.root().parent_path() / ("hp-outside-" + std::to_string(::getpid()));
    { std::ofstream(outside) << "not the log's"; }
    std::filesystem::create_symlink(outside, log_file());

    set_switch(1);
    get_log() << "x\n";
    // Flushed first, so that text still in a buffer would show up in the linked file.
    get_log().flush();
    EXPECT_TRUE(is_log_enabled()) << "logging goes on, into nothing";
    EXPECT_EQ(read_bytes(outside), "not the log's");
    EXPECT_TRUE(std::filesystem::is_symlink(log_file()));
    std::filesystem::remove(outside);
}

TEST_F(Log, MissingTempFolderLogsNothingAndFailsNoCaller) {
    std::filesystem::remove_all(device_.host("Temp"));
    set_switch(1);
    get_log() << "x\n";
    get_log().flush();
    // The enabled state follows the switch, not whether a file could be opened.
    EXPECT_TRUE(is_log_enabled());
    EXPECT_FALSE(std::filesystem::exists(device_.host("Temp")));
}

TEST_F(Log, ASecondStartLogsNowhereAndTheRunningOnesLogSurvives) {
    using namespace std::chrono_literals;
    set_switch(1);
    const auto program = test::test_program("log_writer");
    // Each process reports "ready" and is then released by its own .go file. The second one ends
    // first, while the first still has its log, so "running second" shows that the log outlived
    // the other process.
    test::SpawnedProcess running(program, {"running"});
    ASSERT_EQ(running.read_line(60s), "ready");
    test::SpawnedProcess second(program, {"second"});
    ASSERT_EQ(second.read_line(60s), "ready");
    std::ofstream(device_.host("Temp/second.go")).close();
    EXPECT_EQ(second.wait(60s), 0);
    std::ofstream(device_.host("Temp/running.go")).close();
    EXPECT_EQ(running.wait(60s), 0);
    EXPECT_EQ(read_bytes(device_.host("Temp/log_writer.txt")),
              log_bytes(u"running first\nrunning second\n"));
}

TEST_F(Log, ATempFolderLinkedOutsideTheRootLogsNowhere) {
    const auto outside = device_.root().parent_path() / (device_.root().filename().string() + "-t");
    std::filesystem::create_directory(outside);
    // This remove takes only an empty folder. Temp is empty because the log has been off since
    // SetUp.
    std::filesystem::remove(device_.host("Temp"));
    std::filesystem::create_directory_symlink(outside, device_.host("Temp"));
    set_switch(1);
    get_log() << "x\n";
    EXPECT_TRUE(is_log_enabled());
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    std::filesystem::remove_all(outside);
}

// Writes long lines, each composed of many pieces on one sink, until asked to stop.
class LogWriter : public Thread {
public:
    // Counts finished lines. It is atomic because the writer thread changes it and the test thread
    // reads it.
    std::atomic<int> lines{0};

protected:
    void run() override {
        while (!stop_requested()) {
            // The sink is taken once per line and used for all its pieces, so a flip in mid-line
            // leaves the writer on a sink that has been replaced.
            LogStream& log = get_log();
            log << u"line " << lines.load() << u":";
            for (int piece = 0; piece < 50; ++piece) {
                log << " " << piece;
            }
            log << u"\n";
            ++lines;
        }
    }
};

TEST_F(Log, SwitchFlippedWhileOtherThreadsWrite) {
    LogWriter writers[2];
    for (auto& writer : writers) {
        ASSERT_TRUE(writer.start());
    }
    for (int flip = 0; flip < 200; ++flip) {
        // Even flips turn the log on and odd ones off, so the last, 199, leaves it off.
        set_switch(flip % 2 == 0 ? 1 : 0);
        get_log() << "flip " << flip << "\n";
    }
    // Both writers must have ended before the file is compared, or a late line could land in it.
    // The count shows that each of them really wrote.
    for (auto& writer : writers) {
        writer.request_stop();
        writer.join();
        EXPECT_GT(writer.lines.load(), 0);
    }

    set_switch(0);
    get_log();
    set_switch(1);
    get_log() << "end\n";
    EXPECT_EQ(read_bytes(log_file()), log_bytes(u"end\n"));
}

} // namespace
