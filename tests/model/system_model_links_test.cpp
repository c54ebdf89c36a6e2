// Shortcuts as the model reads them: their targets and command texts, the scan of the Start menu
// into the links map, and the icons made for them.
#include "model/system_model.h"

#include "ce/gdi/icon.h"
#include "ce/kernel/module.h"
#include "ce/locale/utf8.h"
#include "platform/registry.h"
#include "tests/support/device_log.h"
#include "tests/support/host_file.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The "device" folder beside the binary folder, since parent_path drops the last part of
// HP_BIN_DIR. The tests only copy out of it into their scratch device.
const fs::path built_device = fs::path(HP_BIN_DIR).parent_path() / "device";

// Ends in a backslash so that a redirection's name, colon included, can be appended to give its
// key.
constexpr const char* redirections = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\";

// A shortcut file in the device's form: a count, '#', the command; 8-bit unless `utf16`.
std::string shortcut_bytes(const std::u16string& command, bool utf16 = false) {
    // The count is that of the command's UTF-16 units and leaves out the digits and the '#':
    // "Calc.exe" gives "8#Calc.exe", an empty command "0#".
    const std::u16string text = ce::from_utf8(std::to_string(command.size())) + u"#" + command;
    // The UTF-16 form starts with the little-endian byte order mark, and each unit follows low
    // byte first. In the 8-bit form the high byte is dropped, so commands with characters above
    // U+00FF need `utf16`.
    std::string bytes = utf16 ? "\xFF\xFE" : "";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        if (utf16) {
            bytes += static_cast<char>(unit >> 8);
        }
    }
    return bytes;
}

// Stores the command as the value named "1" under the redirection's own key. A failed ASSERT_TRUE
// leaves only this helper; the calling test runs on, marked as failed.
void set_redirection(const std::string& name, const std::u16string& value) {
    ASSERT_TRUE(reg_set_string(redirections + name, u"1", value)) << name;
}

// Each test gets a scratch device of its own. The models are locals of the test bodies, so they
// are gone before the device is.
class SystemModelLinksTest : public testing::Test {
protected:
    // Writes a file under "\Windows\Start Menu" (the host folders made as needed).
    void put_start_menu_file(const std::string& relative, const std::string& bytes) {
        const fs::path file = device.host("Windows/Start Menu/" + relative);
        fs::create_directories(file.parent_path());
        test::put_file(file, bytes);
    }
    // Gives every existing file the shell's default icon.
    void install_default_icon() {
        // Copied recursively, so ceshell.dll may be a folder on the host. A test that skips this
        // call runs without the default icon, which the rescan test depends on.
        fs::copy(built_device / "Windows/ceshell.dll", device.host("Windows/ceshell.dll"),
                 fs::copy_options::recursive);
    }

    test::ScratchDevice device;
};

TEST_F(SystemModelLinksTest, ReadsTargetsAndCommandTextsOfShortcuts) {
    set_redirection(":MSPOUTLOOK", u"poutlook.exe Calendar");
    set_redirection(":MSTMAIL", u"\\Windows\\TMail.exe -service \"SMS\"");
    // The target follows the whole chain, CHAIN1 to CHAIN2 to Chained.exe, while the command text
    // takes one step only and gives "first", the rest of CHAIN1's own value.
    set_redirection(":CHAIN1", u":CHAIN2 first");
    set_redirection(":CHAIN2", u"\"\\Program Files\\Chained.exe\" x");
    set_redirection(":LOOPA", u":LOOPB");
    set_redirection(":LOOPB", u":LOOPA");
    // Eight redirections in a row still lead somewhere; a ninth is one too many.
    set_redirection(":R0", u":R1");
    // Gives R1 to R2 and so on up to R7 to R8. Starting at R1, the lookups R1 to R8 are eight and
    // reach deep.exe; starting at R0 there are nine, and the target comes out empty.
    for (int i = 1; i < 8; ++i) {
        set_redirection(":R" + std::to_string(i), u":R" + ce::from_utf8(std::to_string(i + 1)));
    }
    set_redirection(":R8", u"deep.exe");

    struct Case {
        const char* what;
        std::string bytes;
        std::u16string target; // read_link_target
        std::u16string text;   // read_link
    };
    // Targets are lower-cased, also beyond ASCII, and a name without a leading backslash is put
    // under "\windows\". A quote without its partner is not stripped, so that command counts as a
    // bare name and keeps its arguments. Command texts keep their case unless they come from a
    // redirection's value; an absolute value is then given whole, a bare one from its first
    // argument on.
    const std::vector<Case> cases = {
        {"absolute path with arguments", shortcut_bytes(u"\\Windows\\TMail.exe -service \"SMS\""),
         u"\\windows\\tmail.exe", u"\\Windows\\TMail.exe"},
        {"quoted path with blanks", shortcut_bytes(u"\"\\Program Files\\Big App\\Run.exe\" -x"),
         u"\\program files\\big app\\run.exe", u"\\Program Files\\Big App\\Run.exe"},
        {"lone leading quote", shortcut_bytes(u"\"\\Windows\\Run.exe -x"),
         u"\\windows\\\"\\windows\\run.exe -x", u"\"\\Windows\\Run.exe -x"},
        {"bare name", shortcut_bytes(u"Calc.exe"), u"\\windows\\calc.exe", u"Calc.exe"},
        {"cut at a tab", shortcut_bytes(u"\\Windows\\Pad.exe\targ"), u"\\windows\\pad.exe",
         u"\\Windows\\Pad.exe"},
        {"cut at a line break", shortcut_bytes(u"\\Windows\\Pad.exe\r\n"), u"\\windows\\pad.exe",
         u"\\Windows\\Pad.exe"},
        {"leading blank", shortcut_bytes(u" \\Windows\\Pad.exe"), u"", u""},
        {"no hash", "\\Windows\\Pad.exe", u"", u""},
        {"empty command", shortcut_bytes(u""), u"", u""},
        {"UTF-16", shortcut_bytes(u"\\Windows\\\u00DCber.exe", true), u"\\windows\\\u00FCber.exe",
         u"\\Windows\\\u00DCber.exe"},
        {"redirection to a bare name and an argument", shortcut_bytes(u":MSPOUTLOOK?view arg"),
         u"\\windows\\poutlook.exe", u"calendar"},
        {"redirection to an absolute path", shortcut_bytes(u":MSTMAIL"), u"\\windows\\tmail.exe",
         u"\\windows\\tmail.exe -service \"sms\""},
        {"redirection to a redirection", shortcut_bytes(u":CHAIN1"),
         u"\\program files\\chained.exe", u"first"},
        {"redirection without a value", shortcut_bytes(u":MISSING"), u"", u""},
        {"loop of redirections", shortcut_bytes(u":LOOPA"), u"", u":loopb"},
        {"eight redirections", shortcut_bytes(u":R1"), u"\\windows\\deep.exe", u":r2"},
        {"nine redirections", shortcut_bytes(u":R0"), u"", u":r1"},
    };

    SystemModel model(GetModuleHandleW(nullptr));
    for (const auto& c : cases) {
        // All cases share one path and one model. That works because both functions read the file
        // at each call; link_target would go on answering with the first case.
        test::put_file(device.host("Temp/case.lnk"), c.bytes);
        // The old text shows that the output is overwritten even when the result is empty.
        std::u16string out = u"stale";
        EXPECT_EQ(model.read_link_target(out, u"\\Temp\\case.lnk"), c.target) << c.what;
        EXPECT_EQ(out, c.target) << c.what;
        out = u"stale";
        EXPECT_EQ(model.read_link(out, u"\\Temp\\case.lnk"), c.text) << c.what;
        EXPECT_EQ(out, c.text) << c.what;
    }
    std::u16string out = u"stale";
    EXPECT_EQ(model.read_link_target(out, u"\\Temp\\missing.lnk"), u"");
    EXPECT_EQ(model.read_link(out, u"\\Temp\\missing.lnk"), u"");
    EXPECT_EQ(out, u"");
}

TEST_F(SystemModelLinksTest, ReadsEachShortcutsTargetOnceInTheLifeOfTheModel) {
    test::put_file(device.host("Temp/a.lnk"), shortcut_bytes(u"\\Windows\\First.exe"));
    SystemModel model(GetModuleHandleW(nullptr));
    std::u16string out;
    EXPECT_EQ(model.link_target(out, u"\\Temp\\a.lnk"), u"\\windows\\first.exe");
    // The file changes under a path the model has already read: link_target still gives the first
    // target, and only read_link_target sees the new one.
    test::put_file(device.host("Temp/a.lnk"), shortcut_bytes(u"\\Windows\\Second.exe"));
    EXPECT_EQ(model.link_target(out, u"\\Temp\\a.lnk"), u"\\windows\\first.exe");
    EXPECT_EQ(out, u"\\windows\\first.exe");
    EXPECT_EQ(model.read_link_target(out, u"\\Temp\\a.lnk"), u"\\windows\\second.exe");
}

// The fields of a links-map entry that a scan sets, as one comparable row.
using LinkRow =
    std::tuple<std::u16string, std::u16string, std::u16string, std::u16string, std::u16string>;

// Rows keep the order of the links map, which is by key: the "Applet" keys come before the paths
// because 'A' sorts before the backslash. Expected lists must be written in that order.
std::vector<LinkRow> rows_of(const SystemModel& model) {
    std::vector<LinkRow> rows;
    for (const auto& [key, info] : model.links()) {
        rows.emplace_back(key, info.type, info.name, info.link_path, info.target);
    }
    return rows;
}

// Keeps the log's order, so the result also shows the order of the scan. Blanks at a line's end
// survive, which matters for a shortcut without a target.
std::vector<std::string> exe_lines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("exe ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_F(SystemModelLinksTest, ScansTheStartMenuIntoShortcutsAndBuiltInApplets) {
    // The scan is checked through the log as well, so logging is switched on before the model is
    // made.
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    install_default_icon();
    // Makes Pictures.lnk a camera shortcut through its resolved target; nothing in the file's name
    // or its own command says so.
    set_redirection(":MSCAMERA", u"camera.exe -still");
    put_start_menu_file("Camera.lnk", shortcut_bytes(u"\\Windows\\Camera.exe"));
    put_start_menu_file("Programs/Broken.lnk", "no command here");
    put_start_menu_file("Programs/icon.lnk", shortcut_bytes(u"\\Windows\\Hidden.exe"));
    put_start_menu_file("Programs/Internet Explorer.lnk",
                        shortcut_bytes(u"\"\\Windows\\iexplore.exe\" http://example.test/"));
    put_start_menu_file("Programs/Notes.lnk", shortcut_bytes(u"\\Windows\\Notes.exe -new"));
    put_start_menu_file("Programs/Phone.lnk", shortcut_bytes(u"cprog.exe"));
    put_start_menu_file("Programs/Pictures.lnk", shortcut_bytes(u":MSCAMERA"));
    // The content is a valid shortcut, so it is the file name that keeps this one out of the map.
    put_start_menu_file("Programs/readme.txt", shortcut_bytes(u"\\Windows\\Readme.exe"));
    put_start_menu_file("Programs/Games/ICON.lnk", shortcut_bytes(u"Icon.exe"));
    // File name and command are spelled differently on purpose of the check: the entry's name
    // comes from the file, its target from the command.
    put_start_menu_file("Programs/Games/Solitaire.lnk", shortcut_bytes(u"solitare.exe"));

    const std::u16string menu = u"\\Windows\\Start Menu\\";
    const std::u16string programs = menu + u"Programs\\";
    const std::u16string games = programs + u"Games\\";
    SystemModel model(GetModuleHandleW(nullptr));
    model.load_links();

    // Camera, browser and phone shortcuts are not kept under their paths; of two shortcuts to the
    // camera the later one wins; "icon" is skipped, "ICON" is not.
    const std::vector<LinkRow> expected = {
        {u"AppletCamera", u"camera", u"Camera", programs + u"Pictures.lnk",
         u"\\windows\\camera.exe"},
        {u"AppletEmail", u"email", u"Email", u"", u""},
        {u"AppletIE", u"ie", u"IE", programs + u"Internet Explorer.lnk",
         u"\\windows\\iexplore.exe"},
        {u"AppletPhone", u"phone", u"Phone", u"", u""},
        {u"AppletSms", u"sms", u"Sms", u"", u""},
        {programs + u"Broken.lnk", u"link", u"Broken", programs + u"Broken.lnk", u""},
        {games + u"ICON.lnk", u"link", u"ICON", games + u"ICON.lnk", u"\\windows\\icon.exe"},
        {games + u"Solitaire.lnk", u"link", u"Solitaire", games + u"Solitaire.lnk",
         u"\\windows\\solitare.exe"},
        {programs + u"Notes.lnk", u"link", u"Notes", programs + u"Notes.lnk",
         u"\\windows\\notes.exe"},
    };
    EXPECT_EQ(rows_of(model), expected);

    // The log carries the file name of the running program, which is taken from its first
    // argument.
    const std::string log =
        test::log_text(device, fs::path(testing::internal::GetArgvs()[0]).filename().string());
    // A folder's own shortcuts are read before those of its subfolders: Games comes last although
    // it sorts before Notes. Camera.lnk is therefore read before Pictures.lnk, which takes over
    // the camera entry. Broken.lnk has no target, so its line ends in a blank.
    const std::vector<std::string> lines = {
        "exe \\Windows\\Start Menu\\Camera.lnk \\windows\\camera.exe",
        "exe \\Windows\\Start Menu\\Programs\\Broken.lnk ",
        "exe \\Windows\\Start Menu\\Programs\\Internet Explorer.lnk \\windows\\iexplore.exe",
        "exe \\Windows\\Start Menu\\Programs\\Notes.lnk \\windows\\notes.exe",
        "exe \\Windows\\Start Menu\\Programs\\Phone.lnk \\windows\\cprog.exe",
        "exe \\Windows\\Start Menu\\Programs\\Pictures.lnk \\windows\\camera.exe",
        "exe \\Windows\\Start Menu\\Programs\\Games\\ICON.lnk \\windows\\icon.exe",
        "exe \\Windows\\Start Menu\\Programs\\Games\\Solitaire.lnk \\windows\\solitare.exe",
    };
    EXPECT_EQ(exe_lines(log), lines) << log;

    // Every shortcut read got the icon of its file, the skipped one none.
    EXPECT_EQ(model.icon_cache().size(), lines.size());
    EXPECT_NE(model.cached_icon(programs + u"Notes.lnk"), nullptr);
    // Icons are kept under the path of each shortcut, so Camera.lnk has one although the links map
    // names only Pictures.lnk for the camera.
    EXPECT_NE(model.cached_icon(menu + u"Camera.lnk"), nullptr);
    EXPECT_FALSE(model.icon_cache().contains(programs + u"icon.lnk"));

    // A later scan adds what appeared; what went stays.
    fs::remove(device.host("Windows/Start Menu/Programs/Notes.lnk"));
    put_start_menu_file("Programs/Tasks.lnk", shortcut_bytes(u"\\Windows\\Tasks.exe"));
    model.load_links();
    // Notes.lnk stays in the expected rows although its file is gone.
    auto grown = expected;
    grown.push_back({programs + u"Tasks.lnk", u"link", u"Tasks", programs + u"Tasks.lnk",
                     u"\\windows\\tasks.exe"});
    // The key is a row's first field, so sorting the rows restores the map's order.
    std::sort(grown.begin(), grown.end());
    EXPECT_EQ(rows_of(model), grown);
    // Eight icons from the first scan and one for Tasks.lnk. The shortcuts read again add no
    // second entry, and the one for Notes.lnk stays.
    EXPECT_EQ(model.icon_cache().size(), lines.size() + 1);
}

TEST_F(SystemModelLinksTest, RescansDoNotGrowTheCacheWhenShortcutsHaveNoIcon) {
    // Without the shell's default icon no shortcut gets one; the camera, browser and phone
    // shortcuts are read again at every scan.
    put_start_menu_file("Camera.lnk", shortcut_bytes(u"\\Windows\\Camera.exe"));
    put_start_menu_file("Browser.lnk", shortcut_bytes(u"iexplore.exe"));
    put_start_menu_file("Phone.lnk", shortcut_bytes(u"cprog.exe"));
    put_start_menu_file("Notes.lnk", shortcut_bytes(u"notes.exe"));
    SystemModel model(GetModuleHandleW(nullptr));
    model.load_links();
    // One entry for each of the four shortcuts, even though none has an icon: the failure itself
    // is stored.
    ASSERT_EQ(model.icon_cache().size(), 4u);
    // Both checks are needed: this one shows that an entry exists, the next that its icon is null.
    EXPECT_TRUE(model.icon_cache().contains(u"\\Windows\\Start Menu\\Camera.lnk"));
    EXPECT_EQ(model.cached_icon(u"\\Windows\\Start Menu\\Camera.lnk"), nullptr);
    model.load_links();
    model.load_links();
    EXPECT_EQ(model.icon_cache().size(), 4u);
}

TEST_F(SystemModelLinksTest, AnEmptyStartMenuStillGivesTheBuiltInApplets) {
    // The folder itself goes, so the scan has no start folder at all.
    fs::remove_all(device.host("Windows/Start Menu"));
    SystemModel model(GetModuleHandleW(nullptr));
    model.load_links();
    // The camera and browser entries appear only once a shortcut leads to them; email, phone and
    // sms are there without one.
    const std::vector<LinkRow> expected = {
        {u"AppletEmail", u"email", u"Email", u"", u""},
        {u"AppletPhone", u"phone", u"Phone", u"", u""},
        {u"AppletSms", u"sms", u"Sms", u"", u""},
    };
    EXPECT_EQ(rows_of(model), expected);
    EXPECT_EQ(model.icon_cache().size(), 0u);
}

TEST_F(SystemModelLinksTest, FileIconsComeFromTheShellAndFailuresAreStoredAsNone) {
    install_default_icon();
    test::put_file(device.host("Temp/file.txt"), "x");
    // Counted before the model is made, so the check at the end also covers icons that the model
    // might create for itself.
    const std::size_t live_before = ce::icon_counts().live;
    SystemModel model(GetModuleHandleW(nullptr));
    const HICON icon = model.add_file_icon(u"\\Temp\\file.txt");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(model.cached_icon(u"\\Temp\\file.txt"), icon);

    EXPECT_EQ(model.add_file_icon(u"\\Temp\\missing.txt"), nullptr);
    EXPECT_TRUE(model.icon_cache().contains(u"\\Temp\\missing.txt"));
    EXPECT_EQ(model.cached_icon(u"\\Temp\\missing.txt"), nullptr);
    // Only the icon of file.txt was added; the failed lookup left an entry but no live icon.
    EXPECT_EQ(ce::icon_counts().live, live_before + 1);
    // The test destroys the icon as its last step. The cache was given the same handle, so no
    // lookup of file.txt may follow.
    DestroyIcon(icon);
}

} // namespace
