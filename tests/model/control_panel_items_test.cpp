// The model's control-panel items, over the device's own library (cplmain.cpl) in a scratch
// device's Windows folder: the scan and its log, keys loaded on demand, keys that name anything
// but an applet of a Windows-folder library, the power, memory and clock finders, and starting an
// item with the control-panel opener.
#include "model/system_model.h"

#include "ce/gdi/icon.h"
#include "ce/kernel/module.h"
#include "ce/locale/utf8.h"
#include "platform/log.h"
#include "platform/program_start.h"
#include "platform/registry.h"
#include "tests/support/device_log.h"
#include "tests/support/eventually.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";
const fs::path built_windows = fs::path(HP_BUILT_DEVICE_ROOT) / "Windows";

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != text.npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Gives the handle as the decimal number that the log prints after Icon=.
std::string handle_text(HICON icon) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(icon));
}

// The colour at the middle of an icon, as 0xRRGGBB.
std::uint32_t middle_colour(HICON icon) {
    const auto image = ce::icon_image(icon);
    if (!image || image->pixels.empty()) {
        // No colour masked to 24 bits equals this, so a missing icon fails the comparison with any
        // expected colour.
        return 0xFFFFFFFF;
    }
    // Pixels lie row by row: in a 32 x 32 image the middle is 16 * 32 + 16 = 528.
    const std::size_t middle = static_cast<std::size_t>(image->height / 2) * image->width +
                               static_cast<std::size_t>(image->width / 2);
    return image->pixels[middle] & 0xFFFFFF;
}

// The model is built with the members, before the constructor body copies the library and the
// opener into the Windows folder. The items are therefore found at the call that needs them, not
// while the model is made.
class ControlPanelItemsTest : public ::testing::Test {
protected:
    ControlPanelItemsTest() {
        fs::copy_file(built_windows / "cplmain.cpl", device.host("Windows/cplmain.cpl"));
        fs::copy_file(built_windows / "ctlpnl.exe", device.host("Windows/ctlpnl.exe"));
        log_on();
    }

    // Switching the log on again starts its file anew.
    void log_on() {
        // Calling get_log() after each write lets the log notice the new value. Without the first
        // call the change to 0 and back would pass unseen, and the old text would stay.
        EXPECT_TRUE(reg_set_dword(talo, u"Log", 0));
        get_log();
        EXPECT_TRUE(reg_set_dword(talo, u"Log", 1));
        get_log();
    }

    std::string log() { return test::log_text(device, "model_tests"); }

    AppletInfo setting(const std::u16string& key, HICON& icon) {
        AppletInfo out;
        // The tests of refused keys expect an empty name, so setting has to overwrite this one on
        // failure too.
        out.name = u"stale";
        const AppletInfo result = model.setting(out, key, icon);
        EXPECT_EQ(result.cpl_key, out.cpl_key);
        EXPECT_EQ(result.name, out.name);
        return result;
    }

    test::ScratchDevice device;
    SystemModel model{GetModuleHandleW(nullptr)};
};

TEST_F(ControlPanelItemsTest, TheScanListsEveryAppletOfTheWindowsFolderWithItsIcon) {
    // A file that is no library is scanned first and gives nothing.
    std::ofstream(device.host("Windows/broken.cpl")) << "no shared object";
    model.load_settings();

    const auto& settings = model.settings();
    // Applets 0 to 16 of cplmain.cpl make 17, and the AppletProfile entry is the eighteenth.
    EXPECT_EQ(settings.size(), 18u);
    ASSERT_TRUE(settings.contains(u"AppletProfile"));
    EXPECT_EQ(settings.at(u"AppletProfile").type, u"profile");
    EXPECT_EQ(settings.at(u"AppletProfile").name, u"Profile");
    struct Expected {
        const char16_t* key;
        const char16_t* name;
        std::uint32_t colour;
    };
    // The picks include the first and the last index. Their different colours tie a cached icon to
    // its own key, which a check for a non-null handle would not.
    for (const auto& e : {Expected{u"cplmain.cpl,0", u"Owner Information", 0x3A7BD5},
                          Expected{u"cplmain.cpl,3", u"Power", 0x27AE60},
                          Expected{u"cplmain.cpl,4", u"Memory", 0x8E44AD},
                          Expected{u"cplmain.cpl,16", u"Clock", 0xE74C3C}}) {
        ASSERT_TRUE(settings.contains(e.key));
        const AppletInfo& record = settings.at(e.key);
        EXPECT_EQ(record.type, u"setting");
        EXPECT_EQ(record.cpl_key, e.key);
        EXPECT_EQ(record.name, e.name);
        EXPECT_TRUE(record.link_path.empty());
        EXPECT_EQ(middle_colour(model.icon_cache().get(e.key)), e.colour);
    }
    EXPECT_FALSE(settings.contains(u"cplmain.cpl,17"));

    const std::string text = log();
    const std::string power_icon = handle_text(model.icon_cache().get(u"cplmain.cpl,3"));
    // Searching backwards from position 0 can match at the start alone, so this tests a prefix.
    // broken.cpl yields no applet function, and the scan goes on to the next library.
    EXPECT_EQ(text.rfind("library_path: \\Windows\\broken.cpl\n"
                         "cpl: broken.cpl\n"
                         "applet_fun is null\n"
                         "library_path: \\Windows\\cplmain.cpl\n"
                         "cpl: cplmain.cpl\n"
                         "library_path: \\Windows\\cplmain.cpl Cpl: cplmain.cpl\n"
                         "Name {Owner Information} Info {Name, phone number and notes shown to a "
                         "finder}  i=0 Icon=",
                         0),
              0u)
        << text;
    // Memory's line directly after Power's shows that the applets are asked in the order of their
    // index.
    EXPECT_NE(text.find("Name {Power} Info {Battery level and when the device turns itself off}  "
                        "i=3 Icon=" +
                        power_icon + "\nName {Memory} "),
              text.npos)
        << text;
    EXPECT_EQ(occurrences(text, "Name {"), 17u);

    // A second scan asks only for applets not yet known: those of a library added since.
    fs::copy_file(built_windows / "cplmain.cpl", device.host("Windows/extra.cpl"));
    // Restarting the log drops the first scan's text, so the counts below belong to the second
    // scan.
    log_on();
    model.load_settings();
    // 18 known entries and 17 from the copy: the file name is part of the key, so the same applets
    // count again.
    EXPECT_EQ(model.settings().size(), 35u);
    EXPECT_TRUE(model.settings().contains(u"AppletProfile"));
    EXPECT_EQ(model.settings().at(u"extra.cpl,3").name, u"Power");
    const std::string again = log();
    // The line of cplmain.cpl is followed at once by extra.cpl: the library is looked at again,
    // but none of its known applets is asked.
    EXPECT_NE(again.find("library_path: \\Windows\\cplmain.cpl Cpl: cplmain.cpl\n"
                         "library_path: \\Windows\\extra.cpl\n"
                         "cpl: extra.cpl\n"),
              again.npos)
        << again;
    EXPECT_EQ(occurrences(again, "Name {"), 17u);
    EXPECT_GT(again.find("Name {"), again.find("cpl: extra.cpl\n")) << again;
}

TEST_F(ControlPanelItemsTest, ASettingIsLoadedOnDemandUnderItsNormalKey) {
    HICON icon = nullptr;
    // Case and a leading zero do not matter: the key is brought to cplmain.cpl,3, and record, map
    // and icon cache use that form.
    const AppletInfo power = setting(u"CPLMAIN.CPL,03", icon);
    EXPECT_EQ(power.type, u"setting");
    EXPECT_EQ(power.cpl_key, u"cplmain.cpl,3");
    EXPECT_EQ(power.name, u"Power");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, model.icon_cache().get(u"cplmain.cpl,3"));
    EXPECT_EQ(middle_colour(icon), 0x27AE60u);
    EXPECT_TRUE(model.settings().contains(u"cplmain.cpl,3"));
    EXPECT_FALSE(model.settings().contains(u"CPLMAIN.CPL,03"));
    // The whole log is compared, so this also shows that no other applet of the library was loaded
    // along the way.
    EXPECT_EQ(log(), "library_path: CPLMAIN.CPL,03\n"
                     "cpl: cplmain.cpl\n"
                     "library_path: CPLMAIN.CPL Cpl: cplmain.cpl\n"
                     "Name {Power} Info {Battery level and when the device turns itself off} ");

    // Known now: taken from the map without asking the library again.
    HICON known = nullptr;
    EXPECT_EQ(setting(u"cplmain.cpl,3", known).name, u"Power");
    EXPECT_EQ(known, icon);
    // Both lines stem from the first load; the second call added none.
    EXPECT_EQ(occurrences(log(), "library_path: "), 2u);
}

TEST_F(ControlPanelItemsTest, KeysThatNameNoAppletOfAWindowsLibraryLoadNothing) {
    const char16_t* keys[] = {
        // No index, or none that is a number.
        u"cplmain.cpl",
        u"cplmain.cpl,x",
        // A folder, even the right one, also through a macro.
        u"\\Windows\\cplmain.cpl,3",
        u"/windows/cplmain.cpl,3",
        u"..\\Windows\\cplmain.cpl,3",
        u"%windows%\\cplmain.cpl,3",
        u"%app_path%.cpl,3",
        // A library of another kind.
        u"phone.dll,0",
        u"aygshell,0",
        u"cplmain.dll,3",
        u"..,3",
        // Known, but no applet.
        u"AppletProfile",
    };
    // With everything loaded, cplmain.cpl,3 is already in the map, so this also checks that a key
    // with a folder is not matched to it by the file name alone.
    model.load_settings();
    const std::size_t known = model.settings().size();
    log_on();
    for (const char16_t* key : keys) {
        HICON icon = nullptr;
        const AppletInfo record = setting(key, icon);
        EXPECT_TRUE(record.cpl_key.empty()) << ce::to_utf8(key);
        EXPECT_TRUE(record.name.empty()) << ce::to_utf8(key);
        EXPECT_EQ(icon, nullptr) << ce::to_utf8(key);
    }
    EXPECT_EQ(model.settings().size(), known);
    // Keys are refused before a library is looked at; otherwise a library_path line would stand
    // here.
    EXPECT_EQ(log(), "");
}

TEST_F(ControlPanelItemsTest, AnIndexOutsideTheLibrarysCountIsNeverAskedFor) {
    // With 17 applets the valid range is 0 to 16. 4000000000 is more than a signed 32-bit integer
    // holds, so it must not wrap round into an index.
    for (const char16_t* key :
         {u"cplmain.cpl,17", u"cplmain.cpl,-1", u"cplmain.cpl, 4000000000", u"cplmain.cpl,999"}) {
        log_on();
        HICON icon = nullptr;
        EXPECT_TRUE(setting(key, icon).cpl_key.empty()) << ce::to_utf8(key);
        EXPECT_EQ(icon, nullptr);
        const std::string text = log();
        // The library was asked for its count, never for the applet.
        EXPECT_NE(text.find("library_path: cplmain.cpl Cpl: cplmain.cpl\n"), text.npos) << text;
        EXPECT_EQ(text.find("Name {"), text.npos) << text;
    }
    // Failed requests leave no empty records behind in the map.
    EXPECT_TRUE(model.settings().empty());
    // The last applet is inside.
    HICON icon = nullptr;
    EXPECT_EQ(setting(u"cplmain.cpl,16", icon).name, u"Clock");
}

TEST_F(ControlPanelItemsTest, TheAppletFindersPreferAKnownCandidate) {
    std::u16string key = u"unchanged";
    // No scan has run, so the finders load their applets on demand. The same key variable is
    // passed to all three, so each call has to overwrite it.
    EXPECT_TRUE(model.power_applet(key));
    EXPECT_EQ(key, u"cplmain.cpl,3");
    EXPECT_TRUE(model.memory_applet(key));
    EXPECT_EQ(key, u"cplmain.cpl,4");
    EXPECT_TRUE(model.clock_applet(key));
    EXPECT_EQ(key, u"cplmain.cpl,16");
}

TEST_F(ControlPanelItemsTest, APowerCandidateInTheMapWinsOverAnEarlierOneToBeLoaded) {
    fs::copy_file(built_windows / "cplmain.cpl", device.host("Windows/powerg.cpl"));
    HICON icon = nullptr;
    ASSERT_EQ(setting(u"powerg.cpl,0", icon).cpl_key, u"powerg.cpl,0");
    log_on();
    std::u16string key;
    // cplmain.cpl,3 could be loaded from the folder, but powerg.cpl,0 is in the map already. The
    // finder takes the known one, and the empty log shows that no library was looked at.
    EXPECT_TRUE(model.power_applet(key));
    EXPECT_EQ(key, u"powerg.cpl,0");
    EXPECT_EQ(log(), "");
    EXPECT_FALSE(model.settings().contains(u"cplmain.cpl,3"));
}

TEST_F(ControlPanelItemsTest, WithoutAnyOfTheLibrariesNoAppletIsFound) {
    fs::remove(device.host("Windows/cplmain.cpl"));
    std::u16string key = u"unchanged";
    EXPECT_FALSE(model.power_applet(key));
    EXPECT_FALSE(model.memory_applet(key));
    EXPECT_FALSE(model.clock_applet(key));
    EXPECT_EQ(key, u"unchanged");
    EXPECT_TRUE(model.settings().empty());
    // Three finders make six attempts in all, so a search goes on after a candidate whose library
    // is absent.
    EXPECT_EQ(occurrences(log(), "applet_fun is null\n"), 6u);
}

TEST_F(ControlPanelItemsTest, StartingAnItemHandsItsKeyToTheOpenerAsOneArgument) {
    HICON icon = nullptr;
    const AppletInfo power = setting(u"cplmain.cpl,03", icon);
    ASSERT_EQ(power.cpl_key, u"cplmain.cpl,3");
    EXPECT_TRUE(execute_file(u"%windows%/ctlpnl.exe", power.cpl_key));
    const fs::path opened = device.host("Temp/ctlpnl.log");
    std::string line;
    // The opener is a process of its own and may not have written yet, so the file is opened
    // afresh on each attempt.
    EXPECT_TRUE(test::eventually([&] {
        std::ifstream in(opened);
        return static_cast<bool>(std::getline(in, line));
    }));
    // The key arrives in its normal form, without the zero of the requested 03.
    EXPECT_EQ(line, "args: \"cplmain.cpl,3\"");
}

} // namespace
