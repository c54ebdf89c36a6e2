#include "skin_ui/motion/flip_transition.h"
#include "skin_ui/motion/pop_transition.h"
#include "skin_ui/motion/scale_point.h"
#include "skin_ui/motion/scale_transition.h"
#include "skin_ui/motion/slide_transition.h"
#include "skin_ui/motion/transition_factory.h"
#include "skin_ui/motion/zoom_transition.h"
#include "skin_ui/raster/alpha_row_op.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/solid_fill_op.h"
#include "tests/skin_ui/surface_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

namespace {

using test::pattern_pixel;

constexpr Point picture_size{32, 24};
constexpr std::uint16_t to_base = 0x4000;
constexpr std::uint16_t key = 0xF81F;
constexpr std::uint16_t background = 0x8888;
// The pictures' top left in the view, and the view's rectangle on its 64 x 56 surface.
constexpr Point offset{12, 9};
constexpr Point view_top_left{4, 3};
constexpr Point view_bottom_right{56, 50};

void fill_pattern(RenderSurface& surface, Point size, std::uint16_t base) {
    surface.recreate(size);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            surface.surface()->row(y)[x] = pattern_pixel(x, y, base);
        }
    }
}

// The "to" picture has one transparent pixel, so that its key copy shows, unless it is opaque.
void fill_to(RenderSurface& surface, Point size = picture_size, bool opaque = false) {
    fill_pattern(surface, size, to_base);
    if (!opaque) {
        surface.surface()->row(1)[2] = key;
    }
}

struct Canvas {
    Canvas() { surface.fill({0, 0}, surface.surface_size(), SolidFillOp(background)); }
    SurfaceView view() const {
        return SurfaceView(surface.surface(), view_top_left, view_bottom_right);
    }
    std::uint16_t at(int x, int y) const { return surface.surface()->row(y)[x]; }
    RenderSurface surface{Point{64, 56}};
};

// The transition of that kind started on fresh pictures and brought to the progress: forward
// from 0 for progress 0, else back from 1.
std::unique_ptr<Transition> at_progress(const Transition& kind, double progress,
                                        Point from_size = picture_size,
                                        Point to_size = picture_size, bool opaque_to = false) {
    std::unique_ptr<Transition> transition = kind.clone();
    RenderSurface from;
    RenderSurface to;
    fill_pattern(from, from_size, 0);
    fill_to(to, to_size, opaque_to);
    transition->start(&from, progress == 0.0 ? 1 : -1, &to);
    if (progress != 0.0 && progress != 1.0) {
        transition->step((1.0 - progress) / (transition->speed() * 5.0));
    }
    EXPECT_DOUBLE_EQ(transition->progress(), progress);
    return transition;
}

void expect_same(const Canvas& actual, const Canvas& expected, const std::string& what) {
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(actual.at(x, y), expected.at(x, y)) << what << " at " << x << ", " << y;
        }
    }
}

// The view's pixels from a function of the picture coordinates; nothing outside the view.
void paint_expected(Canvas& expected, const std::function<bool(int, int, std::uint16_t&)>& pixel,
                    Point clip_top_left, Point clip_bottom_right) {
    for (int y = std::max(view_top_left.y, clip_top_left.y);
         y < std::min(view_bottom_right.y, clip_bottom_right.y); ++y) {
        for (int x = std::max(view_top_left.x, clip_top_left.x);
             x < std::min(view_bottom_right.x, clip_bottom_right.x); ++x) {
            std::uint16_t value = 0;
            if (pixel(x - offset.x, y - offset.y, value)) {
                expected.surface.surface()->row(y)[x] = value;
            }
        }
    }
}

TEST(TransitionFactory, NamesAreExact) {
    EXPECT_NE(dynamic_cast<ScaleTransition*>(create_transition(u"scale").get()), nullptr);
    EXPECT_NE(dynamic_cast<PopTransition*>(create_transition(u"pop").get()), nullptr);
    EXPECT_NE(dynamic_cast<FlipTransition*>(create_transition(u"flip").get()), nullptr);
    const char16_t* sides[] = {u"right", u"bottom", u"left", u"top"};
    for (int side = 0; side < 4; ++side) {
        auto slide = create_transition(sides[side]);
        auto* made = dynamic_cast<SlideTransition*>(slide.get());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->side(), side);
    }
    for (const char16_t* name : {u"Scale", u"", u"zoom", u"pop ", u"RIGHT"}) {
        EXPECT_EQ(create_transition(name), nullptr);
    }
}

TEST(Transition, StartTakesThePicturesOverAndStepRunsBothWays) {
    ScaleTransition transition;
    RenderSurface from;
    RenderSurface to;
    fill_pattern(from, {3, 2}, 0);
    fill_to(to, {5, 4});
    const ce::Surface* to_pixels = to.surface();
    transition.start(&from, 1, &to);
    EXPECT_EQ(from.surface(), nullptr);
    EXPECT_EQ(to.surface(), nullptr);
    EXPECT_EQ(transition.to().surface(), to_pixels);
    EXPECT_EQ(transition.from().surface_size(), (Point{3, 2}));
    EXPECT_EQ(transition.progress(), 0.0);

    transition.step(0.1);
    EXPECT_DOUBLE_EQ(transition.progress(), 0.5);
    transition.step(0.1);
    EXPECT_FALSE(transition.running());
    EXPECT_EQ(transition.progress(), 1.0);
    EXPECT_EQ(transition.to().surface(), nullptr);
    EXPECT_EQ(transition.from().surface(), nullptr);

    // Back: from 1 to 0, half the speed for a pop.
    PopTransition pop;
    fill_to(to, {5, 4});
    pop.start(nullptr, -1, &to);
    EXPECT_EQ(pop.progress(), 1.0);
    pop.step(0.3);
    EXPECT_TRUE(pop.running());
    EXPECT_DOUBLE_EQ(pop.progress(), 0.25);
    pop.step(0.1);
    EXPECT_FALSE(pop.running());
    EXPECT_EQ(pop.progress(), 0.0);

    // Starting again restarts with the new pictures, dropping the old.
    fill_to(to, {6, 6});
    pop.start(nullptr, 1, &to);
    fill_to(to, {7, 7});
    pop.start(nullptr, -1, &to);
    EXPECT_EQ(pop.to().surface_size(), (Point{7, 7}));
    EXPECT_EQ(pop.progress(), 1.0);
}

TEST(Transition, CloneIsOfTheSameKindAndNotStarted) {
    ZoomTransition zoom({3, 4});
    RenderSurface to;
    fill_to(to);
    zoom.start(nullptr, 1, &to);
    auto copy = zoom.clone();
    auto* made = dynamic_cast<ZoomTransition*>(copy.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->point(), (Point{3, 4}));
    EXPECT_FALSE(made->running());
    EXPECT_EQ(made->to().surface(), nullptr);
    auto slide = SlideTransition(SlideTransition::top).clone();
    EXPECT_EQ(dynamic_cast<SlideTransition&>(*slide).side(), SlideTransition::top);
}

// Scale, pop and zoom: "from" copied whole, "to" stretched with the key into a rectangle that
// the test computes from the progress.
struct ScaledCase {
    const char* name;
    std::function<std::unique_ptr<Transition>()> make;
    // Top left and size of the "to" picture in picture coordinates at progress p.
    std::function<void(double p, Point& position, Point& size)> place;
};

void centred(double s, Point& position, Point& size) {
    size = {static_cast<int>(picture_size.x * s), static_cast<int>(picture_size.y * s)};
    position = {static_cast<int>((picture_size.x - size.x) * 0.5),
                static_cast<int>((picture_size.y - size.y) * 0.5)};
}

class ScaledTransitions : public testing::TestWithParam<ScaledCase> {};

// An opaque "to" picture hides what lies under it, which then need not be drawn first.
TEST_P(ScaledTransitions, DrawAtProgressZeroHalfAndOne) {
    for (const bool opaque : {false, true}) {
        for (const double p : {0.0, 0.5, 1.0}) {
            const auto kind = GetParam().make();
            Canvas actual;
            at_progress(*kind, p, picture_size, picture_size, opaque)->draw(actual.view(), offset);

            Canvas expected;
            RenderSurface from;
            RenderSurface to;
            fill_pattern(from, picture_size, 0);
            fill_to(to, picture_size, opaque);
            from.blit_to(expected.view(), offset, CopyRowOp());
            Point position;
            Point size;
            GetParam().place(p, position, size);
            to.stretch_to(expected.view(), position + offset, size, AlphaRowOp(0));
            expect_same(actual, expected,
                        std::string(GetParam().name) + (opaque ? " opaque " : " ") +
                            std::to_string(p));
        }
    }
}

constexpr Point zoom_point{-40, 100};

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScaledTransitions,
    testing::Values(
        ScaledCase{"scale", [] { return std::make_unique<ScaleTransition>(); },
                   [](double p, Point& position, Point& size) { centred(p * p, position, size); }},
        ScaledCase{"pop", [] { return std::make_unique<PopTransition>(); },
                   [](double p, Point& position, Point& size) {
                       const double t = 1.5 * std::numbers::pi * p;
                       centred(1.0 - std::cos(t) / (t + 1.0), position, size);
                   }},
        ScaledCase{
            "zoom", [] { return std::make_unique<ZoomTransition>(zoom_point); },
            [](double p, Point& position, Point& size) {
                const double s = p * p;
                size = {static_cast<int>(picture_size.x * s), static_cast<int>(picture_size.y * s)};
                const Point half{16, 12};
                const Point shift{static_cast<int>((zoom_point.x - 16) * (1 - s)),
                                  static_cast<int>((zoom_point.y - 12) * (1 - s))};
                position = {half.x + shift.x - size.x / 2, half.y + shift.y - size.y / 2};
            }}),
    [](const testing::TestParamInfo<ScaledCase>& info) { return std::string(info.param.name); });

TEST(Transition, TheToPictureIsDrawnWithTheGivenRowOperation) {
    // An opaque picture and an operation that mixes: the mix shows, not a plain copy.
    for (const bool mixing : {false, true}) {
        ScaleTransition scale;
        if (mixing) {
            scale.set_key_copy(std::make_unique<AlphaRowOp>(128));
        }
        RenderSurface from;
        RenderSurface to;
        fill_pattern(from, picture_size, 0);
        fill_pattern(to, picture_size, to_base);
        scale.start(&from, -1, &to);
        Canvas actual;
        scale.draw(actual.view(), offset);

        Canvas expected;
        fill_pattern(from, picture_size, 0);
        fill_pattern(to, picture_size, to_base);
        from.blit_to(expected.view(), offset, CopyRowOp());
        if (mixing) {
            to.blit_to(expected.view(), offset, AlphaRowOp(128));
        } else {
            to.blit_to(expected.view(), offset, CopyRowOp());
        }
        expect_same(actual, expected, mixing ? "mixing" : "plain");
    }
}

TEST(PopTransition, OvershootsByAQuarterAtTwoThirds) {
    const double t = 1.5 * std::numbers::pi * (2.0 / 3.0);
    EXPECT_NEAR(1.0 - std::cos(t) / (t + 1.0), 1.24, 0.005);
    // Drawn: two thirds of the way back from 1 the picture is larger than its place, cut by the
    // view; its centre pixel is the picture's own.
    PopTransition pop;
    RenderSurface to;
    fill_to(to);
    pop.start(nullptr, -1, &to);
    pop.step(1.0 / 3.0 / 2.5);
    ASSERT_NEAR(pop.progress(), 2.0 / 3.0, 1e-9);
    Canvas canvas;
    pop.draw(canvas.view(), offset);
    // 24 % larger: 39 x 29 about the centre reaches 3 pixels left of the picture's place.
    EXPECT_NE(canvas.at(offset.x - 3, offset.y + 12), background);
    EXPECT_EQ(canvas.at(offset.x - 5, offset.y + 12), background);
}

TEST(ZoomTransition, FromAPointOutsideStartsThereAndEndsInPlace) {
    ZoomTransition zoom(zoom_point);
    RenderSurface to;
    fill_to(to);
    zoom.start(nullptr, 1, &to);
    zoom.step(0.01); // p = 0.05: a 0 x 0 picture, nothing drawn
    Canvas canvas;
    zoom.draw(canvas.view(), offset);
    Canvas untouched;
    expect_same(canvas, untouched, "zoom near 0");
    zoom.step(0.19);
    EXPECT_FALSE(zoom.running());
}

struct SlideCase {
    SlideTransition::Side side;
    // Where "to" stands at progress p, in picture coordinates; "from" stands beside it.
    Point (*to_at)(double p);
    Point from_beside;
};

class SlideTransitions : public testing::TestWithParam<SlideCase> {};

TEST_P(SlideTransitions, BothPicturesMoveInsideTheirPlace) {
    const SlideCase& c = GetParam();
    // At 0.7 the slide's offsets are 9.6 and 7.2 pixels: truncated toward zero, on both sides.
    for (const double p : {0.0, 0.5, 0.7, 1.0}) {
        Canvas actual;
        at_progress(SlideTransition(c.side), p)->draw(actual.view(), offset);
        Canvas expected;
        const Point to_at = c.to_at(p);
        const Point from_at = to_at + c.from_beside;
        paint_expected(
            expected,
            [&](int x, int y, std::uint16_t& value) {
                const int tx = x - to_at.x;
                const int ty = y - to_at.y;
                if (tx >= 0 && ty >= 0 && tx < picture_size.x && ty < picture_size.y &&
                    !(tx == 2 && ty == 1)) {
                    value = pattern_pixel(tx, ty, to_base);
                    return true;
                }
                const int fx = x - from_at.x;
                const int fy = y - from_at.y;
                if (fx >= 0 && fy >= 0 && fx < picture_size.x && fy < picture_size.y) {
                    value = pattern_pixel(fx, fy);
                    return true;
                }
                return false;
            },
            offset, offset + picture_size);
        expect_same(actual, expected, "side " + std::to_string(c.side) + " " + std::to_string(p));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SlideTransitions,
    testing::Values(SlideCase{SlideTransition::right,
                              [](double p) {
                                  return Point{static_cast<int>((1 - p) * 32), 0};
                              },
                              {-32, 0}},
                    SlideCase{SlideTransition::bottom,
                              [](double p) {
                                  return Point{0, static_cast<int>((1 - p) * 24)};
                              },
                              {0, -24}},
                    SlideCase{SlideTransition::left,
                              [](double p) {
                                  return Point{static_cast<int>((1 - p) * -32), 0};
                              },
                              {32, 0}},
                    SlideCase{SlideTransition::top,
                              [](double p) {
                                  return Point{0, static_cast<int>((1 - p) * -24)};
                              },
                              {0, 24}}));

// The card as the flip turns it, drawn into a canvas of the "to" picture's size without any view:
// the reference the transition must match inside its view. Pixels it does not write stay
// `unwritten`.
constexpr std::uint16_t unwritten = 0x7777;

void reference_flip(const ce::Surface& from, const ce::Surface& to, double p, bool start_back,
                    std::vector<std::uint16_t>& canvas, bool& back) {
    const int W = to.width();
    const int H = to.height();
    canvas.assign(static_cast<std::size_t>(W * H), unwritten);
    const int hw = W / 2;
    const int hh = H / 2;
    struct V {
        double x, y, z;
    };
    V L[2], R[2];
    double A[2];
    const ce::Surface* pictures[2] = {&from, &to};
    for (int i = 0; i < 2; ++i) {
        const int wi = pictures[i]->width();
        const int hi = pictures[i]->height();
        L[i] = {static_cast<double>(-hw) / hh, static_cast<double>(hi / 2 - hh) / hh, 2.0};
        R[i] = {static_cast<double>(wi - hw) / hh, static_cast<double>(hi / 2 - hh) / hh, 2.0};
        A[i] = (hi * 0.5) / hh;
    }
    back = start_back;
    const V l{(1 - p) * L[0].x + p * L[1].x, (1 - p) * L[0].y + p * L[1].y,
              (1 - p) * L[0].z + p * L[1].z};
    const V r_{(1 - p) * R[0].x + p * R[1].x, (1 - p) * R[0].y + p * R[1].y,
               (1 - p) * R[0].z + p * R[1].z};
    const double a = (1 - p) * A[0] + p * A[1];
    const double t = p * std::numbers::pi;
    const V r{0, a * std::cos(t), a * std::sin(t)};
    struct Edge {
        double lx, rx, y, vz, iz;
    };
    const auto edge = [&](double sign, double v) {
        const double z = l.z + sign * r.z;
        return Edge{W * 0.5 + H * (l.x + sign * r.x) / z, W * 0.5 + H * (r_.x + sign * r.x) / z,
                    H * 0.5 + H * (l.y + sign * r.y) / z, v / z, 1 / z};
    };
    Edge upper = edge(-1, 0);
    Edge lower = edge(1, 1);
    const ce::Surface* face = &from;
    if (lower.y > upper.y) {
        back = false;
    } else {
        std::swap(upper, lower);
        back = true;
        face = &to;
    }
    const int hp = face->height();
    const int wp = face->width();
    if (wp == 0 || hp == 0 || !(upper.y < lower.y)) {
        return;
    }
    const double dy = lower.y - upper.y;
    const double sl = (lower.lx - upper.lx) / dy;
    const double sr = (lower.rx - upper.rx) / dy;
    const double sv = (lower.vz - upper.vz) / dy;
    const double si = (lower.iz - upper.iz) / dy;
    double lx = upper.lx, rx = upper.rx, vz = upper.vz, iz = upper.iz;
    for (double y = upper.y; y < lower.y; y += 1.0) {
        double v = vz / iz;
        if (back) {
            v = 1 - v;
        }
        const int row = static_cast<int>(y);
        int xl = static_cast<int>(lx);
        int xr = static_cast<int>(rx);
        if (0 <= row && row < H) {
            const double du = 1.0 / (rx - lx);
            double u0 = 0;
            if (xl < 0) {
                u0 = -xl * du;
                xl = 0;
            }
            if (xr > W) {
                xr = W;
            }
            if (xl < xr) {
                const int prow = std::clamp(static_cast<int>(hp * v), 0, hp - 1);
                int column = static_cast<int>(wp * u0 * 1024);
                const int step = static_cast<int>(wp * du * 1024);
                for (int x = xl; x < xr; ++x) {
                    canvas[static_cast<std::size_t>(row * W + x)] = face->row(prow)[column / 1024];
                    column += step;
                }
            }
        }
        lx += sl;
        rx += sr;
        vz += sv;
        iz += si;
    }
}

TEST(FlipTransition, MatchesTheTurningCardInsideItsViewOnly) {
    for (const double p : {0.0, 0.2, 0.5, 0.7, 1.0}) {
        for (const int direction : {1, -1}) {
            if (p == (direction > 0 ? 1.0 : 0.0)) {
                continue; // the end of the way: finished, nothing left to draw
            }
            FlipTransition flip;
            RenderSurface from;
            RenderSurface to;
            fill_pattern(from, picture_size, 0);
            fill_to(to);
            std::vector<std::uint16_t> canvas;
            bool back = false;
            reference_flip(*from.surface(), *to.surface(), p, direction < 0, canvas, back);

            flip.start(&from, direction, &to);
            if (p != (direction > 0 ? 0.0 : 1.0)) {
                flip.step((p - flip.progress()) / (direction * 0.5 * 5.0));
            }
            ASSERT_NEAR(flip.progress(), p, 1e-12);
            // A view that cuts the picture's place on every side, on a surface with room around.
            Canvas actual;
            const SurfaceView view(actual.surface.surface(), {16, 12}, {40, 30});
            flip.draw(view, offset);
            EXPECT_EQ(flip.back(), back) << p;

            Canvas expected;
            for (int y = 12; y < 30; ++y) {
                for (int x = 16; x < 40; ++x) {
                    const int px = x - offset.x;
                    const int py = y - offset.y;
                    if (px < 32 && py < 24) {
                        const std::uint16_t value = canvas[static_cast<std::size_t>(py * 32 + px)];
                        if (value != unwritten) {
                            expected.surface.surface()->row(y)[x] = value;
                        }
                    }
                }
            }
            expect_same(actual, expected, "flip " + std::to_string(p));
        }
    }
}

TEST(FlipTransition, ShowsFromAtTheStartAndToUprightAtTheEnd) {
    for (const double p : {0.0, 1.0}) {
        FlipTransition flip;
        RenderSurface from;
        RenderSurface to;
        fill_pattern(from, picture_size, 0);
        fill_to(to);
        flip.start(&from, p == 0.0 ? 1 : -1, &to);
        Canvas canvas;
        flip.draw(canvas.view(), offset);
        EXPECT_EQ(flip.back(), p == 1.0);
        // Every pixel of the place comes from that picture's own column, rows top to bottom; the
        // flip copies without the key, so the transparent pixel may show as it is.
        const std::uint16_t base = p == 0.0 ? 0 : to_base;
        int last_row = 0;
        for (int y = 0; y < 24; ++y) {
            const std::uint16_t pixel = canvas.at(offset.x + 5, offset.y + y);
            const int row = (pixel - base) >> 6;
            ASSERT_EQ(pixel, pattern_pixel(5, row, base)) << y;
            ASSERT_GE(row, last_row);
            ASSERT_LE(std::abs(row - y), 1);
            last_row = row;
        }
        EXPECT_EQ(canvas.at(offset.x, offset.y), pattern_pixel(0, 0, base));
    }
}

TEST(FlipTransition, PicturesUnderTwoPixelsHighDrawNothing) {
    for (const Point size : {Point{32, 1}, Point{32, 0}, Point{0, 0}}) {
        FlipTransition flip;
        RenderSurface from;
        RenderSurface to;
        fill_pattern(from, size, 0);
        fill_pattern(to, size, to_base);
        flip.start(&from, 1, &to);
        flip.step(0.1);
        Canvas canvas;
        flip.draw(canvas.view(), offset);
        Canvas untouched;
        expect_same(canvas, untouched, "small flip");
    }
}

TEST(FlipTransition, AnEmptyFromPictureTurnsIntoTheToPicture) {
    // A node's visibility animation has no "from" picture.
    FlipTransition flip;
    RenderSurface to;
    fill_to(to);
    flip.start(nullptr, 1, &to);
    flip.step(0.3); // p = 0.75
    Canvas canvas;
    flip.draw(canvas.view(), offset);
    EXPECT_TRUE(flip.back());
    int drawn = 0;
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 64; ++x) {
            drawn += canvas.at(x, y) != background;
        }
    }
    EXPECT_GT(drawn, 0);
}

TEST(ScalePoint, TruncatesTowardZero) {
    EXPECT_EQ(scale_point({7, -7}, 0.5), (Point{3, -3}));
    EXPECT_EQ(scale_point({10, 10}, 0.99), (Point{9, 9}));
}

} // namespace
