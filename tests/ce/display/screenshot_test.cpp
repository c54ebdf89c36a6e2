/*
 * Writes a small RGB565 frame as a PNG and checks what happens to the files around it. The fixture
 * places a victim file beside the target, and the tests put links, a FIFO or a folder in the
 * writer's way, then verify that the victim and the folder's listing are unchanged. The last test
 * reaches the writer through a headless display, where a failed screenshot must not fail the
 * present.
 */
#include "ce/display/display.h"
#include "ce/display/screenshot.h"

#include "tests/support/host_file.h"
#include "tests/support/png_image.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Four by three pixels, rows padded to eight bytes.
constexpr std::uint16_t frame[3][4] = {
    {0xF800, 0x07E0, 0x001F, 0xFFFF}, {0x0000, 0x1234, 0x8410, 0xF81F}, {0x0821, 0x7BEF, 1, 2}};

::testing::AssertionResult shows_frame(const fs::path& file) {
    auto image = test::read_png(file);
    if (!image || image->width != 4 || image->height != 3) {
        return ::testing::AssertionFailure() << "no 4x3 PNG";
    }
    // The frame has no padding of its own: four pixels of two bytes fill the eight-byte rows, so
    // frame[y][x] addresses each pixel directly.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            if (test::rgb565_of(image->pixels[static_cast<std::size_t>(y) * 4 + x]) !=
                frame[y][x]) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The set makes the comparison independent of the order in which the directory is read, and any
// extra temporary file shows up in it.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class Screenshot : public ::testing::Test {
protected:
    test::ScratchDevice device;
    fs::path folder = device.host("Temp");
    fs::path target = folder / "shot.png";
    fs::path victim = folder / "victim";

    void SetUp() override { std::ofstream(victim) << "precious"; }
};

TEST_F(Screenshot, ALinkPlantedBesideTheTargetIsNeverWrittenThrough) {
    // Where a writer with a predictable name would put the frame first.
    const std::string planted = "shot.png.part" + std::to_string(::getpid());
    fs::create_symlink(victim, folder / planted);
    // The first round creates the target, the second replaces a regular file that is already
    // there.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(ce::write_rgb565_png(target, 4, 3, 8, &frame[0][0]));
        EXPECT_TRUE(shows_frame(target));
    }
    EXPECT_EQ(test::file_contents(victim), "precious");
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"shot.png", "victim", planted}))
        << "nothing is left beside the target";
}

TEST_F(Screenshot, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    // The lambdas capture nothing, so they convert to plain function pointers; target and victim
    // are handed in because they belong to the fixture.
    struct Case {
        const char* what;
        void (*make)(const fs::path& target, const fs::path& victim);
        fs::file_type kind;
    };
    const Case cases[] = {
        {"a link to a file", [](const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); },
         fs::file_type::symlink},
        {"a FIFO",
         [](const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); },
         fs::file_type::fifo},
        {"a folder", [](const fs::path& t, const fs::path&) { fs::create_directory(t); },
         fs::file_type::directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(target, victim);
        std::string failure;
        EXPECT_FALSE(ce::write_rgb565_png(target, 4, 3, 8, &frame[0][0], &failure));
        EXPECT_EQ(failure, "not a regular file");
        // symlink_status looks at the entry itself. With status, the link would be reported as the
        // regular file it points to.
        EXPECT_EQ(fs::symlink_status(target).type(), c.kind);
        EXPECT_EQ(test::file_contents(victim), "precious");
        EXPECT_EQ(names_in(folder), (std::set<std::string>{"shot.png", "victim"}));
        // Frees the name for the next kind of entry. For the link this removes the link and leaves
        // the victim.
        fs::remove(target);
    }
    // A folder that does not exist is told as such.
    std::string failure;
    // This failure carries the system's text for ENOENT, so a caller can tell it from a target of
    // the wrong kind.
    EXPECT_FALSE(
        ce::write_rgb565_png(folder / "none" / "shot.png", 4, 3, 8, &frame[0][0], &failure));
    EXPECT_EQ(failure, std::generic_category().message(ENOENT));
}

TEST_F(Screenshot, AScreenshotFileThatCannotBeWrittenIsToldOnceNotAtEveryFrame) {
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN", "4x3@96"};
    test::ScopedEnv screenshot{"CE_SCREENSHOT", target.string()};
    // Opening a FIFO for writing normally blocks until a reader comes, and there is none here, so
    // a present that simply opened the target would hang.
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    ce::DisplayConfig config{};
    auto shown = ce::Display::Create(nullptr, config);
    ASSERT_TRUE(shown);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(shown->begin_frame());
        // The frame counts as presented although its screenshot could not be written.
        EXPECT_TRUE(shown->present(0));
    }
    // The whole output is compared, so a second message from the later two frames would fail the
    // test.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "CE_SCREENSHOT: cannot write " + target.string() + ": not a regular file\n");
    EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::fifo);
}

} // namespace
