/*
 * Draws with fill_rect, blit and stretch_blit onto small surfaces that already hold a known
 * pattern, then compares the destination with a pixel-by-pixel prediction. A pixel outside the
 * predicted rectangle must still hold its own pattern, so drawing too much fails just as drawing
 * too little does. Source surfaces take the pattern with the base 0x8000, which lets the
 * prediction name the exact source pixel expected at each place. Row padding, which the pixel
 * loops cannot see, is checked separately where the surfaces have it. Two small operations defined
 * here count or record their calls, because pixels alone cannot show whether rows were drawn one
 * by one or joined.
 */
#include "skin_ui/raster/raster.h"

#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/key_row_op.h"
#include "skin_ui/raster/row_op.h"
#include "skin_ui/raster/solid_fill_op.h"
#include "skin_ui/raster/span_op.h"
#include "skin_ui/raster/surface_view.h"

#include "tests/skin_ui/surface_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using test::pattern_pixel;
using test::pattern_surface;
using test::pixel_at;

// One row of the fill table. Both rectangles leave out their right and bottom edges: position 1, 1
// with size 3 x 2 fills {1, 1, 4, 3}, that is columns 1 to 3 and rows 1 and 2.
struct FillCase {
    const char* name;
    int x, y, width, height;
    ClipRect clip;
    // The pixels filled: left, top, right, bottom; empty when nothing is.
    ClipRect filled;
};

// The destinations are 7 x 5: an odd width, so every row ends in padding (the pitch is 16
// bytes, not 14).
TEST(FillRect, FillsTheRectangleCutByClipAndSurface) {
    // The expected rectangle is the overlap of request, clip and surface. For the request at -2,
    // -1 of size 5 x 4, the right and bottom edges are both 3, and the clip starts at 1, 1, which
    // leaves {1, 1, 3, 3}. In the last row 2 + INT_MAX does not fit an int, so an edge computed in
    // plain int would overflow before the cut.
    const FillCase cases[] = {
        {"inside", 1, 1, 3, 2, {0, 0, 7, 5}, {1, 1, 4, 3}},
        {"zero width", 1, 1, 0, 2, {0, 0, 7, 5}, {}},
        {"negative height", 1, 1, 3, -2, {0, 0, 7, 5}, {}},
        {"left of and above the clip", -2, -1, 5, 4, {1, 1, 6, 4}, {1, 1, 3, 3}},
        {"larger than the clip", -10, -10, 40, 40, {2, 1, 5, 3}, {2, 1, 5, 3}},
        {"clip past the surface", -10, -10, 40, 40, {-5, -5, 50, 50}, {0, 0, 7, 5}},
        {"right of the clip", 5, 0, 3, 3, {0, 0, 4, 5}, {}},
        {"empty clip", 0, 0, 7, 5, {3, 3, 3, 4}, {}},
        // At the ends of the int range nothing may wrap round.
        {"x at INT_MIN", INT_MIN, 0, INT_MAX, 5, {0, 0, 7, 5}, {}},
        {"y at INT_MIN", 0, INT_MIN, 7, INT_MAX, {0, 0, 7, 5}, {}},
        {"clip left at INT_MAX", -1, 0, 5, 5, {INT_MAX, 0, INT_MAX, 5}, {}},
        {"clip right at INT_MIN", 1, 1, 3, 2, {0, 0, INT_MIN, 5}, {}},
        {"size at INT_MAX", 2, 1, INT_MAX, INT_MAX, {0, 0, 7, 5}, {2, 1, 7, 5}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case, so pixels filled by an earlier case cannot hide a missing
        // fill in this one.
        auto surface = pattern_surface(7, 5);
        fill_rect(surface.get(), c.x, c.y, c.width, c.height, c.clip, SolidFillOp(0xF81F));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                // An empty expected rectangle is {0, 0, 0, 0}: no x is below its right edge, so
                // the whole surface has to keep its pattern.
                const bool filled = x >= c.filled.left && x < c.filled.right && y >= c.filled.top &&
                                    y < c.filled.bottom;
                ASSERT_EQ(pixel_at(*surface, x, y), filled ? 0xF81F : pattern_pixel(x, y))
                    << x << ", " << y;
            }
        }
        // Seven pixels take 14 of the 16 bytes of a row. A fill that ran one pixel too far right
        // would land in the last two, where the loop above does not look.
        test::expect_padding_untouched(*surface);
    }
}

TEST(FillRect, WholeRowsWithoutPaddingAreFilledAsOneSpan) {
    // Width 8 has no row padding, so full-width rows lie end to end; 0xFFFF takes the byte fill.
    for (const std::uint16_t colour : {std::uint16_t{0x1234}, std::uint16_t{0xFFFF}}) {
        SCOPED_TRACE(colour);
        auto surface = pattern_surface(8, 5);
        // The test depends on this: 8 pixels of 2 bytes fill the pitch exactly. With a wider pitch
        // there would be a gap between rows and they could not be filled as one span.
        ASSERT_EQ(surface->pitch(), 16);
        // The request covers columns -3 to 16 and is cut to 0 to 7, so the rows become full width
        // only after clipping. Rows 0 and 4 keep their pattern and show a joined span that starts
        // early or ends late.
        fill_rect(surface.get(), -3, 1, 20, 3, {0, 0, 8, 5}, SolidFillOp(colour));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 8; ++x) {
                ASSERT_EQ(pixel_at(*surface, x, y), y >= 1 && y < 4 ? colour : pattern_pixel(x, y))
                    << x << ", " << y;
            }
        }
    }
}

// Counts the spans it is given.
class CountingSpanOp final : public SpanOp {
public:
    // Ignores the pixel range and draws nothing, so the count is the only effect.
    void apply(std::uint16_t*, std::uint16_t*) const override { ++spans; }
    // Mutable because apply is const and the operation is handed over as a const object.
    mutable int spans = 0;
};

TEST(FillRect, WithoutASurfaceDoesNothing) {
    const CountingSpanOp op;
    fill_rect(nullptr, 0, 0, 5, 5, {0, 0, 5, 5}, op);
    // The area asked for is not empty, so only the missing surface can explain a count of zero.
    SurfaceView({nullptr, {0, 0}, {5, 5}}).fill({0, 0}, {5, 5}, op);
    EXPECT_EQ(op.spans, 0);
    // The same fill onto a surface does reach the operation.
    auto surface = pattern_surface(7, 5);
    fill_rect(surface.get(), 0, 0, 5, 5, {0, 0, 5, 5}, op);
    // One span for each of the five rows: 5 of 7 columns is part of a row, so the rows cannot be
    // joined.
    EXPECT_EQ(op.spans, 5);
}

// One row of the blit table. The size belongs to the destination rectangle, and the source
// position is where its top left corner would be read before any clipping.
struct BlitCase {
    const char* name;
    int x, y, width, height, source_x, source_y;
    ClipRect clip;
    // The destination pixels written, and the source pixel that lands on the first of them.
    ClipRect written;
    // Read only when the written rectangle is not empty; the cases that draw nothing leave both at
    // 0.
    int from_x, from_y;
};

// Destination 9 x 7, source 5 x 4 (both odd widths).
TEST(Blit, CopiesTheClippedPartFromTheMatchingSourcePixels) {
    const ClipRect whole = {0, 0, 9, 7};
    // Cutting the left or top edge must move the source by the same amount: x = -2 with width 5
    // loses two columns, so column 0 takes source column 2 and three columns remain. A negative
    // source position is treated differently: -2, -1 is raised to 0, 0 while the destination stays
    // at 3, 1 with its full 3 x 2 size. The source's own edge cuts too: from column 2 of 5 only
    // three columns are left, whatever width was asked for.
    const BlitCase cases[] = {
        {"inside", 2, 1, 3, 2, 1, 1, whole, {2, 1, 5, 3}, 1, 1},
        {"zero width", 2, 1, 0, 2, 0, 0, whole, {}, 0, 0},
        {"negative height", 2, 1, 3, -1, 0, 0, whole, {}, 0, 0},
        {"left of the clip moves the source right", -2, 1, 5, 2, 0, 0, whole, {0, 1, 3, 3}, 2, 0},
        {"above a clip moves the source down", 3, 0, 2, 3, 0, 0, {0, 1, 9, 7}, {3, 1, 5, 3}, 0, 1},
        {"negative source leaves the destination", 3, 1, 3, 2, -2, -1, whole, {3, 1, 6, 3}, 0, 0},
        {"source narrower than the width", 1, 1, 8, 8, 2, 1, whole, {1, 1, 4, 4}, 2, 1},
        {"clip right and bottom", 4, 3, 5, 4, 0, 0, {0, 0, 6, 5}, {4, 3, 6, 5}, 0, 0},
        {"clip past the destination", 6, 5, 5, 4, 0, 0, {-3, -3, 20, 20}, {6, 5, 9, 7}, 0, 0},
        {"source position past the source", 1, 1, 3, 3, 5, 0, whole, {}, 0, 0},
        {"right of the clip", 7, 0, 2, 2, 0, 0, {0, 0, 7, 7}, {}, 0, 0},
        // At the ends of the int range nothing may wrap round.
        {"x at INT_MIN", INT_MIN, 0, INT_MAX, 3, 0, 0, whole, {}, 0, 0},
        {"source x at INT_MAX, cut at the clip", -2, 1, 5, 2, INT_MAX, 0, whole, {}, 0, 0},
        {"clip right at INT_MIN", 2, 1, 3, 2, 0, 0, {0, 0, INT_MIN, 7}, {}, 0, 0},
        {"size at INT_MAX", 6, 5, INT_MAX, INT_MAX, 1, 1, whole, {6, 5, 9, 7}, 1, 1},
    };
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto destination = pattern_surface(9, 7);
        auto source = pattern_surface(5, 4, 0x8000);
        blit(destination.get(), c.x, c.y, c.width, c.height, source.get(), c.source_x, c.source_y,
             c.clip, CopyRowOp());
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                const bool written = x >= c.written.left && x < c.written.right &&
                                     y >= c.written.top && y < c.written.bottom;
                // The distance from the written corner is added to the source corner. In the case
                // cut on the left, destination pixel 1, 1 is one column past the corner 0, 1, so
                // it expects source pixel 3, 0.
                const std::uint16_t expected =
                    written ? pattern_pixel(c.from_x + x - c.written.left,
                                            c.from_y + y - c.written.top, 0x8000)
                            : pattern_pixel(x, y);
                ASSERT_EQ(pixel_at(*destination, x, y), expected) << x << ", " << y;
            }
        }
        test::expect_padding_untouched(*destination);
    }
}

TEST(Blit, GoesThroughTheRowOperation) {
    auto destination = pattern_surface(4, 2);
    auto source = pattern_surface(4, 2, 0x8000);
    // Two source pixels get the key colour, one in each row. KeyRowOp skips them, so the
    // destination keeps its own pixels at 1, 0 and 3, 1, while a plain copy would overwrite them.
    source->row(0)[1] = 0xF81F;
    source->row(1)[3] = 0xF81F;
    blit(destination.get(), 0, 0, 4, 2, source.get(), 0, 0, {0, 0, 4, 2}, KeyRowOp());
    EXPECT_EQ(pixel_at(*destination, 0, 0), pattern_pixel(0, 0, 0x8000));
    EXPECT_EQ(pixel_at(*destination, 1, 0), pattern_pixel(1, 0));
    EXPECT_EQ(pixel_at(*destination, 2, 1), pattern_pixel(2, 1, 0x8000));
    EXPECT_EQ(pixel_at(*destination, 3, 1), pattern_pixel(3, 1));
}

// Copies like CopyRowOp and records each copy_row call: its length and the source position told.
class RecordingCopyOp final : public RowOp {
public:
    // The equality operator lets a whole list of calls be compared at once, which checks their
    // number and order as well as their contents.
    struct Call {
        std::ptrdiff_t count;
        int source_row;
        int source_column;
        bool operator==(const Call&) const = default;
    };

    // The flag becomes the answer of reads_source_position, which blit must respect when it
    // decides whether rows may be joined.
    explicit RecordingCopyOp(bool reads_position)
        : reads_position_(reads_position) {}

    void copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                  int source_row, int source_column) const override {
        calls.push_back({last - first, source_row, source_column});
        std::copy(source, source + (last - first), first);
    }
    // This and the two loops after it do nothing, since an unscaled blit is expected to use
    // copy_row. A blit that took one of them would show up as missing calls and missing pixels.
    void copy_row_stepped(std::uint16_t*, std::uint16_t*, const std::uint16_t*, std::int32_t,
                          std::int32_t, int) const override {}
    void copy_row_shifted(std::uint16_t*, const std::uint16_t*, std::int32_t, int, int,
                          int) const override {}
    void copy_row_wrapped(std::uint16_t*, const std::uint16_t*, std::int32_t, int, int,
                          std::int32_t, std::int32_t, int) const override {}
    bool reads_source_position() const override { return reads_position_; }
    std::unique_ptr<RowOp> clone() const override {
        // The copy also takes the calls recorded so far, and from then on the two lists grow
        // apart.
        return std::make_unique<RecordingCopyOp>(*this);
    }

    mutable std::vector<Call> calls;

private:
    bool reads_position_;
};

// Width 8 has no row padding: rows of both surfaces lie end to end.
TEST(Blit, WholeUnpaddedRowsGoAsOneRowUnlessTheOperationReadsPositions) {
    using Call = RecordingCopyOp::Call;
    for (const bool reads_position : {false, true}) {
        SCOPED_TRACE(reads_position);
        auto destination = pattern_surface(8, 6);
        auto source = pattern_surface(8, 6, 0x8000);
        const RecordingCopyOp op(reads_position);
        // Nine rows are asked for, but the destination has 4 left below row 2 and the source 5
        // from row 1, so 4 are drawn. They come as one run of 4 x 8 = 32 pixels, or as four calls
        // with source rows 1 to 4 when the operation needs to know each row.
        blit(destination.get(), 0, 2, 8, 9, source.get(), 0, 1, {0, 0, 8, 6}, op);
        const std::vector<Call> expected_calls =
            reads_position ? std::vector<Call>{{8, 1, 0}, {8, 2, 0}, {8, 3, 0}, {8, 4, 0}}
                           : std::vector<Call>{{32, 1, 0}};
        EXPECT_EQ(op.calls, expected_calls);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                ASSERT_EQ(pixel_at(*destination, x, y),
                          y >= 2 ? pattern_pixel(x, y - 1, 0x8000) : pattern_pixel(x, y))
                    << x << ", " << y;
            }
        }
    }
    // Part of a row, or a padded source, keeps row by row.
    auto destination = pattern_surface(8, 4);
    auto padded = pattern_surface(9, 4);
    const RecordingCopyOp op(false);
    blit(destination.get(), 0, 0, 8, 4, padded.get(), 0, 0, {0, 0, 8, 4}, op);
    // Seven of eight columns, taken from rows 2 and 3 of the same surface. The rows read and
    // written do not overlap, so the copy's result is well defined.
    blit(destination.get(), 1, 0, 7, 2, destination.get(), 0, 2, {0, 0, 8, 4}, op);
    // Both blits add to the same record: four rows from the padded source and two partial rows.
    EXPECT_EQ(op.calls.size(), 6u);
}

// A surface drawn one row down onto itself gives what drawing it row by row from the top gives,
// whether its rows go one by one or as one.
TEST(Blit, OntoItselfOneRowDownRepeatsTheFirstRow) {
    for (const int width : {7, 8}) {
        SCOPED_TRACE(width);
        auto surface = pattern_surface(width, 5);
        // Source rows 0 to 3 go onto rows 1 to 4, so each row read after the first has just been
        // written and row 0 spreads to the bottom. A copy that protected overlapping data, as
        // memmove does, would only shift the rows down and fail here.
        blit(surface.get(), 0, 1, width, 4, surface.get(), 0, 0, {0, 0, width, 5}, CopyRowOp());
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(pixel_at(*surface, x, y), pattern_pixel(x, 0)) << x << ", " << y;
            }
        }
    }
}

TEST(Blit, WithoutDestinationOrSourceDoesNothing) {
    auto surface = pattern_surface(3, 3);
    blit(nullptr, 0, 0, 3, 3, surface.get(), 0, 0, {0, 0, 3, 3}, CopyRowOp());
    blit(surface.get(), 0, 0, 3, 3, nullptr, 0, 0, {0, 0, 3, 3}, CopyRowOp());
    // Only the second call has a destination that could have been changed; the first one just has
    // to return.
    EXPECT_EQ(pixel_at(*surface, 1, 1), pattern_pixel(1, 1));
}

// Every destination pixel of a stretch from its expected source column and row.
void expect_stretched(const ce::Surface& destination, const ClipRect& written, int (*column)(int),
                      int (*row)(int)) {
    for (int y = 0; y < destination.height(); ++y) {
        for (int x = 0; x < destination.width(); ++x) {
            const bool inside =
                x >= written.left && x < written.right && y >= written.top && y < written.bottom;
            // The two functions get absolute destination coordinates, so each caller subtracts the
            // left or top of its own stretch. They are called only inside the written rectangle
            // and need not make sense elsewhere.
            const std::uint16_t expected =
                inside ? pattern_pixel(column(x), row(y), 0x8000) : pattern_pixel(x, y);
            // A failed assertion leaves only this helper, so the calling test still runs the
            // checks that follow.
            ASSERT_EQ(pixel_at(destination, x, y), expected) << x << ", " << y;
        }
    }
}

TEST(StretchBlit, TenByTenOntoTwentyByFortyDoublesColumnsAndQuadruplesRows) {
    auto destination = pattern_surface(21, 41);
    auto source = pattern_surface(10, 10, 0x8000);
    // The column step is 10 x 1024 / 20 = 512 and the row step 256. Column 5 is at 5 x 512 = 2560,
    // and 2560 >> 10 = 2. The destination has one column and one row to spare, which must stay
    // untouched.
    stretch_blit(destination.get(), 0, 0, 20, 40, source.get(), 0, 0, 10, 10, {0, 0, 21, 41},
                 CopyRowOp());
    expect_stretched(
        *destination, {0, 0, 20, 40}, [](int x) { return x / 2; }, [](int y) { return y / 4; });
    test::expect_padding_untouched(*destination);
}

// Rows long enough for the vector loops, stretched up by a factor that is not whole onto a surface
// whose pitch puts each row at another alignment, over a clip that cuts the first columns and
// rows, and by two onto one whose rows share their alignment.
TEST(StretchBlit, LongRowsAtEveryAlignmentTakeTheirOwnSourceColumns) {
    auto destination = pattern_surface(103, 40);
    auto source = pattern_surface(80, 30, 0x8000);
    // 71 -> 97 columns: step 71 x 1024 / 97 = 749; 17 -> 37 rows: step 470.
    stretch_blit(destination.get(), 3, 1, 97, 37, source.get(), 5, 2, 71, 17, {4, 3, 103, 40},
                 CopyRowOp());
    // Positions count from the unclipped corner 3, 1, even though the clip starts at 4, 3. Column
    // 4 is at 749, still source column 5; column 5 is at 1498 and takes source column 6.
    expect_stretched(
        *destination, {4, 3, 100, 38}, [](int x) { return 5 + ((x - 3) * 749 >> 10); },
        [](int y) { return 2 + ((y - 1) * 470 >> 10); });
    auto doubled = pattern_surface(112, 40);
    stretch_blit(doubled.get(), 1, 0, 100, 40, source.get(), 0, 0, 50, 20, {0, 0, 112, 40},
                 CopyRowOp());
    expect_stretched(
        *doubled, {1, 0, 101, 40}, [](int x) { return (x - 1) / 2; }, [](int y) { return y / 2; });
    test::expect_padding_untouched(*doubled);
}

TEST(StretchBlit, StepsAreTruncatedFixedPoint) {
    // 3 -> 7 columns: step 3 x 1024 / 7 = 438; 5 -> 3 rows: step 1706.
    auto destination = pattern_surface(9, 4);
    // The seven columns are at 0, 438, 876, 1314, 1752, 2190 and 2628, which gives source columns
    // 2, 2, 2, 3, 3, 4, 4. The three rows are at 0, 1706 and 3412 and take source rows 1, 2 and 4.
    auto source = pattern_surface(8, 8, 0x8000);
    stretch_blit(destination.get(), 1, 0, 7, 3, source.get(), 2, 1, 3, 5, {0, 0, 9, 4},
                 CopyRowOp());
    expect_stretched(
        *destination, {1, 0, 8, 3}, [](int x) { return 2 + ((x - 1) * 438 >> 10); },
        [](int y) { return 1 + (y * 1706 >> 10); });
}

TEST(StretchBlit, ClipLeftAndTopAdvanceTheSourcePosition) {
    auto destination = pattern_surface(8, 8);
    auto source = pattern_surface(4, 4, 0x8000);
    // The clip removes four columns and three rows at a step of 512. Rows therefore start at 1536,
    // source row 1 and a half, and the half must be kept: row 3 is then at 2048 and takes source
    // row 2. Starting from a whole row 1 would repeat it.
    stretch_blit(destination.get(), -3, -1, 8, 8, source.get(), 0, 0, 4, 4, {1, 2, 4, 6},
                 CopyRowOp());
    expect_stretched(
        *destination, {1, 2, 4, 6}, [](int x) { return (x + 3) / 2; },
        [](int y) { return (y + 1) / 2; });
}

TEST(StretchBlit, DrawsNothingForEmptyOrOutOfBoundsRectangles) {
    struct Case {
        const char* name;
        int width, height, source_x, source_y, source_width, source_height;
    };
    // Unlike blit, which cuts a source rectangle that sticks out, a stretch draws nothing unless
    // the rectangle lies wholly inside the source: 1 + 4 columns pass the width of 4, and 2 + 3
    // rows the height.
    const Case cases[] = {
        {"zero width", 0, 4, 0, 0, 4, 4},
        {"negative height", 4, -1, 0, 0, 4, 4},
        {"negative source x", 4, 4, -1, 0, 4, 4},
        {"negative source height", 4, 4, 0, 0, 4, -2},
        {"past the source's right", 4, 4, 1, 0, 4, 4},
        {"past the source's bottom", 4, 4, 0, 2, 4, 3},
        {"empty source at the edge", 4, 4, 4, 0, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto destination = pattern_surface(6, 6);
        auto source = pattern_surface(4, 4, 0x8000);
        stretch_blit(destination.get(), 0, 0, c.width, c.height, source.get(), c.source_x,
                     c.source_y, c.source_width, c.source_height, {0, 0, 6, 6}, CopyRowOp());
        expect_stretched(
            *destination, {}, [](int x) { return x; }, [](int y) { return y; });
    }
}

// At the ends of the int range nothing may wrap round.
TEST(StretchBlit, ExtremeCoordinatesDrawOnlyWhatLiesInside) {
    struct Case {
        const char* name;
        int x, width;
        ClipRect clip;
        ClipRect written;
    };
    // INT_MIN + INT_MAX is -1, so the first rectangle ends left of the surface. The last one ends
    // at -2^30 + 2^30 + 4 = 4, which leaves columns 0 to 3 visible although it starts a billion
    // pixels away.
    const Case cases[] = {
        {"x at INT_MIN", INT_MIN, INT_MAX, {0, 0, 6, 6}, {}},
        {"clip right at INT_MIN", 1, 4, {0, 0, INT_MIN, 6}, {}},
        {"clip left at INT_MAX", -1, 4, {INT_MAX, 0, INT_MAX, 6}, {}},
        // 4 source columns over 2^30 + 4 pixels: a step of 0, so every pixel samples column 0.
        {"far left of the clip", -(1 << 30), (1 << 30) + 4, {0, 0, 6, 6}, {0, 0, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto destination = pattern_surface(6, 6);
        auto source = pattern_surface(4, 4, 0x8000);
        stretch_blit(destination.get(), c.x, 0, c.width, 4, source.get(), 0, 0, 4, 4, c.clip,
                     CopyRowOp());
        expect_stretched(
            *destination, c.written, [](int) { return 0; }, [](int y) { return y; });
    }
}

// 22.10 fixed point steps through at most 2^21 source pixels: a wider source rectangle would
// give a step past the int32 range, so it draws nothing.
TEST(StretchBlit, ASourceTooWideForFixedPointDrawsNothing) {
    auto destination = pattern_surface(4, 1);
    auto source = ce::create_memory_surface(1 << 21, 1);
    ASSERT_NE(source, nullptr);
    // One colour throughout, so the check of the accepted stretch does not depend on which column
    // is sampled.
    std::fill_n(source->row(0), 1 << 21, std::uint16_t{0x8000});
    stretch_blit(destination.get(), 0, 0, 4, 1, source.get(), 0, 0, 1 << 21, 1, {0, 0, 4, 1},
                 CopyRowOp());
    expect_stretched(
        *destination, {}, [](int x) { return x; }, [](int y) { return y; });
    // One pixel less fits, and is drawn.
    stretch_blit(destination.get(), 0, 0, 4, 1, source.get(), 0, 0, (1 << 21) - 1, 1, {0, 0, 4, 1},
                 CopyRowOp());
    // The accepted width gives (2^21 - 1) x 1024 = 2147482624, just under the int32 maximum of
    // 2147483647, while 2^21 x 1024 is 2^31 and one past it.
    EXPECT_EQ(pixel_at(*destination, 3, 0), 0x8000);
}

TEST(StretchBlit, AClipOutsideTheDestinationIsCutToIt) {
    auto destination = pattern_surface(5, 3);
    auto source = pattern_surface(2, 2, 0x8000);
    // The stretch would run to column 10 and row 9, and the clip allows more than the surface has,
    // so the surface's own edges must stop it at 5 and 3. At a step of 256 all the pixels drawn
    // come from source pixel 0, 0.
    stretch_blit(destination.get(), 2, 1, 8, 8, source.get(), 0, 0, 2, 2, {-4, -4, 40, 40},
                 CopyRowOp());
    expect_stretched(
        *destination, {2, 1, 5, 3}, [](int x) { return (x - 2) / 4; },
        [](int y) { return (y - 1) / 4; });
    test::expect_padding_untouched(*destination);
}

} // namespace
