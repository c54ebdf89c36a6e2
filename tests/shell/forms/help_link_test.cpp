// The help link of the language: which texts name a file of the program folder, and the start of
// the file it names (a stand-in records it).
#include "shell/forms/help_link.h"

#include "ce/locale/utf8.h"
#include "skin_ui/skin/language_table.h"
#include "tests/support/launch_record.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

// An accepted link comes back unchanged behind %app_path%/, with its separators and ".." steps
// kept. A ".." is allowed while the path stays inside the folder: help/../guide.htm goes one down
// and one up, but help\..\..\x.exe ends one level above and gives nullopt. Rooted, drive-prefixed,
// variable-led and empty links give nullopt too.
TEST(HelpLinkTest, OnlyFilesOfTheProgramFolderAreNamed) {
    struct Case {
        const char16_t* link;
        std::optional<std::u16string> path;
    };
    for (const Case& c : {
             Case{u"help.htm", u"%app_path%/help.htm"},
             Case{u"help\\guide.htm", u"%app_path%/help\\guide.htm"},
             Case{u"help/../guide.htm", u"%app_path%/help/../guide.htm"},
             Case{u"..\\..\\Windows\\ctlpnl.exe", std::nullopt},
             Case{u"help\\..\\..\\x.exe", std::nullopt},
             Case{u"..", std::nullopt},
             Case{u"\\Windows\\ctlpnl.exe", std::nullopt},
             Case{u"/Windows/ctlpnl.exe", std::nullopt},
             Case{u"C:x.exe", std::nullopt},
             Case{u"%windows%\\ctlpnl.exe", std::nullopt},
             Case{u"", std::nullopt},
         }) {
        SCOPED_TRACE(ce::to_utf8(c.link));
        EXPECT_EQ(help_file_path(c.link), c.path);
    }
}

TEST(HelpLinkTest, TheHelpFileIsStartedAndARefusedLinkStartsNothing) {
    test::ScratchDevice device;
    // Both programs are recorders, and the refused link does resolve to the second: three steps up
    // from help lead to the device's root, then down to Windows/ctlpnl.exe.
    test::install_recorder(device, "Program Files/Hearthpane/help/guide.exe");
    test::install_recorder(device, "Windows/ctlpnl.exe");
    LanguageTable language;
    std::ofstream(device.host("Program Files/Hearthpane/refused.lng"))
        << "Help_link=help\\..\\..\\..\\Windows\\ctlpnl.exe\n";
    ASSERT_TRUE(language.load(u"%app_path%/refused.lng"));
    EXPECT_FALSE(open_help(language));

    std::ofstream(device.host("Program Files/Hearthpane/test.lng"))
        << "Help_link=help\\guide.exe\n";
    ASSERT_TRUE(language.load(u"%app_path%/test.lng"));
    EXPECT_TRUE(open_help(language));
    // The whole list is compared, so a launch recorded for the refused link would show up as an
    // extra entry.
    EXPECT_EQ(test::wait_for_launches(device, 1), (std::vector<test::Launch>{{"guide.exe"}}));
}

} // namespace
