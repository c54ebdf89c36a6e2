/*
 * Loads icons from a resource library that is a folder of PNG files on a scratch device, then
 * checks their sizes and pixels, the life of their handles, failed loads and the shell's file
 * lookup. The fixture writes one small picture, opens the folder with LoadLibraryW, and sends the
 * tests' requests through load(). Icon counters are compared with values taken at the start of a
 * test, because they need not start at zero. An image obtained from a handle is held separately
 * from it and can outlast it.
 */
#include "ce/display/screenshot.h"
#include "ce/gdi/icon.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/resource_module.h"
#include "ce/shell/file_info.h"

#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A resource library in the scratch device whose icon 7 is 4 x 4 pixels in four coloured
// quadrants (red, green, blue, white).
class IconLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // The library is a directory named like a DLL, and icon n is the file icon/n.png in it.
        fs::create_directories(device.host("Windows/test.dll/icon"));
        std::uint16_t pixels[16];
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const std::uint16_t quadrant[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
                // Halving the coordinates picks the quadrant: x = 3, y = 1 gives 0 * 2 + 1 = 1,
                // green.
                pixels[y * 4 + x] = quadrant[(y / 2) * 2 + x / 2];
            }
        }
        ASSERT_TRUE(
            ce::write_rgb565_png(device.host("Windows/test.dll/icon/7.png"), 4, 4, 8, pixels));
        // The path differs in case from the folder created above, so the load also relies on names
        // being matched without regard to case.
        library = LoadLibraryW(u"\\windows\\TEST.dll");
        ASSERT_NE(library, nullptr);
    }

    void TearDown() override { FreeLibrary(library); }

    HICON load(LPCWSTR name, int cx, int cy, UINT flags = LR_DEFAULTCOLOR) {
        return static_cast<HICON>(LoadImageW(library, name, IMAGE_ICON, cx, cy, flags));
    }

    test::ScratchDevice device;
    // The 144 after the @ is the screen's dots per inch. It scales the usual 32 and 16 pixel icons
    // of 96 dpi to 32 * 144 / 96 = 48 and 16 * 144 / 96 = 24, the sizes expected below.
    test::ScopedEnv screen{"CE_SCREEN", "320x240@144"};
    HMODULE library = nullptr;
};

TEST_F(IconLibrary, IconsAreLoadedAtTheAskedSize) {
    const auto before = ce::icon_counts();
    struct Case {
        int cx, cy;
        UINT flags;
        int width, height;
    };
    // A size of 0 keeps the picture's own 4 x 4 unless LR_DEFAULTSIZE asks for the system's icon
    // size. Width and height scale independently, as 8 x 4 shows.
    for (const Case c : {Case{0, 0, 0, 4, 4}, Case{2, 2, 0, 2, 2}, Case{8, 4, 0, 8, 4},
                         Case{0, 0, LR_DEFAULTSIZE, 48, 48}}) {
        HICON icon = load(MAKEINTRESOURCEW(7), c.cx, c.cy, c.flags);
        ASSERT_NE(icon, nullptr) << c.cx;
        auto image = ce::icon_image(icon);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_TRUE(DestroyIcon(icon));
    }
    // Halved, each quadrant becomes one pixel of its colour.
    HICON small = load(MAKEINTRESOURCEW(7), 2, 2);
    auto image = ce::icon_image(small);
    ASSERT_TRUE(image);
    // Pixels come out as 32-bit words with alpha on top, so red 0xF800 from the file becomes
    // opaque 0xFFFF0000.
    EXPECT_EQ(image->pixels,
              (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
    EXPECT_TRUE(DestroyIcon(small));
    EXPECT_EQ(ce::icon_counts().live, before.live);
    EXPECT_EQ(ce::icon_counts().bad_destroys, before.bad_destroys);
}

TEST_F(IconLibrary, DestroyingAHandleTwiceIsRefusedAndCounted) {
    const auto before = ce::icon_counts();
    HICON icon = load(MAKEINTRESOURCEW(7), 0, 0);
    ASSERT_NE(icon, nullptr);
    // Taken before the handle is destroyed, so it can show below that the pixels outlive the
    // handle, while a new lookup by the same handle finds nothing.
    auto image = ce::icon_image(icon);
    EXPECT_EQ(ce::icon_counts().live, before.live + 1);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(ce::icon_image(icon), nullptr);
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ce::icon_counts().live, before.live);
    EXPECT_EQ(ce::icon_counts().bad_destroys, before.bad_destroys + 1);
    // The image lives on while someone still draws with it.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4);
}

TEST_F(IconLibrary, MissingIconsAndLibrariesGiveNothing) {
    EXPECT_EQ(load(MAKEINTRESOURCEW(8), 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // A name stays inside the library's folder.
    fs::create_directories(device.host("Windows/icon"));
    // This file exists exactly where the first name below would lead from the icon folder, so the
    // null result cannot be put down to a missing file.
    fs::copy_file(device.host("Windows/test.dll/icon/7.png"), device.host("Windows/icon/x.png"));
    EXPECT_EQ(load(u"../../icon/x", 0, 0), nullptr);
    EXPECT_EQ(load(u"..", 0, 0), nullptr);
    EXPECT_EQ(LoadImageW(library, MAKEINTRESOURCEW(7), IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(7), IMAGE_ICON, 0, 0, 0), nullptr);

    EXPECT_EQ(LoadLibraryW(u"\\Windows\\missing.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // A library loaded twice is one handle, freed with its last load.
    HMODULE again = LoadLibraryW(u"\\Windows\\test.dll");
    EXPECT_EQ(again, library);
    // Gives back one of two loads. The fixture's own load still holds the library, so the icon
    // below can be loaded and TearDown has something to free.
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_NE(load(MAKEINTRESOURCEW(7), 0, 0), nullptr);
}

TEST_F(IconLibrary, FileIconsComeFromTheProgramOrTheDefault) {
    // Sets up the default: icon 1 of ceshell.dll is what plain.exe gets, as it has no resource
    // folder of its own. Its index is then reported as 0.
    fs::copy(device.host("Windows/test.dll"), device.host("Windows/ceshell.dll"),
             fs::copy_options::recursive);
    fs::rename(device.host("Windows/ceshell.dll/icon/7.png"),
               device.host("Windows/ceshell.dll/icon/1.png"));
    std::ofstream(device.host("Windows/tool.exe")) << "program";
    std::ofstream(device.host("Windows/plain.exe")) << "program";
    fs::create_directories(device.host("Windows/tool.exe.res/icon"));
    // The lowest number is expected as the program's icon, so 116 wins although 130 is copied
    // first, and the text file must not be taken for an icon.
    for (const char* name : {"130.png", "116.png", "notes.txt"}) {
        fs::copy_file(device.host("Windows/test.dll/icon/7.png"),
                      device.host("Windows/tool.exe.res/icon") / name);
    }
    const auto before = ce::icon_counts();
    struct Case {
        const char16_t* path;
        UINT flags;
        DWORD_PTR result;
        int index;
        int size;
    };
    for (const Case c :
         {Case{u"\\Windows\\tool.exe", SHGFI_ICON | SHGFI_SYSICONINDEX, 1, 116, 48},
          Case{u"\\windows\\PLAIN.exe", SHGFI_ICON | SHGFI_SYSICONINDEX, 1, 0, 48},
          Case{u"\\Windows\\tool.exe", SHGFI_ICON | SHGFI_SMALLICON, 1, 116, 24},
          Case{u"\\Windows\\tool.exe", SHGFI_SYSICONINDEX, 1, 116, 0},
          Case{u"\\Windows\\none.exe", SHGFI_ICON, 0, 0, 0}, Case{u"", SHGFI_ICON, 0, 0, 0}}) {
        SHFILEINFO info{};
        EXPECT_EQ(SHGetFileInfo(c.path, 0, &info, sizeof info, c.flags), c.result);
        if (c.result != 0) {
            EXPECT_EQ(info.iIcon, c.index) << c.flags;
        }
        // A size of 0 marks the cases that return no icon handle: a request for the index alone,
        // and paths that are not found.
        if (c.size == 0) {
            EXPECT_EQ(info.hIcon, nullptr);
            continue;
        }
        auto image = ce::icon_image(info.hIcon);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.size);
        DestroyIcon(info.hIcon);
    }
    EXPECT_EQ(ce::icon_counts().live, before.live);
    SHFILEINFO info{};
    // A structure size even one byte short is refused.
    EXPECT_EQ(SHGetFileInfo(u"\\Windows\\tool.exe", 0, &info, sizeof info - 1, SHGFI_ICON), 0u);
}

} // namespace
