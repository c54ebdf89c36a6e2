// The shell's start words and the words handed to a running shell, with the real program:
// what it shows at start, what a later start hands over and how the running shell obeys, and the
// starts it refuses.
#include "ce/display/frame_file.h"
#include "tests/shell/shell_device.h"
#include "tests/support/host_file.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace shell_test;

class ShellStart : public ShellDevice {
protected:
    // Reads the program's output to its end.
    static std::string all_output(test::SpawnedProcess& process) {
        std::string text;
        while (auto line = process.read_line(20s)) {
            text += *line + "\n";
        }
        return text;
    }

    // Asks the running shell to close, as the window's close button does; its exit code.
    static int close_shell(test::SpawnedProcess& shell, HWND window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return shell.wait(20s);
    }

    // The log between the n-th hand-over line (0 first) and the next one.
    static std::string reaction(const std::string& text, std::size_t n) {
        const std::string marker = "on_other_instance_started1:";
        std::size_t at = text.find(marker);
        for (std::size_t i = 0; i < n && at != std::string::npos; ++i) {
            at = text.find(marker, at + 1);
        }
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t next = text.find(marker, at + 1);
        return text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    }
};

// The distinct pixel values of the frame the process presented last, below the frame-time line
// that the frames carry at their top while the log is on.
std::set<std::uint16_t> frame_colours(pid_t pid) {
    constexpr int overlay_rows = 24;
    std::set<std::uint16_t> colours;
    if (auto frame = ce::read_published_frame(pid); frame && frame->height > overlay_rows) {
        colours.insert(frame->pixels.begin() + overlay_rows * frame->width, frame->pixels.end());
    }
    return colours;
}

TEST_F(ShellStart, EachStartWordShowsTheHomeFormItsWay) {
    struct Case {
        std::string word;
        std::string logged; // what the word makes the shell do
        std::string not_logged;
    };
    for (const Case& c : {Case{"run", "view\nload time ", "lock value="},
                          Case{"lock", "view\nlock value=true\n", "run on"},
                          // The tutorial over a home form that is built but not pushed.
                          Case{"runsplash", "view\n", "lock value="}}) {
        SCOPED_TRACE(c.word);
        test::SpawnedProcess& shell = start_shell(c.word);
        ASSERT_TRUE(wait_for_log("WinMain 4\n")) << log();
        HWND window = shell_window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(process_of(window), static_cast<DWORD>(shell.pid()));
        // The first frame comes once the loop runs: the home form's picture, or the tutorial's.
        ASSERT_TRUE(eventually([&] { return frame_colours(shell.pid()).size() > 1; }));

        const std::string text = log();
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_EQ(text.find(c.not_logged), std::string::npos) << text;
        // The close request is accepted: the program tears down and ends.
        EXPECT_EQ(close_shell(shell, window), 0);
        EXPECT_NE(log().find("Application::~Application()\n"), std::string::npos);
        EXPECT_TRUE(windows_of_class(shell_class).empty());
    }
}

TEST_F(ShellStart, AnyOtherStartWordIsToldInAMessageBoxAndNothingStaysBehind) {
    for (const std::string word : {"lockup", "lockoff", "", "Run", "run lock", "bogus"}) {
        SCOPED_TRACE("'" + word + "'");
        test::SpawnedProcess& shell = start_shell(word);
        const std::string output = all_output(shell);
        EXPECT_EQ(shell.wait(20s), 0);
        EXPECT_NE(output.find("MessageBox \"Hearthpane\": Please run links\n"), std::string::npos)
            << output;
        const std::string text = log();
        EXPECT_NE(text.find("WinMain 5\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("WinMain 4\n"), std::string::npos) << text;
        EXPECT_TRUE(windows_of_class(shell_class).empty());
        EXPECT_TRUE(windows_of_class(u"Dialog").empty());
    }
    // Nothing it held is left either: the next start becomes the shell.
    start_shell("run");
    ASSERT_TRUE(wait_for_log("WinMain 4\n")) << log();
    EXPECT_NE(shell_window(), nullptr);
}

TEST_F(ShellStart, ARunningShellObeysTheWordsOfLaterStarts) {
    test::SpawnedProcess& shell = start_shell("run");
    ASSERT_TRUE(wait_for_log("WinMain 4\n")) << log();
    HWND window = shell_window();
    ASSERT_NE(window, nullptr);

    struct Step {
        std::string word;
        std::vector<std::string> logged;     // in this order
        std::vector<std::string> not_logged; // anywhere in the reaction
    };
    const std::vector<Step> steps = {
        {"lock", {"view\n", "lock value=true\n", "load time "}, {"run on"}},
        {"lockoff", {"lock value=false\n", "queue create\n"}, {"view\n"}},
        // "run" after "lock" does not lock again.
        {"run", {"run on\n", "run on view\n", "view\n", "load time "}, {"lock value="}},
        {"runsplash", {"view\n"}, {"lock value=", "load time"}},
        // The word of before is forgotten: no lock, and the home form's view logs its time.
        {"run", {"run on\n", "view\n", "load time "}, {"lock value="}},
        {"lockup", {}, {"view\n", "lock value="}},
        {"", {}, {"view\n", "lock value="}},
        {"Lock", {}, {"view\n", "lock value="}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("'" + step.word + "'");
        // The later start hands the word over and ends without a window of its own.
        EXPECT_EQ(start_again(step.word), 0);
        const std::string again = log("HearthpaneAgain.exe");
        EXPECT_NE(again.find("Application::EnumProc window found 2\n"), std::string::npos) << again;
        EXPECT_EQ(again.find("WinMain 2\n"), std::string::npos) << again;
        EXPECT_EQ(windows_of_class(shell_class), std::vector<HWND>{window});

        const std::string marker = "on_other_instance_started1:";
        ASSERT_TRUE(wait_for_log(marker, 2 * i + 1)) << log();
        // A further word ("lockup", which only sends an event) marks the end of this word's
        // reaction; after the last one the shell is given a moment.
        if (i + 1 < steps.size()) {
            EXPECT_EQ(start_again("lockup"), 0);
            ASSERT_TRUE(wait_for_log(marker, 2 * i + 2)) << log();
        } else {
            std::this_thread::sleep_for(300ms);
        }
        const std::string text = reaction(log(), 2 * i);
        EXPECT_EQ(text.rfind(marker + step.word + "\n", 0), 0u) << text;
        std::size_t at = 0;
        for (const std::string& piece : step.logged) {
            at = text.find(piece, at);
            EXPECT_NE(at, std::string::npos) << "'" << piece << "' in order in:\n" << text;
        }
        for (const std::string& piece : step.not_logged) {
            EXPECT_EQ(text.find(piece), std::string::npos) << "'" << piece << "' in:\n" << text;
        }
    }
    EXPECT_EQ(close_shell(shell, window), 0);
}

TEST_F(ShellStart, WithoutLanguageOrSkinTheShellSaysSoAndQuits) {
    ASSERT_TRUE(
        reg_set_string("HKEY_CURRENT_USER\\Software\\TALO\\Hearthpane", u"Language", u"english"));
    const fs::path folder = device.host("Program Files/Hearthpane");
    struct Case {
        std::string missing;
        std::string box;
    };
    for (const Case& c :
         {Case{"skins", "MessageBox \"Hearthpane\": No skins found, please reinstall\n"},
          Case{"english.lng", "MessageBox \"Hearthpane\": No languages, please reinstall\n"
                              "Не найдены языковые файлы, нужна переустановка\n"}}) {
        SCOPED_TRACE(c.missing);
        fs::remove_all(folder / c.missing);
        if (c.missing == "english.lng") {
            fs::remove(folder / "russian.lng");
        }
        test::SpawnedProcess& shell = start_shell("run");
        const std::string output = all_output(shell);
        EXPECT_EQ(shell.wait(20s), 0);
        EXPECT_NE(output.find(c.box), std::string::npos) << output;
        const std::string text = log();
        EXPECT_NE(text.find("WinMain 4\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("view\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Application::~Application()\n"), std::string::npos) << text;
        EXPECT_TRUE(windows_of_class(shell_class).empty());
    }
}

// A skin that lacks a template one of the home form's forms needs (here the task switcher's,
// renamed in the compiled file) cannot build the home form: the user is told as when there is
// no skin, and the shell ends cleanly without touching the layout it could not show.
TEST_F(ShellStart, ASkinThatCannotBuildTheHomeFormIsToldAndTheShellQuits) {
    const fs::path skin = device.host("Program Files/Hearthpane/skins/bin/default.skin");
    const std::string bytes = test::file_contents(skin);
    const std::string broken = test::without_element(bytes, u"FormTask");
    ASSERT_NE(broken, bytes);
    test::put_file(skin, broken);
    const fs::path pages = device.host("Program Files/Hearthpane/pages.db");
    test::put_file(pages, std::string(4, '\0'));

    test::SpawnedProcess& shell = start_shell("run");
    const std::string output = all_output(shell);
    EXPECT_EQ(shell.wait(20s), 0);
    EXPECT_NE(output.find("MessageBox \"Hearthpane\": No skins found, please reinstall\n"),
              std::string::npos)
        << output;
    const std::string text = log();
    EXPECT_NE(text.find("skin refused: no template FormTask\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("view\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Application::~Application()\n"), std::string::npos) << text;
    EXPECT_TRUE(windows_of_class(shell_class).empty());
    EXPECT_EQ(test::file_contents(pages), std::string(4, '\0'));
}

} // namespace
