/*
 * Drives the control-panel library and its opener with the calls a program makes: load the
 * library, fetch CPlApplet by name, then send it CPL_INIT, CPL_GETCOUNT, CPL_NEWINQUIRE and
 * CPL_EXIT. The fixture copies both binaries from the build tree into a scratch device, so the
 * tests run on what was built and need it to be there. The other tests look at the edges: an icon
 * kept after its library is freed, names that lead outside \Windows, and the command line that
 * reaches ctlpnl.exe, read back from the log it leaves in \Temp.
 */
#include "ce/shell/control_panel.h"

#include "ce/gdi/icon.h"
#include "ce/kernel/applet_library.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/process_start.h"
#include "ce/kernel/resource_module.h"
#include "ce/locale/utf8.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path built_windows = fs::path(HP_BUILT_DEVICE_ROOT) / "Windows";

// A scratch device with the build's own control-panel library and its opener in \Windows.
class ControlPanelTest : public ::testing::Test {
protected:
    ControlPanelTest() {
        // copy_file throws when the source is missing, so an unbuilt library stops the test here
        // and not later as a puzzling load error.
        fs::copy_file(built_windows / "cplmain.cpl", device.host("Windows/cplmain.cpl"));
        fs::copy_file(built_windows / "ctlpnl.exe", device.host("Windows/ctlpnl.exe"));
    }

    // Constructed before the constructor's body runs, which is why the body can already ask it for
    // host paths.
    test::ScratchDevice device;
};

std::string name_of(const NEWCPLINFOW& info) {
    return ce::to_utf8(info.szName);
}

TEST_F(ControlPanelTest, TheDevicesLibraryOffersItsAppletsWithNamesAndIcons) {
    // Taken before the first load, because the checks at the end compare differences and not
    // absolute counts.
    const ce::IconCounts icons_before = ce::icon_counts();
    HMODULE library = LoadLibraryW(u"cplmain.cpl");
    ASSERT_NE(library, nullptr);
    // The folder's own path of it, in another case, is the same library.
    HMODULE again = LoadLibraryW(u"\\WINDOWS\\CplMain.CPL");
    EXPECT_EQ(again, library);
    auto applet = reinterpret_cast<APPLET_PROC>(GetProcAddressW(library, u"CPlApplet"));
    ASSERT_NE(applet, nullptr);
    EXPECT_EQ(GetProcAddressW(library, u"NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

    EXPECT_NE(applet(nullptr, CPL_INIT, 0, 0), 0);
    const LONG count = applet(nullptr, CPL_GETCOUNT, 0, 0);
    // An ASSERT, since the fixed positions below reach up to names[16], the last of 17.
    ASSERT_EQ(count, 17);
    std::vector<std::string> names;
    for (LONG i = 0; i < count; ++i) {
        NEWCPLINFOW info{};
        // The size must be set before the inquiry: the library refuses a record that claims to be
        // too small.
        info.dwSize = sizeof(info);
        // Zero means success here, the opposite of CPL_INIT above, where zero means failure.
        ASSERT_EQ(applet(nullptr, CPL_NEWINQUIRE, i, reinterpret_cast<LPARAM>(&info)), 0) << i;
        names.push_back(name_of(info));
        EXPECT_FALSE(names.back().empty()) << i;
        EXPECT_NE(info.szInfo[0], 0) << i;
        const auto image = ce::icon_image(info.hIcon);
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(image->width, ce::system_icon_size());
        EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height);
        // The icon belongs to the caller. Without this call the live count at the end would be 17
        // too high.
        EXPECT_TRUE(DestroyIcon(info.hIcon));
    }
    EXPECT_EQ(names[3], "Power");
    EXPECT_EQ(names[4], "Memory");
    EXPECT_EQ(names[16], "Clock");

    // Outside the count, or into a record too small for it, nothing is written.
    for (LPARAM index : {LPARAM{-1}, LPARAM{17}, LPARAM{1000}}) {
        // A fresh zeroed record for each index, so that whatever is found in it afterwards can
        // only come from this call.
        NEWCPLINFOW info{};
        info.dwSize = sizeof(info);
        EXPECT_NE(applet(nullptr, CPL_NEWINQUIRE, index, reinterpret_cast<LPARAM>(&info)), 0);
        EXPECT_EQ(info.hIcon, nullptr);
        EXPECT_EQ(info.szName[0], 0);
    }
    NEWCPLINFOW small{};
    small.dwSize = 468;
    // Index 3 was answered above with a full-sized record, so this refusal can only be due to the
    // size.
    EXPECT_NE(applet(nullptr, CPL_NEWINQUIRE, 3, reinterpret_cast<LPARAM>(&small)), 0);
    EXPECT_EQ(small.hIcon, nullptr);
    EXPECT_EQ(applet(nullptr, CPL_EXIT, 0, 0), 0);

    const ce::IconCounts icons_after = ce::icon_counts();
    EXPECT_EQ(icons_after.live, icons_before.live);
    EXPECT_EQ(icons_after.bad_destroys, icons_before.bad_destroys);

    // Two loads, two frees; the handle is gone after the last.
    EXPECT_TRUE(FreeLibrary(again));
    // `again` and `library` are the same handle, so the first free only drops one of two
    // references.
    EXPECT_TRUE(ce::is_applet_library(library));
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_FALSE(ce::is_applet_library(library));
    EXPECT_FALSE(FreeLibrary(library));
    EXPECT_EQ(GetProcAddressW(library, u"CPlApplet"), nullptr);
}

TEST_F(ControlPanelTest, AnIconOutlivesTheLibraryThatMadeIt) {
    HMODULE library = LoadLibraryW(u"cplmain.cpl");
    ASSERT_NE(library, nullptr);
    auto applet = reinterpret_cast<APPLET_PROC>(GetProcAddressW(library, u"CPlApplet"));
    ASSERT_NE(applet, nullptr);
    NEWCPLINFOW info{};
    info.dwSize = sizeof(info);
    ASSERT_EQ(applet(nullptr, CPL_NEWINQUIRE, 3, reinterpret_cast<LPARAM>(&info)), 0);
    ASSERT_TRUE(FreeLibrary(library));
    // Were the library still loaded, the icon checks below would prove nothing.
    ASSERT_FALSE(ce::is_applet_library(library));

    const auto image = ce::icon_image(info.hIcon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height);
    // Rows lie one after another: for a 32 by 32 icon this is 16 * 32 + 16 = 528.
    const std::size_t middle = static_cast<std::size_t>(image->height / 2) * image->width +
                               static_cast<std::size_t>(image->width / 2);
    EXPECT_EQ(image->pixels[middle] & 0xFFFFFF, 0x27AE60u);
    EXPECT_TRUE(DestroyIcon(info.hIcon));
}

TEST_F(ControlPanelTest, OnlyLibrariesOfTheWindowsFolderAreLoaded) {
    // A copy elsewhere on the device is refused by its path, not for being missing.
    fs::create_directories(device.host("Windows/Sub"));
    fs::copy_file(built_windows / "cplmain.cpl", device.host("Temp/cplmain.cpl"));
    fs::copy_file(built_windows / "cplmain.cpl", device.host("Windows/Sub/cplmain.cpl"));
    // The stream is a temporary, so the file is closed and complete before the first load tries
    // it.
    std::ofstream(device.host("Windows/broken.cpl")) << "no shared object";
    const std::string host_copy = device.host("Temp/cplmain.cpl").string();

    struct Case {
        std::u16string name;
        DWORD error;
    };
    // The last two names pass the folder check and fail at later stages, each with its own error.
    // \Windowsx is there because a bare prefix comparison with \Windows would let it through.
    const Case cases[] = {
        {u"\\Temp\\cplmain.cpl", ERROR_ACCESS_DENIED},
        {u"\\Windows\\Sub\\cplmain.cpl", ERROR_ACCESS_DENIED},
        {u"Sub\\cplmain.cpl", ERROR_ACCESS_DENIED},
        {u"..\\cplmain.cpl", ERROR_ACCESS_DENIED},
        {u"\\Windows\\..\\Temp\\cplmain.cpl", ERROR_ACCESS_DENIED},
        {u"\\Windowsx\\cplmain.cpl", ERROR_ACCESS_DENIED},
        {u"C:cplmain.cpl", ERROR_ACCESS_DENIED},
        {ce::from_utf8(host_copy), ERROR_ACCESS_DENIED},
        {u"missing.cpl", ERROR_MOD_NOT_FOUND},
        {u"broken.cpl", ERROR_BAD_EXE_FORMAT},
    };
    for (const auto& c : cases) {
        // Cleared in each round, because neighbouring rows expect the same error and a leftover
        // value could pass for a new one.
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(c.name.c_str()), nullptr) << ce::to_utf8(c.name);
        EXPECT_EQ(GetLastError(), c.error) << ce::to_utf8(c.name);
    }
    EXPECT_EQ(ce::applet_library_path(u"/windows/cplmain.cpl"), u"\\Windows\\cplmain.cpl");
    EXPECT_EQ(ce::applet_library_path(u"cplmain.cpl"), u"\\Windows\\cplmain.cpl");
}

class ControlPanelOpenerTest : public ControlPanelTest {
protected:
    // Starts ctlpnl.exe with the command line and gives the line it added to its log.
    std::string start(const std::u16string& command_line) {
        // Removes the log of an earlier start, so the line read below must come from this one. A
        // log that is not there is no error.
        fs::remove(device.host("Temp/ctlpnl.log"));
        // CreateProcessW wants a command line it may write to, hence the copy of the const
        // parameter.
        std::u16string words = command_line;
        PROCESS_INFORMATION information{};
        EXPECT_TRUE(CreateProcessW(u"\\Windows\\ctlpnl.exe", words.data(), nullptr, nullptr, FALSE,
                                   0, nullptr, nullptr, nullptr, &information));
        // The log may be read only after the program has ended.
        EXPECT_EQ(WaitForSingleObject(information.hProcess, 20000), WAIT_OBJECT_0);
        CloseHandle(information.hProcess);
        CloseHandle(information.hThread);
        std::ifstream in(device.host("Temp/ctlpnl.log"));
        std::string line;
        std::string rest;
        std::getline(in, line);
        EXPECT_FALSE(std::getline(in, rest)) << "a second line: " << rest;
        return line;
    }
};

TEST_F(ControlPanelOpenerTest, TheOpenerRecordsTheKeyItWasStartedWithAsOneArgument) {
    EXPECT_EQ(start(u"cplmain.cpl,3"), "args: \"cplmain.cpl,3\"");
    EXPECT_EQ(start(u""), "args:");
    // Quotes and backslashes inside the argument are escaped in the log: "c\d" with its quotes is
    // recorded as \"c\\d\".
    EXPECT_EQ(start(u"a b \"c\\d\""), "args: \"a b \\\"c\\\\d\\\"\"");
}

} // namespace
