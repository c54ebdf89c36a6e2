/*
 * Runs displays, surfaces and their settings without a screen and compares the results pixel by
 * pixel. Most display tests paint a pattern into the back buffer, present it, and read it back
 * from the screenshot PNG or from the frame published under this process id. Configuration comes
 * from CE_ environment variables, which must be set before the display is created. The remaining
 * tests cover row padding, the GDI objects behind a DC surface, and the orientation read from the
 * registry.
 */
#include "ce/display/dc_surface.h"
#include "ce/display/display.h"
#include "ce/display/display_orientation.h"
#include "ce/display/display_settings.h"
#include "ce/display/frame_file.h"
#include "ce/display/memory_surface.h"
#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_object.h"
#include "ce/registry/registry.h"

#include "tests/support/png_image.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <optional>

namespace {

// Fills the surface with a pattern that reaches every bit of the 565 channels.
void paint_pattern(ce::Surface& surface, unsigned seed) {
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            // The unsigned factors wrap harmlessly and the mask keeps 16 bits: with seed 0, pixel
            // (1,0) is 2053 and pixel (0,2) is 81006 - 65536 = 15470. Seeds that differ modulo
            // 65536 change every pixel, so a frame left over from an earlier present cannot pass
            // for the new one.
            surface.row(y)[x] =
                static_cast<std::uint16_t>((x * 2053u + y * 40503u + seed) & 0xFFFF);
        }
    }
}

// Every pixel of the image as the surface holds it; the first mismatch otherwise.
::testing::AssertionResult same_pixels(const test::PngImage& image, const ce::Surface& surface) {
    // The size has to agree before the loops, since they index the image with the surface's
    // coordinates.
    if (image.width != surface.width() || image.height != surface.height()) {
        return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height;
    }
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            // The image is packed, with row y starting at y * width, while the surface finds its
            // rows by its own pitch, which may include padding.
            const auto shown =
                test::rgb565_of(image.pixels[static_cast<std::size_t>(y) * image.width + x]);
            if (shown != surface.row(y)[x]) {
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << ": " << shown << " != " << surface.row(y)[x];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Members are built in the order they are declared, and that order matters: the device must exist
// before shot asks it for a host path, and shot before its name goes into CE_SCREENSHOT. They are
// undone in reverse after each test.
class HeadlessDisplay : public ::testing::Test {
protected:
    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN", "60x44@96"};
    std::filesystem::path shot = device.host("Temp/shot.png");
    test::ScopedEnv screenshot{"CE_SCREENSHOT", shot.string()};
};

TEST_F(HeadlessDisplay, PresentedFramesReachTheScreenshotFileAndTheFrameFile) {
    // Create takes the configuration by reference and writes back what it settled on. A swap
    // effect of 0 comes back as 1, while the 2 given in OrientationDecidesTheFrameShape is kept.
    ce::DisplayConfig config{0, 0, 0, 0};
    auto display = ce::Display::Create(nullptr, config);
    ASSERT_TRUE(display);
    EXPECT_EQ(config.width, 60);
    EXPECT_EQ(config.height, 44);
    EXPECT_EQ(config.orientation, 0);
    EXPECT_EQ(config.swap_effect, 1);

    for (unsigned frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(display->begin_frame());
        auto& back = display->back_buffer();
        ASSERT_EQ(back.width(), 60);
        ASSERT_EQ(back.height(), 44);
        // The seeds are 0 and 7919, so the second round fails if either file still shows the first
        // frame.
        paint_pattern(back, frame * 7919);
        ASSERT_TRUE(display->present(0));

        auto image = test::read_png(shot);
        ASSERT_TRUE(image);
        // The comparison relies on the back buffer keeping its pixels after present.
        EXPECT_TRUE(same_pixels(*image, back)) << "frame " << frame;

        auto published = ce::read_published_frame(::getpid());
        ASSERT_TRUE(published);
        ASSERT_EQ(published->width, 60);
        ASSERT_EQ(published->height, 44);
        EXPECT_EQ(published->presents, frame + 1);
        for (int y = 0; y < 44; ++y) {
            // Published rows follow each other without padding: row 2 starts at pixel 120, and
            // each row is 60 pixels of two bytes.
            ASSERT_EQ(std::memcmp(&published->pixels[static_cast<std::size_t>(y) * 60], back.row(y),
                                  60 * 2),
                      0)
                << "row " << y;
        }
    }

    // A present without a frame begun shows nothing and is not counted; a destroyed display begins
    // none.
    EXPECT_FALSE(display->present(0));
    EXPECT_EQ(ce::read_published_frame(::getpid())->presents, 2u);
    display->destroy();
    EXPECT_FALSE(display->begin_frame());
    // Destroying the display withdraws its published frame although the object itself still
    // exists.
    EXPECT_FALSE(ce::read_published_frame(::getpid()));
}

// Whether the frame published for this process is the one the surface holds.
::testing::AssertionResult published_is(const ce::Surface& surface) {
    auto published = ce::read_published_frame(::getpid());
    if (!published) {
        return ::testing::AssertionFailure() << "no frame published";
    }
    // Rows are located by the surface's width and height, so the surface must have the size of the
    // published frame; the size itself is not compared here.
    for (int y = 0; y < surface.height(); ++y) {
        if (std::memcmp(&published->pixels[static_cast<std::size_t>(y) * surface.width()],
                        surface.row(y), static_cast<std::size_t>(surface.width()) * 2) != 0) {
            return ::testing::AssertionFailure() << "row " << y;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(HeadlessDisplay, EachDisplayKeepsItsFrameForScreenshotsUntilItGoes) {
    ce::DisplayConfig config{};
    // ASSERT macros return from the function they stand in, which here is the lambda. A failed
    // present is reported, but the test body carries on.
    auto present = [](ce::Display& display, unsigned seed) {
        ASSERT_TRUE(display.begin_frame());
        paint_pattern(display.back_buffer(), seed);
        ASSERT_TRUE(display.present(0));
    };
    auto older = ce::Display::Create(nullptr, config);
    auto newer = ce::Display::Create(nullptr, config);
    ASSERT_TRUE(older && newer);
    present(*older, 1);
    present(*newer, 2);
    EXPECT_TRUE(published_is(newer->back_buffer()));

    // The older one going takes only its own frame along.
    older.reset();
    EXPECT_TRUE(published_is(newer->back_buffer()));

    // The newest frame is shown; when its display goes, the other one's.
    auto third = ce::Display::Create(nullptr, config);
    ASSERT_TRUE(third);
    present(*third, 3);
    // The newer display presents after the third one, so the check below tells the order of
    // presenting from the order of creation.
    present(*newer, 4);
    EXPECT_TRUE(published_is(newer->back_buffer()));
    newer.reset();
    EXPECT_TRUE(published_is(third->back_buffer()));
    third.reset();
    EXPECT_FALSE(ce::read_published_frame(::getpid()));
}

// Rows with padding behind them (an odd width) are published without it, as whole rows are.
TEST_F(HeadlessDisplay, AFrameFileKeepsTheRowsOfEveryWidth) {
    // A row of 61 pixels takes 122 bytes and is padded to 124; one of 60 takes 120 and needs no
    // padding. Both kinds of row have to come out packed.
    for (const int width : {61, 60}) {
        SCOPED_TRACE(width);
        auto surface = ce::MemorySurface::create(width, 5);
        auto file = ce::FrameFile::create();
        ASSERT_TRUE(surface && file);
        paint_pattern(*surface, static_cast<unsigned>(width));
        ASSERT_TRUE(file->publish(*surface));
        const auto published = ce::read_published_frame(::getpid());
        ASSERT_TRUE(published);
        EXPECT_EQ(published->width, width);
        EXPECT_EQ(published->pixels.size(), static_cast<std::size_t>(width) * 5);
        EXPECT_TRUE(published_is(*surface));
    }
}

TEST_F(HeadlessDisplay, OrientationDecidesTheFrameShape) {
    struct Case {
        int orientation;
        bool made;
        int width;
        int height;
    };
    // Odd orientations are quarter turns and swap the sides of the 60x44 screen, even ones keep
    // them. Values outside 0 to 3 make no display.
    for (const Case c : {Case{0, true, 60, 44}, Case{1, true, 44, 60}, Case{2, true, 60, 44},
                         Case{3, true, 44, 60}, Case{4, false, 0, 0}, Case{-1, false, 0, 0}}) {
        // The width and height of 1 are markers: success overwrites them with the real size,
        // failure must leave them alone.
        ce::DisplayConfig config{1, 1, c.orientation, 2};
        auto display = ce::Display::Create(nullptr, config);
        ASSERT_EQ(display != nullptr, c.made) << c.orientation;
        if (!c.made) {
            EXPECT_EQ(config.width, 1) << "a failed creation leaves the configuration";
            continue;
        }
        EXPECT_EQ(config.width, c.width);
        EXPECT_EQ(config.height, c.height);
        EXPECT_EQ(config.orientation, c.orientation);
        EXPECT_EQ(config.swap_effect, 2);
        ASSERT_TRUE(display->begin_frame());
        EXPECT_EQ(display->back_buffer().width(), c.width);
        EXPECT_EQ(display->back_buffer().height(), c.height);
    }
}

TEST(DisplaySettings, AnUnreadableScreenIsToldOnceAndTheDefaultTaken) {
    struct Case {
        const char* text;
        bool told;
    };
    // The refused values lack the x, lack the DPI, have a side of zero, or have a side above 8192.
    // One bad part discards the whole value: 480x99999@192 does not keep its valid width.
    for (const Case c : {Case{"640by480", true}, Case{"480x640", true}, Case{"0x640@192", true},
                         Case{"480x99999@192", true}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        test::ScopedEnv screen{"CE_SCREEN", std::string(c.text)};
        testing::internal::CaptureStderr();
        // The second call would repeat the message if it were not remembered. Each of the refused
        // texts is told in turn, so the memory goes by the text and not by the process.
        for (int call = 0; call < 2; ++call) {
            const auto size = ce::screen_size();
            EXPECT_EQ(size.width, 480);
            EXPECT_EQ(size.height, 640);
            EXPECT_EQ(size.dpi, 192);
        }
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(told, c.told ? "CE_SCREEN=\"" + std::string(c.text) +
                                     "\" is not WIDTHxHEIGHT@DPI (each a positive number, sides "
                                     "up to 8192): the screen is 480x640@192\n"
                               : "");
    }
    test::ScopedEnv screen{"CE_SCREEN", std::string("320x240@96")};
    testing::internal::CaptureStderr();
    EXPECT_EQ(ce::screen_size().width, 320);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(DisplaySettings, AnUnknownBackendMakesNoDisplay) {
    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "framebuffer"};
    ce::DisplayConfig config{};
    EXPECT_FALSE(ce::Display::Create(nullptr, config));
}

TEST(MemorySurface, RowsArePaddedToFourBytes) {
    struct Case {
        int width;
        int pitch;
    };
    // The pitch is two bytes a pixel rounded up to a multiple of four: 3 pixels take 6 bytes and
    // get 8, 481 take 962 and get 964.
    for (const Case c : {Case{1, 4}, Case{2, 4}, Case{3, 8}, Case{480, 960}, Case{481, 964}}) {
        auto surface = ce::create_memory_surface(c.width, 3);
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->pitch(), c.pitch) << c.width;
        EXPECT_TRUE(surface->owns_pixels());
        // The last pixel of the last row is writable memory of the surface.
        surface->row(2)[c.width - 1] = 0xFFFF;
    }
    // Negative sides are refused, while zero by zero is a valid surface without pixels.
    EXPECT_FALSE(ce::create_memory_surface(-1, 4));
    EXPECT_FALSE(ce::create_memory_surface(4, -1));
    auto empty = ce::create_memory_surface(0, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pitch(), 0);
}

TEST(DcSurface, PixelsAreTheBitmapSelectedIntoItsContext) {
    // Counted before the surface exists; the inner block ends the surface and the looked-up
    // context before the count is compared.
    const auto before = ce::gdi_object_count();
    {
        auto surface = ce::create_dc_surface(5, 3);
        ASSERT_TRUE(surface);
        // Five pixels take 10 bytes, padded to 12 as in a memory surface. The bitmap must use the
        // same stride, or rows after the first would be read from the wrong place.
        EXPECT_EQ(surface->pitch(), 12);
        // The pixels belong to the bitmap, so the surface does not count as their owner.
        EXPECT_FALSE(surface->owns_pixels());
        ASSERT_NE(surface->dc(), nullptr);
        ASSERT_NE(surface->bitmap(), nullptr);
        auto context = ce::lookup_gdi_object_as<ce::DeviceContext>(surface->dc());
        ASSERT_TRUE(context);
        EXPECT_EQ(context->bitmap_handle(), surface->bitmap());
        const auto& bitmap = context->bitmap();
        EXPECT_EQ(bitmap->width(), 5);
        EXPECT_EQ(bitmap->height(), 3);
        // Top-down means that the first row in memory is the top one, which makes row(y) and line
        // y of the bitmap the same.
        EXPECT_TRUE(bitmap->top_down());
        EXPECT_EQ(bitmap->stride(), surface->pitch());
        // Both addresses are equal, so what is drawn through the context shows in the surface
        // without a copy.
        EXPECT_EQ(static_cast<void*>(bitmap->bits()), static_cast<void*>(surface->pixels()));
        // A fresh section is black.
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(surface->row(y)[x], 0);
            }
        }
    }
    EXPECT_EQ(ce::gdi_object_count(), before) << "the context and its bitmaps are freed";
    // Unlike a memory surface, a DC surface needs sides above zero.
    EXPECT_FALSE(ce::create_dc_surface(0, 3));
    EXPECT_FALSE(ce::create_dc_surface(3, -2));
    EXPECT_EQ(ce::gdi_object_count(), before) << "a failed surface leaves nothing behind";
}

TEST(DisplayOrientation, ComesFromTheRotationAngle) {
    test::ScratchDevice device;
    // This has to come before the loop, which records an angle in the registry.
    EXPECT_EQ(ce::get_display_orientation(), 0) << "no angle recorded";
    struct Case {
        DWORD type;
        DWORD angle;
        int orientation;
    };
    // A DWORD of 90, 180 or 270 gives the angle divided by 90; other angles count as unturned, and
    // 360 is not reduced to a full turn's remainder. The last case stores the same four bytes as
    // the first under another type, which shows that the type is checked.
    for (const Case c : {Case{REG_DWORD, 90, 1}, Case{REG_DWORD, 180, 2}, Case{REG_DWORD, 270, 3},
                         Case{REG_DWORD, 0, 0}, Case{REG_DWORD, 45, 0}, Case{REG_DWORD, 360, 0},
                         Case{REG_BINARY, 90, 0}}) {
        HKEY key = nullptr;
        // Creating a key that exists opens it, so each round overwrites the Angle value of the
        // round before.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", 0, nullptr, 0, 0,
                                  nullptr, &key, nullptr),
                  0);
        ASSERT_EQ(RegSetValueExW(key, u"Angle", 0, c.type, reinterpret_cast<const BYTE*>(&c.angle),
                                 sizeof c.angle),
                  0);
        RegCloseKey(key);
        EXPECT_EQ(ce::get_display_orientation(), c.orientation) << c.angle;
    }
}

} // namespace
