/*
 * Opens programs, addresses and shortcuts through ShellExecuteEx on a scratch device and checks
 * which program started and with what text. A recorder stands in for the programs and notes its
 * launches. The tests open their cases one at a time and compare the recorded list at the end, so
 * a launch too many shows up as well as a missing one. open() gives no value for a start and the
 * error code for a refusal, which lets one helper serve both kinds of case.
 */
#include "ce/shell/shell_execute.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "platform/registry.h"

#include "tests/support/launch_record.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using test::Launch;

// A scratch device whose handler programs and \Windows\probe.exe are the recording stand-in.
class ShellExecuteTest : public ::testing::Test {
protected:
    ShellExecuteTest() {
        // The last path has spaces in both folder names, which is what the quoted shortcut target
        // needs.
        for (const char* program :
             {"Windows/iexplore.exe", "Windows/tmail.exe", "Windows/cprog.exe", "Windows/probe.exe",
              "Program Files/My App/app.exe"}) {
            test::install_recorder(device, program);
        }
    }

    void write_file(const std::string& relative, const std::string& bytes) {
        // Binary mode keeps the line ends and UTF-16 bytes exactly as given, and the temporary
        // stream closes the file before the next statement.
        std::ofstream(device.host(relative), std::ios::binary) << bytes;
    }

    // Opens the file and waits for the program it started; the error when nothing started.
    std::optional<DWORD> open(const std::u16string& file, const char16_t* parameters = nullptr,
                              const char16_t* verb = u"open") {
        SHELLEXECUTEINFO info{};
        info.cbSize = sizeof(info);
        // Without this flag no process handle comes back, and there would be nothing to wait for.
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = verb;
        info.lpFile = file.c_str();
        info.lpParameters = parameters;
        if (!ShellExecuteEx(&info)) {
            EXPECT_EQ(info.hProcess, nullptr);
            return GetLastError();
        }
        // Waiting here keeps the launches in the order of the calls; two programs running at once
        // could record themselves in either order.
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
        CloseHandle(info.hProcess);
        return std::nullopt;
    }

    std::vector<Launch> launches() const { return test::recorded_launches(device); }

    test::ScratchDevice device;
};

// Numbers, addresses and web pages reach programs as single arguments, never through a shell; only
// http and https open in the browser.
TEST_F(ShellExecuteTest, ProgramsAndAddressesGetTheirTextAsOneArgument) {
    struct Case {
        std::u16string file;
        const char16_t* parameters;
        Launch expected;
    };
    // The parameters must arrive unchanged as a single argument, and null parameters give no
    // argument at all. For an address the argument is the address itself, so the text "ignored"
    // must not turn up. HTTPS in capitals still finds the browser, but is handed on as it was
    // written.
    const Case cases[] = {
        {u"\\Windows\\probe.exe", u"lock", {"probe.exe", "lock"}},
        {u"probe.exe",
         u"a \"b c\" ; rm -rf / `id` $(id) | x",
         {"probe.exe", "a \"b c\" ; rm -rf / `id` $(id) | x"}},
        {u"\\windows\\PROBE.EXE", nullptr, {"probe.exe"}},
        {u"\\Program Files\\My App\\app.exe", u"-x\t\"y\"", {"app.exe", "-x\t\"y\""}},
        {u"http://example.com/a b?q=1&r=2;x",
         u"ignored",
         {"iexplore.exe", "http://example.com/a b?q=1&r=2;x"}},
        {u"HTTPS://example.com/$(reboot)",
         nullptr,
         {"iexplore.exe", "HTTPS://example.com/$(reboot)"}},
        {u"mailto:ann smith@example.com; echo x",
         nullptr,
         {"tmail.exe", "mailto:ann smith@example.com; echo x"}},
        {u"tel:+1 (555) 010-99; ls", nullptr, {"cprog.exe", "tel:+1 (555) 010-99; ls"}},
    };
    std::vector<Launch> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(open(c.file, c.parameters), std::nullopt);
        expected.push_back(c.expected);
    }
    EXPECT_EQ(launches(), expected);
}

TEST_F(ShellExecuteTest, WhatHasNoProgramOrHandlerStartsNothing) {
    write_file("My Documents/notes.txt", "text");
    struct Case {
        std::u16string file;
        const char16_t* verb;
        DWORD error;
    };
    // probe.exe and notes.txt both exist, so their refusals come from the file: scheme, the
    // missing handler and the "edit" verb, not from a missing file.
    const Case cases[] = {
        {u"javascript:alert(1)", u"open", ERROR_NO_ASSOCIATION},
        {u"file:\\Windows\\probe.exe", u"open", ERROR_NO_ASSOCIATION},
        {u"ftp://example.com/", u"open", ERROR_NO_ASSOCIATION},
        {u"sms:123", u"open", ERROR_NO_ASSOCIATION},
        {u"\\My Documents\\notes.txt", u"open", ERROR_NO_ASSOCIATION},
        {u"\\Windows\\missing.exe", u"open", ERROR_FILE_NOT_FOUND},
        {u"\\Windows\\probe.exe", u"edit", ERROR_NOT_SUPPORTED},
        {u"", u"open", ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(open(c.file, nullptr, c.verb), c.error);
    }
    // The error codes alone would not show that nothing ran.
    EXPECT_TRUE(launches().empty());
}

TEST_F(ShellExecuteTest, ShortcutsStartTheirTargetWithTheirArgumentsThenTheParameters) {
    // The number before # does not cut the text: 24 characters follow it here up to the line end,
    // yet "-a  b" is expected whole. The line end is dropped, and the double space between the
    // arguments stays.
    write_file("Windows/Start Menu/Programs/Plain.lnk", "22#\\Windows\\probe.exe -a  b\r\n");
    write_file("Windows/Start Menu/Programs/Quoted.lnk",
               "40#\"\\Program Files\\My App\\app.exe\" -x");
    write_file("Windows/Start Menu/Programs/Bare.lnk", "9#probe.exe");
    // UTF-16 with a name outside 8-bit text: the file is the device's own wide form.
    std::string wide = "\xFF\xFE";
    for (char16_t unit : std::u16string(u"9#probe.exe \u0416")) {
        // Low byte first, as the FF FE mark announces: U+0416 becomes 16 04 here, and the recorder
        // gives it back in UTF-8 as D0 96.
        wide += static_cast<char>(unit & 0xFF);
        wide += static_cast<char>(unit >> 8);
    }
    write_file("Windows/Start Menu/Programs/Wide.lnk", wide);
    write_file("Windows/Start Menu/Programs/Redirected.lnk", "12#:MSPROBE?tab=2 outer");
    // The part between # and ? names the registry key, and its value "1" holds the real command.
    // The query is dropped, and the shortcut's own argument comes after the stored one, giving "-r
    // outer".
    ASSERT_TRUE(reg_set_string("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\:MSPROBE",
                               u"1", u"probe.exe -r"));
    // A link to a link: the inner arguments come first, then the outer ones, giving "-a  b more".
    write_file("Windows/Start Menu/Programs/ToLink.lnk",
               "40#\"\\Windows\\Start Menu\\Programs\\Plain.lnk\" more");

    EXPECT_EQ(open(u"\\Windows\\Start Menu\\Programs\\Plain.lnk", u"p q"), std::nullopt);
    EXPECT_EQ(open(u"\\Windows\\Start Menu\\Programs\\Quoted.lnk"), std::nullopt);
    EXPECT_EQ(open(u"\\Windows\\Start Menu\\Programs\\Bare.lnk"), std::nullopt);
    EXPECT_EQ(open(u"\\Windows\\Start Menu\\Programs\\Wide.lnk"), std::nullopt);
    EXPECT_EQ(open(u"\\Windows\\Start Menu\\Programs\\Redirected.lnk"), std::nullopt);
    EXPECT_EQ(open(u"\\Windows\\Start Menu\\Programs\\ToLink.lnk"), std::nullopt);
    const std::vector<Launch> expected = {
        {"probe.exe", "-a  b p q"}, {"app.exe", "-x"},         {"probe.exe"},
        {"probe.exe", "\xD0\x96"},  {"probe.exe", "-r outer"}, {"probe.exe", "-a  b more"},
    };
    EXPECT_EQ(launches(), expected);
}

TEST_F(ShellExecuteTest, ShortcutsThatLeadNowhereOrInACircleStartNothing) {
    const std::string programs = "Windows/Start Menu/Programs/";
    // A leads to B and B back to A, so following them has to end by itself. Self.lnk does the same
    // through the registry, where :LOOP is stored as a command that starts with :LOOP.
    write_file(programs + "A.lnk", "38#\"\\Windows\\Start Menu\\Programs\\B.lnk\"");
    write_file(programs + "B.lnk", "38#\"\\Windows\\Start Menu\\Programs\\A.lnk\"");
    write_file(programs + "Self.lnk", "6#:LOOP");
    ASSERT_TRUE(reg_set_string("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\:LOOP", u"1",
                               u":LOOP x"));
    write_file(programs + "Unset.lnk", "7#:NOSUCH");
    // The target exists, but its opening quote is not closed. NoHash.lnk below names the same
    // program without the leading number and #.
    write_file(programs + "LoneQuote.lnk", "22#\"\\Windows\\probe.exe -x");
    write_file(programs + "NoHash.lnk", "\\Windows\\probe.exe");
    write_file(programs + "Empty.lnk", "0#");
    for (const char16_t* name :
         {u"A", u"Self", u"Unset", u"LoneQuote", u"NoHash", u"Empty", u"Missing"}) {
        // Copying the units into plain chars is enough because these names are ASCII; the trace
        // tells which shortcut failed. "Missing" is the one name for which no file was written.
        SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
        EXPECT_EQ(open(u"\\Windows\\Start Menu\\Programs\\" + std::u16string(name) + u".lnk"),
                  ERROR_FILE_NOT_FOUND);
    }
    EXPECT_TRUE(launches().empty());
}

} // namespace
