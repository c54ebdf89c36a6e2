#include "skin_ui/raster/add_row_op.h"
#include "skin_ui/raster/alpha_row_op.h"
#include "skin_ui/raster/blend_row_op.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/key_row_op.h"
#include "skin_ui/raster/mark_changed_row_op.h"
#include "skin_ui/raster/rule_row_op_loops.h"
#include "skin_ui/raster/stepped_row_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Pixel = std::uint16_t;

// The combine rules as the drawing conventions define them, pixel by pixel.
Pixel half(Pixel d) {
    return static_cast<Pixel>((d >> 1) & 0x7BEF);
}
Pixel quarter(Pixel d) {
    return static_cast<Pixel>((d >> 2) & 0x39E7);
}
bool is_key(Pixel s) {
    return s == 0xF81F;
}
bool is_marked(Pixel s) {
    return (s & 0x20) != 0;
}
Pixel add_rule(Pixel d, Pixel s, Pixel added) {
    if (is_key(s)) {
        return d;
    }
    return is_marked(s) ? s : static_cast<Pixel>(s + added);
}

using Rule = std::function<Pixel(Pixel d, Pixel s)>;

Rule copy_rule = [](Pixel, Pixel s) { return s; };
Rule key_rule = [](Pixel d, Pixel s) { return is_key(s) ? d : s; };
Rule add_quarter_rule = [](Pixel d, Pixel s) { return add_rule(d, s, quarter(d)); };
Rule add_half_rule = [](Pixel d, Pixel s) { return add_rule(d, s, half(d)); };
Rule add_three_quarters_rule = [](Pixel d, Pixel s) {
    return add_rule(d, s, static_cast<Pixel>(half(d) + quarter(d)));
};
Rule marked_only_rule = [](Pixel d, Pixel s) { return is_marked(s) ? s : d; };
Rule blend_rule(int flags) {
    return [flags](Pixel d, Pixel s) -> Pixel {
        if (is_key(s)) {
            return 0xF81F;
        }
        if (is_marked(s)) {
            return static_cast<Pixel>(d | 0x20);
        }
        unsigned sum = s;
        sum += (flags & 0x100) ? d : 0;
        sum += (flags & 0x80) ? half(d) : 0;
        sum += (flags & 0x40) ? quarter(d) : 0;
        return static_cast<Pixel>(sum);
    };
}
Rule mark_changed_rule = [](Pixel d, Pixel s) { return s == d ? s : static_cast<Pixel>(s | 0x20); };

struct OpCase {
    std::string name;
    std::function<std::unique_ptr<RowOp>()> make;
    Rule rule;
};

void PrintTo(const OpCase& op_case, std::ostream* out) {
    *out << op_case.name;
}

template <class Op, class... Args>
std::function<std::unique_ptr<RowOp>()> maker(Args... args) {
    return [=] { return std::make_unique<Op>(args...); };
}

std::vector<OpCase> op_cases() {
    return {
        {"Copy", maker<CopyRowOp>(), copy_rule},
        {"Key", maker<KeyRowOp>(), key_rule},
        {"AddQuarter", maker<AddQuarterRowOp>(), add_quarter_rule},
        {"AddHalf", maker<AddHalfRowOp>(), add_half_rule},
        {"AddThreeQuarters", maker<AddThreeQuartersRowOp>(), add_three_quarters_rule},
        {"MarkedOnly", maker<MarkedOnlyRowOp>(), marked_only_rule},
        {"Blend0", maker<BlendRowOp>(0), blend_rule(0)},
        {"BlendQuarter", maker<BlendRowOp>(0x40), blend_rule(0x40)},
        {"BlendHalf", maker<BlendRowOp>(0x80), blend_rule(0x80)},
        {"BlendWhole", maker<BlendRowOp>(0x100), blend_rule(0x100)},
        {"BlendHalfQuarter", maker<BlendRowOp>(0xC0), blend_rule(0xC0)},
        {"BlendWholeQuarter", maker<BlendRowOp>(0x140), blend_rule(0x140)},
        {"BlendWholeHalf", maker<BlendRowOp>(0x180), blend_rule(0x180)},
        {"BlendAll", maker<BlendRowOp>(0x1C0), blend_rule(0x1C0)},
        // Bits beside the three adds change nothing.
        {"BlendHalfAmongOtherBits", maker<BlendRowOp>(0x7A80), blend_rule(0x7A80)},
        {"MarkChanged", maker<MarkChangedRowOp>(), mark_changed_rule},
        {"AlphaMinus5", maker<AlphaRowOp>(-5), key_rule},
        {"Alpha63", maker<AlphaRowOp>(63), key_rule},
        {"Alpha64", maker<AlphaRowOp>(64), add_quarter_rule},
        {"Alpha128", maker<AlphaRowOp>(128), add_half_rule},
        {"Alpha191", maker<AlphaRowOp>(191), add_half_rule},
        {"Alpha192", maker<AlphaRowOp>(192), add_three_quarters_rule},
        {"Alpha255", maker<AlphaRowOp>(255), add_three_quarters_rule},
        {"Alpha256", maker<AlphaRowOp>(256), marked_only_rule},
        {"Alpha300", maker<AlphaRowOp>(300), marked_only_rule},
    };
}

// Destinations that reach every corner of the rules: black, white, the key, marked and unmarked
// near-whites, single channels, and mixed values whose halves and quarters carry.
const std::vector<Pixel> destinations = {0x0000, 0xFFFF, 0xF81F, 0x0020, 0xFFDF,
                                         0x7BEF, 0x8410, 0x07E0, 0xF800, 0x001F,
                                         0x1234, 0xA5A5, 0x5A5A, 0x0841, 0xFFFE};

std::vector<Pixel> every_pixel() {
    std::vector<Pixel> pixels(65536);
    for (unsigned i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<Pixel>(i);
    }
    return pixels;
}

class RowOpRules : public testing::TestWithParam<OpCase> {};

// Every loop over all 65,536 source pixels, each against every destination: the loops walk the
// source in their own ways but must all give the rule's result.
TEST_P(RowOpRules, EveryLoopAppliesTheRuleToEverySourcePixel) {
    const OpCase& op_case = GetParam();
    const std::unique_ptr<RowOp> op = op_case.make();
    const std::vector<Pixel> source = every_pixel();
    const int n = static_cast<int>(source.size());
    for (const Pixel d : destinations) {
        SCOPED_TRACE(testing::Message() << "destination 0x" << std::hex << d);
        std::vector<Pixel> expected(source.size());
        for (int i = 0; i < n; ++i) {
            expected[i] = op_case.rule(d, source[i]);
        }

        std::vector<Pixel> row(source.size(), d);
        op->copy_row(row.data(), row.data() + n, source.data(), 0, 0);
        EXPECT_EQ(row, expected) << "copy_row";

        row.assign(source.size(), d);
        op->copy_row_stepped(row.data(), row.data() + n, source.data(), 0, 1024, 0);
        EXPECT_EQ(row, expected) << "copy_row_stepped";

        row.assign(source.size(), d);
        op->copy_row_shifted(row.data(), source.data(), 0, n, 0, 0);
        EXPECT_EQ(row, expected) << "copy_row_shifted";

        row.assign(source.size(), d);
        op->copy_row_wrapped(row.data(), source.data(), 0, n, 0, 0, n, 0);
        EXPECT_EQ(row, expected) << "copy_row_wrapped";

        // Each source pixel twice: the stepped loop at half steps, the shifted one by 1, the
        // wrapped one by 1 over a wrap that is never reached.
        std::vector<Pixel> doubled(2 * source.size());
        for (int i = 0; i < 2 * n; ++i) {
            doubled[i] = expected[i / 2];
        }
        std::vector<Pixel> wide(2 * source.size(), d);
        op->copy_row_stepped(wide.data(), wide.data() + 2 * n, source.data(), 0, 512, 0);
        EXPECT_EQ(wide, doubled) << "copy_row_stepped, half steps";

        wide.assign(2 * source.size(), d);
        op->copy_row_shifted(wide.data(), source.data(), 0, 2 * n, 1, 0);
        EXPECT_EQ(wide, doubled) << "copy_row_shifted by 1";

        wide.assign(2 * source.size(), d);
        op->copy_row_wrapped(wide.data(), source.data(), 0, 2 * n, 1, 0, 2 * n + 1, 0);
        EXPECT_EQ(wide, doubled) << "copy_row_wrapped by 1";
    }
}

// A source row with the key colour every seventh pixel and a destination row of mixed pixels,
// some equal to the source pixel beside them, for the short-row tests.
struct ShortRows {
    std::vector<Pixel> source;
    std::vector<Pixel> start;
};

ShortRows short_rows() {
    ShortRows rows{std::vector<Pixel>(200), std::vector<Pixel>(200)};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245 + 12345;
        return static_cast<Pixel>(seed >> 12);
    };
    for (std::size_t i = 0; i < rows.source.size(); ++i) {
        rows.source[i] = i % 7 == 0 ? 0xF81F : next();
        rows.start[i] = i % 11 == 0 ? rows.source[i] : next();
    }
    return rows;
}

// Short rows at every offset of destination and source, so that the vector loops' heads, tails
// and unaligned starts are all taken (32 destination offsets: every pixel alignment within a
// vector of 64 bytes; lengths up to a head, two rounds of two vectors, one more and a tail), with
// mixed destination content.
TEST_P(RowOpRules, ShortRowsAtEveryOffset) {
    const OpCase& op_case = GetParam();
    const std::unique_ptr<RowOp> op = op_case.make();
    const auto [source, start] = short_rows();
    for (int destination_offset = 0; destination_offset < 32; ++destination_offset) {
        for (int source_offset = 0; source_offset < 4; ++source_offset) {
            for (int length = 1; length <= 160; ++length) {
                std::vector<Pixel> row = start;
                std::vector<Pixel> expected = start;
                for (int i = 0; i < length; ++i) {
                    expected[destination_offset + i] =
                        op_case.rule(start[destination_offset + i], source[source_offset + i]);
                }
                Pixel* first = row.data() + destination_offset;
                op->copy_row(first, first + length, source.data() + source_offset, 0, 0);
                ASSERT_EQ(row, expected) << "offsets " << destination_offset << ", "
                                         << source_offset << ", length " << length;
            }
        }
    }
}

// Every source pixel against destinations that change from pixel to pixel, so that the lanes of
// one vector each meet their own pair: the row of all 65,536 sources over rows of destinations
// walking the same values at other strides and offsets.
TEST_P(RowOpRules, EverySourcePixelAgainstChangingDestinations) {
    const OpCase& op_case = GetParam();
    const std::unique_ptr<RowOp> op = op_case.make();
    const std::vector<Pixel> source = every_pixel();
    const int n = static_cast<int>(source.size());
    for (const unsigned stride : {1u, 3u, 257u, 40503u}) {
        for (unsigned offset = 0; offset < 65536; offset += 4099) {
            std::vector<Pixel> row(source.size());
            for (int i = 0; i < n; ++i) {
                row[i] = static_cast<Pixel>(i * stride + offset);
            }
            std::vector<Pixel> expected(source.size());
            for (int i = 0; i < n; ++i) {
                expected[i] = op_case.rule(row[i], source[i]);
            }
            op->copy_row(row.data(), row.data() + n, source.data(), 0, 0);
            ASSERT_EQ(row, expected) << "stride " << stride << ", offset " << offset;
        }
    }
}

// Stretched rows at steps up and down, at every phase that matters, over lengths that end in
// every part of a vector round and at several destination alignments. The source row ends at the
// last pixel the row reads, so a loop that reads past it is caught by the address checker.
TEST_P(RowOpRules, SteppedRowsAtEveryStepPhaseAndLength) {
    const OpCase& op_case = GetParam();
    const std::unique_ptr<RowOp> op = op_case.make();
    std::uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1103515245 + 12345;
        return static_cast<Pixel>(seed >> 12);
    };
    std::vector<Pixel> pool(512);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        pool[i] = i % 5 == 0 ? 0xF81F : next();
    }
    std::vector<Pixel> start(128);
    for (Pixel& pixel : start) {
        pixel = next();
    }
    for (const int step : {0, 1, 300, 512, 747, 1000, 1023, 1024, 1025, 1536, 2048, 5000}) {
        for (const int phase : {0, 1, 511, 1023}) {
            for (int length = 1; length <= 70; ++length) {
                const std::int32_t position = 3 * 1024 + phase;
                const int last = (position + step * (length - 1)) >> 10;
                const std::vector<Pixel> source(pool.begin(), pool.begin() + last + 1);
                // One plan for all the rows of this position, step and length, whatever their
                // alignment, as a stretch uses it.
                SteppedRowPlan plan(position, step, length);
                for (const int offset : {0, 1, 7, 8, 15, 16, 23}) {
                    std::vector<Pixel> expected = start;
                    for (int i = 0; i < length; ++i) {
                        expected[offset + i] =
                            op_case.rule(start[offset + i], source[(position + i * step) >> 10]);
                    }
                    std::vector<Pixel> row = start;
                    Pixel* first = row.data() + offset;
                    op->copy_row_stepped(first, first + length, source.data(), position, step, 0);
                    ASSERT_EQ(row, expected) << "step " << step << ", phase " << phase
                                             << ", length " << length << ", offset " << offset;
                    row = start;
                    op->copy_rows_planned(&first, 1, source.data(), plan, 0);
                    ASSERT_EQ(row, expected) << "planned: step " << step << ", phase " << phase
                                             << ", length " << length << ", offset " << offset;
                }
            }
        }
    }
}

// The straight loop's vector forms, each this processor can run tried by itself (the row
// operations take only the widest), at every destination alignment within a vector of 32 pixels
// and lengths through a head, two rounds of two vectors, one more and a tail.
template <class Op>
void check_straight_forms(const Op& op, const Rule& rule) {
    using Form = void (*)(const Op&, Pixel*, const Pixel*, std::ptrdiff_t);
    struct Case {
        const char* name;
        bool runs;
        Form form;
    };
    const Case forms[] = {
        {"baseline", true, &row_loops::combine_vectors_baseline<Op>},
#if HAS_X86_VECTOR_FORMS
        {"AVX2", row_loops::processor_has_avx2(), &row_loops::combine_vectors_avx2<Op>},
        {"AVX-512", row_loops::processor_has_avx512_words(),
         &row_loops::combine_vectors_avx512<Op>},
#endif
    };
    const auto [source, start] = short_rows();
    for (const Case& form : forms) {
        if (!form.runs) {
            continue;
        }
        SCOPED_TRACE(form.name);
        for (int offset = 0; offset < 32; ++offset) {
            for (int length = 0; length <= 160; ++length) {
                std::vector<Pixel> row = start;
                std::vector<Pixel> expected = start;
                for (int i = 0; i < length; ++i) {
                    expected[offset + i] = rule(start[offset + i], source[3 + i]);
                }
                form.form(op, row.data() + offset, source.data() + 3, length);
                ASSERT_EQ(row, expected) << "offset " << offset << ", length " << length;
            }
        }
    }
}

TEST(StraightLanes, EveryVectorFormThisProcessorRunsAppliesTheRule) {
    check_straight_forms(KeyRowOp(), key_rule);
    check_straight_forms(AddThreeQuartersRowOp(), add_three_quarters_rule);
    check_straight_forms(BlendRule<BlendRowOp::add_flags>(), blend_rule(0x1C0));
    check_straight_forms(MarkChangedRowOp(), mark_changed_rule);
}

#if HAS_X86_VECTOR_FORMS
// The processor runs one vector form of the stepped loop; each one it can run is tried here by
// itself. What a form does must match the rule, and it must leave the pixels it does not do.
TEST(SteppedLanes, EveryVectorFormThisProcessorRunsPicksTheRightPixels) {
    using Form = std::ptrdiff_t (*)(const AddHalfRowOp&, Pixel*, const Pixel*, std::int64_t,
                                    std::int32_t, std::ptrdiff_t, std::int64_t);
    struct Case {
        const char* name;
        bool runs;
        Form form;
    };
    const Case forms[] = {
        {"AVX2", row_loops::processor_has_avx2(), &row_loops::stepped_lanes_avx2<AddHalfRowOp>},
        {"AVX-512", row_loops::processor_has_avx512_words(),
         &row_loops::stepped_lanes_avx512<AddHalfRowOp>},
    };
    std::vector<Pixel> pool(600);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        pool[i] = static_cast<Pixel>(i % 5 == 0 ? 0xF81F : 0x0841 * i + (i % 3 == 0 ? 0x20 : 0));
    }
    const AddHalfRowOp op;
    int rounds_done = 0;
    for (const Case& form : forms) {
        if (!form.runs) {
            continue;
        }
        SCOPED_TRACE(form.name);
        for (const int step : {0, 1, 300, 512, 747, 1000, 1023, 1024}) {
            for (const int phase : {0, 1, 700, 1023}) {
                for (int length = 16; length <= 200; length += 7) {
                    const std::int64_t position = 60 * 1024 + phase;
                    const auto last = (position + std::int64_t{step} * (length - 1)) >> 10;
                    const std::vector<Pixel> source(pool.begin(), pool.begin() + last + 1);
                    // Destinations at several alignments within a vector of 32 pixels; the
                    // pixels around the row must stay as they are.
                    for (const int offset : {0, 1, 8, 17, 31}) {
                        std::vector<Pixel> row(length + 64, 0x5A5A);
                        const std::ptrdiff_t done = form.form(
                            op, row.data() + offset, source.data(), position, step, length, last);
                        rounds_done += done > 0;
                        for (int i = 0; i < length + 64; ++i) {
                            const int k = i - offset;
                            const Pixel expected =
                                k >= 0 && k < done
                                    ? add_half_rule(0x5A5A, source[(position + k * step) >> 10])
                                    : Pixel{0x5A5A};
                            ASSERT_EQ(row[i], expected)
                                << "step " << step << ", phase " << phase << ", length " << length
                                << ", offset " << offset << ", pixel " << k;
                        }
                    }
                }
            }
        }
    }
    if (rounds_done == 0) {
        GTEST_SKIP() << "this processor runs no vector form of the stepped loop";
    }
}

// The AVX2 form of a plan's rows, tried by itself (with AVX-512 the row operations take the
// stepped loop's own form): three rows from one source row at every destination alignment within
// a vector of 32 pixels, at pitches that keep the rows at one alignment (two go together) and that
// do not. Each plan serves all of them, as the rows of a stretch share it. Only the rows' pixels
// may change, and the source row ends at the last pixel a row reads.
TEST(PlannedLanes, TheAVX2FormOfAPlansRowsAppliesTheRule) {
    if (!row_loops::processor_has_avx2()) {
        GTEST_SKIP() << "this processor has no AVX2";
    }
    std::vector<Pixel> pool(600);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        pool[i] = static_cast<Pixel>(i % 5 == 0 ? 0xF81F : 0x0841 * i + (i % 3 == 0 ? 0x20 : 0));
    }
    const std::vector<Pixel> start = short_rows().start;
    constexpr int rows = 3;
    auto check = [&](const auto& op, const Rule& rule) {
        for (const int step : {0, 1, 300, 512, 747, 1000, 1023, 1024}) {
            for (const int phase : {0, 1, 700, 1023}) {
                for (int length = 32; length <= 160; length += 3) {
                    const std::int64_t position = 60 * 1024 + phase;
                    const auto last = (position + std::int64_t{step} * (length - 1)) >> 10;
                    const std::vector<Pixel> source(pool.begin(), pool.begin() + last + 1);
                    SteppedRowPlan plan(static_cast<std::int32_t>(position), step, length);
                    ASSERT_TRUE(plan.has_rounds());
                    for (const std::size_t pitch : {start.size() + 40, start.size() + 41}) {
                        for (int offset = 0; offset < 32; ++offset) {
                            std::vector<Pixel> expected = start;
                            for (int i = 0; i < length; ++i) {
                                expected[offset + i] =
                                    rule(start[offset + i], source[(position + i * step) >> 10]);
                            }
                            std::vector<Pixel> surface(rows * pitch);
                            Pixel* firsts[rows];
                            for (int k = 0; k < rows; ++k) {
                                std::copy(start.begin(), start.end(), surface.begin() + k * pitch);
                                firsts[k] = surface.data() + k * pitch + offset;
                            }
                            row_loops::planned_row_runs_avx2(op, firsts, rows, source.data(), plan);
                            for (int k = 0; k < rows; ++k) {
                                const std::vector<Pixel> row(surface.begin() + k * pitch,
                                                             surface.begin() + k * pitch +
                                                                 start.size());
                                ASSERT_EQ(row, expected)
                                    << "step " << step << ", phase " << phase << ", length "
                                    << length << ", pitch " << pitch << ", offset " << offset
                                    << ", row " << k;
                            }
                        }
                    }
                }
            }
        }
    };
    check(CopyRowOp(), copy_rule);
    check(AddHalfRowOp(), add_half_rule);
    check(MarkChangedRowOp(), mark_changed_rule);
}
#endif

// Where each loop takes its source pixels from: source pixels are their own index, and the
// destination is mixed, so the result shows both which pixel was read and the rule applied.
TEST_P(RowOpRules, LoopsReadTheSourcePixelsTheirPositionsName) {
    const OpCase& op_case = GetParam();
    const std::unique_ptr<RowOp> op = op_case.make();
    std::vector<Pixel> source(64);
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<Pixel>(0x0841 * i + (i % 3 == 0 ? 0x20 : 0));
    }
    const Pixel d = 0x5A5A;
    auto check = [&](const std::vector<int>& indices, auto run) {
        std::vector<Pixel> row(indices.size(), d);
        std::vector<Pixel> expected;
        for (int index : indices) {
            expected.push_back(op_case.rule(d, source[index]));
        }
        run(row.data(), static_cast<int>(row.size()));
        EXPECT_EQ(row, expected);
    };
    // Position 3.5, step 1.5.
    check({3, 5, 6, 8, 9, 11}, [&](Pixel* row, int count) {
        op->copy_row_stepped(row, row + count, source.data(), 3 * 1024 + 512, 1536, 0);
    });
    // Position 5, shift 2: (5 + i) >> 2.
    check({1, 1, 1, 2, 2, 2, 2, 3},
          [&](Pixel* row, int count) { op->copy_row_shifted(row, source.data(), 5, count, 2, 0); });
    // Position 7, shift 1, wrapping from 9 back to 4: p = 7, 8, 9, 4, 5, ...
    check({3, 4, 4, 2, 2, 3, 3, 4, 4, 2}, [&](Pixel* row, int count) {
        op->copy_row_wrapped(row, source.data(), 7, count, 1, 4, 10, 0);
    });
    // Position 7, unscaled, wrapping from 9 back to 4 more than once: p = 7, 8, 9, 4, 5, ...
    check({7, 8, 9, 4, 5, 6, 7, 8, 9, 4, 5, 6, 7}, [&](Pixel* row, int count) {
        op->copy_row_wrapped(row, source.data(), 7, count, 0, 4, 10, 0);
    });
    // Scaled runs long enough for the vector loops between wraps, by 1 and by 2: p = 10, 11, ...,
    // 99, 6, 7, ..., each pixel from p >> shift.
    for (const int shift : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "shift " << shift);
        std::vector<int> indices;
        for (int i = 0, p = 10; i < 400; ++i, p = p + 1 == 100 ? 6 : p + 1) {
            indices.push_back(p >> shift);
        }
        check(indices, [&](Pixel* row, int count) {
            op->copy_row_wrapped(row, source.data(), 10, count, shift, 6, 100, 0);
        });
        indices.clear();
        // (3 + 119) >> 1 is 61, within the 64 source pixels.
        for (int i = 0; i < 120; ++i) {
            indices.push_back((3 + i) >> shift);
        }
        check(indices, [&](Pixel* row, int count) {
            op->copy_row_shifted(row, source.data(), 3, count, shift, 0);
        });
    }
    // A count of 0 writes nothing.
    check({}, [&](Pixel* row, int) {
        op->copy_row_shifted(row, source.data(), 0, 0, 0, 0);
        op->copy_row_wrapped(row, source.data(), 0, 0, 0, 0, 1, 0);
    });
}

// A row widened onto itself, as a surface drawn onto itself does: each pixel is read after the
// writes before it, as in the loop one pixel at a time.
TEST_P(RowOpRules, ARowShiftedOntoItselfReadsWhatWasWrittenBeforeEachPixel) {
    const OpCase& op_case = GetParam();
    const std::unique_ptr<RowOp> op = op_case.make();
    std::vector<Pixel> start(300);
    for (std::size_t i = 0; i < start.size(); ++i) {
        start[i] = static_cast<Pixel>(0x0841 * i + 0x1234);
    }
    for (const int shift : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "shift " << shift);
        std::vector<Pixel> expected = start;
        // Source pixels from index 60 on, written from index 40 on: the writes overtake the
        // reads.
        for (int i = 0; i < 200; ++i) {
            expected[40 + i] = op_case.rule(expected[40 + i], expected[60 + (i >> shift)]);
        }
        std::vector<Pixel> row = start;
        op->copy_row_shifted(row.data() + 40, row.data() + 60, 0, 200, shift, 0);
        EXPECT_EQ(row, expected) << "copy_row_shifted";
        row = start;
        op->copy_row_wrapped(row.data() + 40, row.data() + 60, 0, 200, shift, 0, 1000, 0);
        EXPECT_EQ(row, expected) << "copy_row_wrapped";
    }
}

TEST_P(RowOpRules, CloneAppliesTheSameRule) {
    const OpCase& op_case = GetParam();
    const std::unique_ptr<RowOp> clone = op_case.make()->clone();
    const std::vector<Pixel> source = every_pixel();
    const int n = static_cast<int>(source.size());
    std::vector<Pixel> row(source.size(), 0x1234);
    clone->copy_row(row.data(), row.data() + n, source.data(), 0, 0);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(row[i], op_case.rule(0x1234, source[i])) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(AllOps, RowOpRules, testing::ValuesIn(op_cases()),
                         [](const testing::TestParamInfo<OpCase>& info) {
                             return info.param.name;
                         });

Pixel combine(const RowOp& op, Pixel d, Pixel s) {
    op.copy_row(&d, &d + 1, &s, 0, 0);
    return d;
}

TEST(AdditiveRowOps, KeyLeavesMarkedCopiesAndSumsWrapWithoutSaturating) {
    const AddHalfRowOp add_half;
    EXPECT_EQ(combine(add_half, 0x1234, 0xF81F), 0x1234);
    EXPECT_EQ(combine(add_half, 0x1234, 0x0020), 0x0020);
    EXPECT_EQ(combine(add_half, 0x1234, 0xFFFF), 0xFFFF);
    // 0xFFDF + H(0xFFDF) = 0xFFDF + 0x7BEF = 0x17BCE: green and blue carry upward and the carry
    // out of red is lost.
    EXPECT_EQ(combine(add_half, 0xFFDF, 0xFFDF), 0x7BCE);
    const AddQuarterRowOp add_quarter;
    EXPECT_EQ(combine(add_quarter, 0xFFDF, 0xFFDF), 0x39C6);
    const AddThreeQuartersRowOp add_three_quarters;
    EXPECT_EQ(combine(add_three_quarters, 0xFFDF, 0xFFDF), 0xB5B5);
}

TEST(BlendRowOp, FlagsZeroKeepsTheKeyShowsMarkedPixelsThroughAndReplacesTheRest) {
    const BlendRowOp blend(0);
    EXPECT_EQ(combine(blend, 0x1234, 0xF81F), 0xF81F);
    EXPECT_EQ(combine(blend, 0x1200, 0x0020), 0x1220);
    EXPECT_EQ(combine(blend, 0x1200, 0xFFFF), 0x1220);
    EXPECT_EQ(combine(blend, 0x1200, 0x8410), 0x8410);
}

TEST(AlphaRowOp, LevelsShareTheFiveOperationsOfTheTable) {
    EXPECT_EQ(&AlphaRowOp(-5).shared(), &alpha_table_entry(0));
    EXPECT_EQ(&AlphaRowOp(63).shared(), &alpha_table_entry(0));
    EXPECT_EQ(&AlphaRowOp(64).shared(), &alpha_table_entry(1));
    EXPECT_EQ(&AlphaRowOp(191).shared(), &alpha_table_entry(2));
    EXPECT_EQ(&AlphaRowOp(192).shared(), &alpha_table_entry(3));
    EXPECT_EQ(&AlphaRowOp(300).shared(), &alpha_table_entry(4));
    EXPECT_NE(dynamic_cast<const KeyRowOp*>(&alpha_table_entry(0)), nullptr);
    EXPECT_NE(dynamic_cast<const AddQuarterRowOp*>(&alpha_table_entry(1)), nullptr);
    EXPECT_NE(dynamic_cast<const AddHalfRowOp*>(&alpha_table_entry(2)), nullptr);
    EXPECT_NE(dynamic_cast<const AddThreeQuartersRowOp*>(&alpha_table_entry(3)), nullptr);
    EXPECT_NE(dynamic_cast<const MarkedOnlyRowOp*>(&alpha_table_entry(4)), nullptr);
}

// A row drawn onto an overlapping part of itself takes its source pixels one at a time from the
// start, as the rows are defined, whichever way they overlap.
TEST(RowOpOverlap, OverlappingRowsCombinePixelByPixelFromTheStart) {
    for (const OpCase& op_case : {op_cases()[0], op_cases()[1], op_cases()[3]}) {
        SCOPED_TRACE(op_case.name);
        const std::unique_ptr<RowOp> op = op_case.make();
        for (const int shift : {-3, -1, 1, 3}) {
            std::vector<Pixel> row(64);
            for (std::size_t i = 0; i < row.size(); ++i) {
                row[i] = static_cast<Pixel>(0x0841 * i + (i % 5 == 0 ? 0xF81F : 0));
            }
            std::vector<Pixel> expected = row;
            const int first = 8;
            const int source = first + shift;
            const int count = 40;
            for (int i = 0; i < count; ++i) {
                expected[first + i] = op_case.rule(expected[first + i], expected[source + i]);
            }
            op->copy_row(row.data() + first, row.data() + first + count, row.data() + source, 0, 0);
            EXPECT_EQ(row, expected) << "source shift " << shift;
        }
        // Stretching a row onto itself at half steps.
        std::vector<Pixel> row(64);
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = static_cast<Pixel>(0x0841 * i + (i % 5 == 0 ? 0xF81F : 0));
        }
        std::vector<Pixel> expected = row;
        for (int i = 0; i < 40; ++i) {
            expected[8 + i] = op_case.rule(expected[8 + i], expected[4 + i / 2]);
        }
        const std::vector<Pixel> before = row;
        op->copy_row_stepped(row.data() + 8, row.data() + 48, row.data(), 4 * 1024, 512, 0);
        EXPECT_EQ(row, expected) << "stepped";
        // The same through a plan, after a row elsewhere from the same source row.
        row = before;
        std::vector<Pixel> elsewhere(48, 0x5A5A);
        std::vector<Pixel> elsewhere_expected = elsewhere;
        for (int i = 0; i < 40; ++i) {
            elsewhere_expected[8 + i] = op_case.rule(0x5A5A, before[4 + i / 2]);
        }
        SteppedRowPlan plan(4 * 1024, 512, 40);
        Pixel* firsts[] = {elsewhere.data() + 8, row.data() + 8};
        op->copy_rows_planned(firsts, 2, row.data(), plan, 0);
        EXPECT_EQ(elsewhere, elsewhere_expected) << "planned, elsewhere";
        EXPECT_EQ(row, expected) << "planned";
    }
}

} // namespace
