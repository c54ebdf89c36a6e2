/*
 * Checks a BMP reader against files built in memory, and a loader that finds its file by device
 * path. make_bmp encodes a known number into each pixel, and holds_numbered_pixels recomputes the
 * same numbers from the decoded surface, so a swapped, shifted or padded row shows up as a wrong
 * value. Broken inputs come from patching or cutting the bytes of a good file. The loader tests
 * write such files to a scratch device, then compare both the picture and the log text. The last
 * test takes its file from ImageMagick, so the reader is also checked against an encoder that
 * shares no code with make_bmp.
 */
#include "skin_ui/picture/bmp_reader.h"

#include "ce/display/memory_surface.h"
#include "platform/byte_buffer.h"
#include "platform/memory_input_stream.h"
#include "platform/registry.h"
#include "skin_ui/picture/default_bitmap.h"
#include "tests/support/device_log.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Stores the low byte first, as BMP fields and 16-bit pixels are laid out. The vector must already
// reach past at + 1, since nothing here grows it.
void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        // Going through unsigned gives negative sizes their two's complement bytes: -2 is stored
        // as FE FF FF FF.
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

// The tests fill this by position, as in {3, -2, 16, 54}, so the order of the fields matters. A
// negative height means the rows are stored top-down.
struct BmpSpec {
    std::int32_t width = 3;
    std::int32_t height = 2;
    std::uint16_t bits = 16;
    std::int32_t offset = 66; // the three colour masks of BI_BITFIELDS sit between
};

// pixel(column, picture row) = row * 16 + column + 1, stored in the file's row order with each
// row padded to four bytes.
std::uint16_t pixel(int column, int row) {
    // pixel(2, 1) is 19. The values are distinct only up to 16 columns; beyond that a row repeats
    // numbers of the next one, as pixel(16, 0) equals pixel(0, 1). No small picture holds a 0, so
    // a zeroed pixel can be told from a stored one.
    return static_cast<std::uint16_t>(row * 16 + column + 1);
}

// Needs an offset of at least 54, because the header bytes are filled in whatever the buffer's
// size, and a height that can be negated. Headers that break these rules are made by patching a
// finished file.
std::vector<std::uint8_t> make_bmp(const BmpSpec& spec) {
    const int rows = spec.height < 0 ? -spec.height : spec.height;
    // Bits rounded up to whole 32-bit units, then turned into bytes: width 3 gives 48 + 31 = 79,
    // 79 / 32 = 2, so 8 bytes, two of them padding.
    const int row_length = ((16 * spec.width + 31) / 32) * 4;
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(spec.offset) + static_cast<std::size_t>(row_length) * rows, 0xEE);
    // Only the headers are cleared. The mask area, any gap before the pixels and the row padding
    // keep 0xEE, so a reader that took pixels from there would return wrong numbers.
    std::fill(bytes.begin(), bytes.begin() + 54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, static_cast<std::int32_t>(bytes.size()));
    put32(bytes, 10, spec.offset);
    put32(bytes, 14, 40);
    put32(bytes, 18, spec.width);
    put32(bytes, 22, spec.height);
    put16(bytes, 26, 1);
    // Changes the header field alone; the pixels are written as 16 bits whatever it says.
    put16(bytes, 28, spec.bits);
    put32(bytes, 30, 3);
    for (int i = 0; i < rows; ++i) {
        // With a positive height the file starts with the bottom row: for height 2, file row 0
        // holds picture row 1.
        const int row = spec.height < 0 ? i : rows - 1 - i;
        for (int x = 0; x < spec.width; ++x) {
            put16(bytes, static_cast<std::size_t>(spec.offset) + i * row_length + x * 2,
                  pixel(x, row));
        }
    }
    return bytes;
}

std::unique_ptr<ce::MemorySurface> read(const std::vector<std::uint8_t>& bytes) {
    const ByteBuffer buffer(static_cast<int>(bytes.size()), bytes.data());
    MemoryInputStream stream(buffer);
    return read_bmp_565(stream);
}

::testing::AssertionResult holds_numbered_pixels(const ce::Surface& surface, int width,
                                                 int height) {
    // Compared first, so that the loops below never index past a surface of another size.
    if (surface.width() != width || surface.height() != height) {
        return ::testing::AssertionFailure()
               << "size " << surface.width() << "x" << surface.height();
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (surface.row(y)[x] != pixel(x, y)) {
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << surface.row(y)[x];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(BmpReader, ReadsTopDownAndBottomUpRowsOfOddWidths) {
    // Widths 1, 3 and 5 leave two bytes of padding in each row, width 2 leaves none.
    for (const int width : {1, 2, 3, 5}) {
        for (const int height : {-3, 3, 1}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            auto surface = read(make_bmp({width, height}));
            ASSERT_NE(surface, nullptr);
            EXPECT_TRUE(holds_numbered_pixels(*surface, width, height < 0 ? -height : height));
        }
    }
    // A pixel offset right after the headers (no masks) and a large one.
    for (const int offset : {54, 200}) {
        // At offset 200 there are 146 filler bytes between headers and pixels, so the reader has
        // to follow the offset field.
        auto surface = read(make_bmp({3, -2, 16, offset}));
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(holds_numbered_pixels(*surface, 3, 2));
    }
}

TEST(BmpReader, RefusesBrokenAndHostileHeaders) {
    struct Case {
        const char* name;
        BmpSpec spec;
    };
    const Case cases[] = {
        {"24 bits", {3, 2, 24, 54}},
        {"8 bits", {3, 2, 8, 54}},
        {"negative width", {-3, 2, 16, 54}},
        {"width too large", {max_bmp_side + 1, 1, 16, 54}},
        {"height too large", {1, max_bmp_side + 1, 16, 54}},
        {"height too small", {1, -max_bmp_side - 1, 16, 54}},
        {"too many pixels", {max_bmp_side, max_bmp_side, 16, 54}},
        {"offset inside the headers", {3, 2, 16, 20}},
        {"negative offset", {3, 2, 16, -100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the headers are written: a refused size must not be read (or made) at all.
        auto bytes = make_bmp({1, 1, c.spec.bits, 54});
        // Patched in afterwards because make_bmp sizes its buffer from the spec: offset 20 with a
        // 3 x 2 picture would give 36 bytes, too few for the headers.
        put32(bytes, 10, c.spec.offset);
        put32(bytes, 18, c.spec.width);
        put32(bytes, 22, c.spec.height);
        EXPECT_EQ(read(bytes), nullptr);
    }
    auto huge = make_bmp({1, 1});
    // INT_MIN has no positive counterpart in an int, so a reader cannot simply negate it to get
    // the row count.
    put32(huge, 22, INT_MIN);
    EXPECT_EQ(read(huge), nullptr);

    // Headers cut short anywhere.
    const auto whole = make_bmp({3, 2});
    // 14 bytes is the file header alone, 30 ends just before the compression field, and 53 is one
    // byte short of complete headers.
    for (const std::size_t length : {0u, 10u, 14u, 30u, 53u}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(read({whole.begin(), whole.begin() + length}), nullptr);
    }
}

TEST(BmpReader, AFileCutShortInsideThePixelsKeepsWhatItHasAndZeroesTheRest) {
    // Top-down, so the bytes lost at the end of the file belong to the lower rows of the picture.
    const auto whole = make_bmp({3, -3});
    // First row whole (8 bytes), second row one pixel and a half.
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + 66 + 8 + 3);
    auto surface = read(cut);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->row(0)[0], pixel(0, 0));
    EXPECT_EQ(surface->row(0)[2], pixel(2, 0));
    EXPECT_EQ(surface->row(1)[0], pixel(0, 1));
    // The low byte is left unchecked, so keeping or dropping the half pixel both pass.
    EXPECT_EQ(surface->row(1)[1] & 0xFF00, 0); // only its low byte was in the file
    EXPECT_EQ(surface->row(1)[2], 0);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(surface->row(2)[x], 0);
    }
}

TEST(BmpReader, AZeroSideGivesAnEmptySurface) {
    // A width of 0 makes the row length 31 / 32 = 0, so these files end at the pixel offset.
    for (const auto& [width, height] : {std::pair{0, 0}, {0, 2}, {3, 0}, {0, -4}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto surface = read(make_bmp({width, height}));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->width(), width);
        EXPECT_EQ(surface->height(), height < 0 ? -height : height);
    }
}

TEST(BmpReader, AShortFileMayNotClaimMuchMoreThanItHolds) {
    // The headers alone, claiming 4096 x 4096: 32 MiB from 54 bytes.
    auto claim = make_bmp({1, 1, 16, 54});
    claim.resize(54);
    put32(claim, 18, 4096);
    put32(claim, 22, 4096);
    EXPECT_EQ(read(claim), nullptr);

    // 256 x 256 (128 KiB of pixels) cut to a half, and to a third, still loads with its size; cut
    // to one row it claims too much.
    const auto whole = make_bmp({256, -256});
    const std::size_t pixels = whole.size() - 66;
    // Of 131072 pixel bytes, 65536 and 43690 are kept; the second cut falls inside row 85.
    for (const std::size_t kept : {pixels / 2, pixels / 3}) {
        SCOPED_TRACE(kept);
        auto surface = read({whole.begin(), whole.begin() + 66 + static_cast<long>(kept)});
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->height(), 256);
        EXPECT_EQ(surface->row(0)[0], pixel(0, 0));
    }
    EXPECT_EQ(read({whole.begin(), whole.begin() + 66 + 512}), nullptr);
    // Whole files of any size are not affected, nor is the unpadded end of the last row.
    const auto odd = make_bmp({3, 2});
    // The last row has 6 bytes of pixels and 2 of padding; only the padding is removed.
    EXPECT_NE(read({odd.begin(), odd.end() - 2}), nullptr);
}

class LoadPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    }

    // The stream is closed on return, so the whole file is on disk before a test loads it.
    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        std::ofstream file(device.host(relative), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    test::ScratchDevice device;
};

TEST_F(LoadPicture, AGoodFileGivesANamedPictureOfTheWholeBitmap) {
    write("Temp/tile.bmp", make_bmp({5, 4}));
    // The path is given without the extension, while the file on disk ends in .bmp.
    const Picture picture = load_565(u"\\Temp\\tile");
    ASSERT_FALSE(picture.is_default());
    EXPECT_EQ(picture.bitmap->name(), u"\\Temp\\tile");
    EXPECT_EQ(picture.source_start, (Point{0, 0}));
    EXPECT_EQ(picture.stretch_start, (Point{0, 0}));
    // The stretch zone spans the whole bitmap, which leaves no fixed head or tail on either axis.
    EXPECT_EQ(picture.stretch_end, (Point{5, 4}));
    EXPECT_EQ(picture.source_end, (Point{5, 4}));
    EXPECT_TRUE(holds_numbered_pixels(*picture.bitmap->surface(), 5, 4));
    EXPECT_EQ(test::log_text(device, "skin_ui_tests"), "");
}

TEST_F(LoadPicture, AFileThatIsNotSixteenBitsIsLoggedAndGivesTheDefaultPicture) {
    write("Temp/deep.bmp", make_bmp({3, 2, 24, 54}));
    EXPECT_TRUE(load_565(u"\\Temp\\deep").is_default());
    EXPECT_TRUE(load_565(u"\\Temp\\missing").is_default());
    // The whole log is compared, so each failed load must add exactly one line, and a missing file
    // gets the same message as one of the wrong depth.
    EXPECT_EQ(test::log_text(device, "skin_ui_tests"),
              "load_565 \\Temp\\deep is not 16bit bitmap\n"
              "load_565 \\Temp\\missing is not 16bit bitmap\n");
}

// ImageMagick's own RGB565 writer, run as a process of its own.
std::optional<std::string> imagemagick_version() {
    const std::filesystem::path convert = "/usr/bin/convert";
    if (!std::filesystem::exists(convert)) {
        return std::nullopt;
    }
    test::SpawnedProcess version(convert, {"-version"});
    auto line = version.read_line(10s);
    version.wait(10s);
    // Another program may be installed under this name, so the path alone is not enough.
    if (!line || line->find("ImageMagick") == std::string::npos) {
        return std::nullopt;
    }
    return line;
}

TEST_F(LoadPicture, ReadsARgb565FileWrittenByImageMagick) {
    if (!imagemagick_version()) {
        GTEST_SKIP() << "/usr/bin/convert is not ImageMagick";
    }
    // Each 8-bit channel lies just above a 565 step (the least v with v x range / 255 >= the
    // step), so that a writer that rounds and one that truncates give the same pixel.
    struct Colour {
        std::uint8_t red, green, blue;
        std::uint16_t pixel;
    };
    // For 132, 130, 132: 132 x 31 / 255 = 16.05 and 130 x 63 / 255 = 32.1, giving 16, 32, 16,
    // which pack to 0x8410.
    const Colour colours[] = {{255, 0, 0, 0xF800},   {0, 255, 0, 0x07E0},
                              {0, 0, 255, 0x001F},   {255, 255, 255, 0xFFFF},
                              {0, 0, 0, 0x0000},     {132, 130, 132, 0x8410},
                              {255, 0, 255, 0xF81F}, {66, 13, 206, 0x4079}};
    const int width = 3; // an odd width: padded rows
    const int height = 3;
    std::string ppm = "P6\n3 3\n255\n";
    std::vector<std::uint16_t> expected;
    for (int i = 0; i < width * height; ++i) {
        // Nine pixels from eight colours: the last one wraps round to red.
        const auto& c = colours[i % std::size(colours)];
        ppm += static_cast<char>(c.red);
        ppm += static_cast<char>(c.green);
        ppm += static_cast<char>(c.blue);
        expected.push_back(c.pixel);
    }
    const auto source = device.host("Temp/source.ppm");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // converter opens it.
    std::ofstream(source, std::ios::binary) << ppm;
    const auto target = device.host("Temp/magick.bmp");
    test::SpawnedProcess convert(
        "/usr/bin/convert", {source.string(), "-define", "bmp:subtype=RGB565", target.string()});
    ASSERT_EQ(convert.wait(30s), 0);

    const Picture picture = load_565(u"\\Temp\\magick");
    ASSERT_FALSE(picture.is_default()) << test::log_text(device, "skin_ui_tests");
    const ce::Surface& surface = *picture.bitmap->surface();
    ASSERT_EQ(surface.width(), width);
    ASSERT_EQ(surface.height(), height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(surface.row(y)[x], expected[y * width + x]) << x << "," << y;
        }
    }
}

} // namespace
