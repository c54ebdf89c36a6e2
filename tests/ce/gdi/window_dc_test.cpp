/*
 * Paints windows through device contexts and checks what reaches the display, both in the frame
 * published for this process and in a screenshot file. The fixture runs headless on a scratch
 * device with one visible 40 x 30 window. Tests copy a numbered picture into a context, end the
 * paint or release the context, and only then read the result, since that step makes the drawing
 * visible. Child windows, the screen's own context, wrong releases and device capabilities are
 * covered as well.
 */
#include "ce/display/dc_surface.h"
#include "ce/display/frame_file.h"
#include "ce/gdi/gdi.h"
#include "ce/kernel/last_error.h"
#include "ce/registry/registry.h"
#include "ce/user/messages.h"
#include "ce/user/window_geometry.h"

#include "tests/support/png_image.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void number(ce::Surface& surface, unsigned seed) {
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            // Gives each pixel of a 40 x 30 picture its own value, so shifted or swapped pixels
            // show up: 997 and 31 share no factor, and a repeat would need rows 31 apart. With
            // seed 5, x = 2, y = 1 gives 997 + 62 + 5 = 1064.
            surface.row(y)[x] = static_cast<std::uint16_t>(y * 997 + x * 31 + seed);
        }
    }
}

class WindowDc : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = DefWindowProcW;
        window_class.lpszClassName = u"WindowDcTest";
        RegisterClassW(&window_class);
        window = CreateWindowExW(0, u"WindowDcTest", u"frame", WS_VISIBLE, 0, 0, 40, 30, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { DestroyWindow(window); }

    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    // Uses device and is used by screenshot, so these members must stay in this order: members are
    // initialised in the order of their declaration.
    std::filesystem::path shot = device.host("Temp/shot.png");
    test::ScopedEnv screenshot{"CE_SCREENSHOT", shot.string()};
    HWND window = nullptr;
};

TEST_F(WindowDc, WhatIsPaintedIntoTheWindowIsShownWhenThePaintEnds) {
    const RECT dirty{3, 4, 10, 12};
    ASSERT_TRUE(InvalidateRect(window, &dirty, FALSE));
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_EQ(paint.rcPaint.left, 3);
    EXPECT_EQ(paint.rcPaint.bottom, 12);
    MSG message{};
    // Only looks for a paint message, without removing one. BeginPaint has already validated the
    // window, so none may be pending even before EndPaint.
    EXPECT_FALSE(PeekMessageW(&message, window, WM_PAINT, WM_PAINT, PM_NOREMOVE))
        << "the window is validated";
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);

    auto picture = ce::DcSurface::create(40, 30);
    number(*picture, 5);
    // Covers the whole window although rcPaint is smaller, and the loop below expects all 40 x 30
    // pixels to arrive, so the paint is not clipped to the invalidated part.
    EXPECT_TRUE(BitBlt(dc, 0, 0, 40, 30, picture->dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(EndPaint(window, &paint));
    EXPECT_EQ(GetObjectType(dc), 0u) << "the context is gone";

    // Frames are looked up by process id, and this process is the one that published it.
    auto frame = ce::read_published_frame(::getpid());
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 40);
    ASSERT_EQ(frame->height, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(frame->pixels[static_cast<std::size_t>(y) * 40 + x], picture->row(y)[x])
                << x << "," << y;
        }
    }
    auto image = test::read_png(shot);
    ASSERT_TRUE(image);
    // Column 31 of row 2 in the screenshot, brought back to 16 bits for the comparison.
    EXPECT_EQ(test::rgb565_of(image->pixels[2 * 40 + 31]), picture->row(2)[31]);

    // The window keeps its frame: a second context reads back what the first drew.
    HDC again = GetDC(window);
    auto copy = ce::DcSurface::create(40, 30);
    EXPECT_TRUE(BitBlt(copy->dc(), 0, 0, 40, 30, again, 0, 0, SRCCOPY));
    EXPECT_EQ(copy->row(29)[39], picture->row(29)[39]);
    EXPECT_EQ(ReleaseDC(window, again), 1);
    // The context went back with the first release, so a second one is refused.
    EXPECT_EQ(ReleaseDC(window, again), 0);
}

// Paints the whole window's frame from a numbered picture.
void paint_numbered(HWND window, int width, int height, unsigned seed) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    // The picture has the size of the window being painted, so its numbering starts at that
    // window's own corner, also for a child.
    auto picture = ce::DcSurface::create(width, height);
    number(*picture, seed);
    BitBlt(dc, 0, 0, width, height, picture->dc(), 0, 0, SRCCOPY);
    EndPaint(window, &paint);
}

TEST_F(WindowDc, ChildWindowsShowOverTheFrameWhereTheyLieOnIt) {
    struct Case {
        const char* what;
        int x, y;
        bool shows;
    };
    // The second child covers columns 36 to 43, of which only 36 to 39 lie on the frame. The last
    // two just miss it: one starts at row 30, the first below the frame, the other ends before
    // column 0.
    const Case cases[] = {
        {"inside", 5, 6, true},
        {"over the right edge", 36, 20, true},
        {"below the frame, as a menu bar under the screen", 0, 30, false},
        {"left of the frame", -8, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND child = CreateWindowExW(0, u"WindowDcTest", u"", WS_CHILD | WS_VISIBLE, c.x, c.y, 8, 6,
                                     window, nullptr, nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        // The child is painted before its parent, so the parent's later full paint must not wipe
        // it out.
        paint_numbered(child, 8, 6, 77);
        paint_numbered(window, 40, 30, 3);
        auto frame = ce::read_published_frame(::getpid());
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->width, 40);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Inside the child the expected value counts from the child's corner with its seed
                // 77. For the child at (36, 20), frame pixel (38, 21) gives 997 + 62 + 77 = 1136.
                const bool on_child = c.shows && x >= c.x && x < c.x + 8 && y >= c.y && y < c.y + 6;
                const auto expected =
                    on_child ? static_cast<std::uint16_t>((y - c.y) * 997 + (x - c.x) * 31 + 77)
                             : static_cast<std::uint16_t>(y * 997 + x * 31 + 3);
                ASSERT_EQ(frame->pixels[static_cast<std::size_t>(y) * 40 + x], expected)
                    << x << "," << y;
            }
        }
        // Otherwise this child would still cover the frame in the next case.
        DestroyWindow(child);
    }
}

TEST_F(WindowDc, TheScreenContextReadsWhatTheDisplayShows) {
    HDC dc = GetDC(window);
    auto picture = ce::DcSurface::create(40, 30);
    number(*picture, 9);
    BitBlt(dc, 0, 0, 40, 30, picture->dc(), 0, 0, SRCCOPY);
    // Drawing outside a paint has to reach the display too, and here the release takes the place
    // of EndPaint.
    ReleaseDC(window, dc);

    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(DeleteDC(screen)) << "screen contexts go back with ReleaseDC";
    // Larger than the 40 x 30 window and filled with a value that is neither black nor expected,
    // so the black outside the window must really have been copied.
    auto capture = ce::DcSurface::create(50, 32);
    for (int y = 0; y < 32; ++y) {
        std::fill_n(capture->row(y), 50, std::uint16_t{0x5555});
    }
    EXPECT_TRUE(BitBlt(capture->dc(), 0, 0, 50, 32, screen, 0, 0, SRCCOPY));
    EXPECT_EQ(capture->row(0)[0], picture->row(0)[0]);
    EXPECT_EQ(capture->row(29)[39], picture->row(29)[39]);
    EXPECT_EQ(capture->row(0)[45], 0) << "black where the display shows nothing";
    EXPECT_EQ(capture->row(31)[0], 0);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(WindowDc, ContextsOnlyForWindowsOfThisProcess) {
    SetLastError(0);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x7777)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    HDC dc = GetDC(window);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "released for the wrong window";
    auto surface = ce::DcSurface::create(2, 2);
    EXPECT_EQ(ReleaseDC(nullptr, surface->dc()), 0) << "memory contexts go with DeleteDC";
    // The failed release for the wrong window left the context valid, so it can still go back
    // properly.
    EXPECT_EQ(ReleaseDC(window, dc), 1);
}

TEST(DeviceCaps, TheScreenOfCeScreenTurnedWithTheDisplay) {
    test::ScratchDevice device;
    test::ScopedEnv screen{"CE_SCREEN", "300x200@144"};
    // The same context is asked before and after the rotation, which shows that sizes are worked
    // out at each call and not fixed when the context is obtained.
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 300);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 200);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 144);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    // An unknown index gives 0.
    EXPECT_EQ(GetDeviceCaps(dc, 9999), 0);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", 0, nullptr, 0, 0,
                              nullptr, &key, nullptr),
              0);
    const DWORD angle = 270;
    ASSERT_EQ(RegSetValueExW(key, u"Angle", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&angle),
                             sizeof angle),
              0);
    RegCloseKey(key);
    // A turn by 270 degrees swaps width and height, so 300 x 200 reads as 200 x 300.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 200);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 300);
    ReleaseDC(nullptr, dc);
    {
        // Without the variable the default screen applies, while the angle set above stays in
        // force.
        test::ScopedEnv unset{"CE_SCREEN", std::nullopt};
        HDC fresh = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(fresh, LOGPIXELSY), 192);
        EXPECT_EQ(GetDeviceCaps(fresh, HORZRES), 640); // 480x640, turned
        ReleaseDC(nullptr, fresh);
    }
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
}

} // namespace
