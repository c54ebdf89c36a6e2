/*
 * Writes skin files to a scratch device, loads them with Properties::load_skin and checks lookups,
 * sharing, logging, the refusal of malformed files and reload notices. A lookup starts at
 * find_element, whose SkinElement goes to the get_ methods with a name and a default; children are
 * reached through child_offset and child_element. A load that fails has to leave the earlier skin
 * in force, so several tests load a good skin first. Copies of pictures and fonts hold counted
 * references and outlive the skin they came from. Observers hear of a new skin through
 * send_reload_skin, a call separate from the load.
 */
#include "skin_ui/skin/properties.h"

#include "ce/locale/time.h"
#include "platform/registry.h"
#include "skin_ui/skin/skin_observer.h"
#include "tests/support/device_log.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::SkinElementSource;
using test::SkinFileBuilder;
using test::SkinFileLayout;
using test::SkinPictureEntry;
using test::write_bmp;

// The folder as the host path needs it, for writing; skin_path names the same folder as the
// program does, for loading.
constexpr const char* skin_folder = "Program Files/Hearthpane/skins/bin/";

// Widens each char to one UTF-16 unit, so names must be ASCII: "full" gives
// "%app_path%/skins/bin/full.skin".
std::u16string skin_path(const char* name) {
    return u"%app_path%/skins/bin/" +
           std::u16string(name, name + std::char_traits<char>::length(name)) + u".skin";
}

ScreenInfo screen_of(int dpi) {
    ScreenInfo screen;
    // The size is the same for all tests, so a different shift can come only from the dpi.
    screen.width = 480;
    screen.height = 640;
    screen.dpi = dpi;
    return screen;
}

// Called right after the device is made and before anything a test expects in the log. A failed
// ASSERT_TRUE leaves only this helper; the calling test is marked as failed but runs on.
void log_on() {
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
}

// The log's lines, without those of the font maker.
std::vector<std::string> log_lines(const test::ScratchDevice& device) {
    std::vector<std::string> lines;
    std::istringstream text(test::log_text(device, "skin_ui_tests"));
    for (std::string line; std::getline(text, line);) {
        // rfind with position 0 compares the beginning of the line only, so a line that mentions
        // the words further on is kept.
        if (line.rfind("Creating font: ", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A skin with every kind of property, present in one element and missing in another.
SkinFileBuilder full_skin() {
    SkinPictureEntry highlight;
    // The coordinates all differ, so two fields read in the wrong order would show.
    highlight.source_start_x = 1;
    highlight.source_start_y = 2;
    highlight.stretch_start_x = 3;
    highlight.stretch_start_y = 4;
    highlight.stretch_end_x = 5;
    highlight.stretch_end_y = 6;
    highlight.source_end_x = 10;
    highlight.source_end_y = 12;
    // Index 1 is the tile, whose file the fixture writes. The background entry leaves its index at
    // the builder's default and ends up at the picture without a file.
    highlight.picture = 1;
    highlight.flag = 7;
    SkinPictureEntry background;
    background.source_end_x = 2;
    background.source_end_y = 3;
    // Pictures, fonts and strings are numbered in the order they are added, and elements refer to
    // them by that number: halign's 1 is "RIGHT" and title_font's 1 is the font of size 14. An
    // entry inserted in front shifts the numbers of those behind it.
    return SkinFileBuilder()
        .picture(u"missing")
        .picture(u"sub\\tile")
        .font(u"11 1 0 1 DejaVu Sans")
        .font(u"14 1")
        .string(u"vlist")
        .string(u"RIGHT")
        .string(u"MAX_SIDE")
        .element(u"FormMain",
                 SkinElementSource()
                     .integer(u"grow", 1)
                     .integer(u"cache_alpha", -1)
                     .integer(u"table_ratio", 10)
                     .font(u"font", 0)
                     .font(u"title_font", 1)
                     .point(u"design_size", 3, -2)
                     .point(u"border_min", -32768, 32767)
                     .string(u"type", 0)
                     .string(u"halign", 1)
                     .string(u"anchor_x", 2)
                     .picture(u"highlight", highlight)
                     .picture(u"background", background)
                     .color(u"color", 10, 20, 30)
                     .child(SkinElementSource().string(u"type", 0).integer(u"grow", 2))
                     .child(SkinElementSource().child(SkinElementSource().integer(u"deep", 3))))
        .element(u"Empty", SkinElementSource());
}

// The parameter is the shift the skin should get, so each lookup rule is tested at three scales.
class SkinLookups : public testing::TestWithParam<int> {
protected:
    // The tile has to be written before load_skin, which reads the pictures as part of the load.
    // If the load fails, the assertion in SetUp keeps the test body from running.
    void SetUp() override {
        full_skin().write(device_.host(skin_folder) / "full.skin");
        write_bmp(device_.host(skin_folder) / "sub/tile.bmp", 2, 3, 0x1234);
        ASSERT_TRUE(properties_.load_skin(skin_path("full"), screen_of(dpi())));
    }
    int dpi() const { return GetParam() == 0 ? 96 : GetParam() == 1 ? 192 : 384; }
    // Shifts 0, 1 and 2 come from 96, 192 and 384 dpi and multiply by 1, 2 and 4.
    int scale() const { return 1 << GetParam(); }
    // Dereferencing without a check relies on SetUp having loaded full_skin, which holds both
    // elements.
    SkinElement form() const { return *properties_.find_element(u"FormMain"); }
    SkinElement empty() const { return *properties_.find_element(u"Empty"); }

    // Declared before properties_ and therefore destroyed after it, so the device is there as long
    // as the skin is.
    test::ScratchDevice device_;
    Properties properties_;
};

TEST_P(SkinLookups, ShiftComesFromTheDpi) {
    EXPECT_EQ(properties_.shift(), GetParam());
    EXPECT_EQ(properties_.skin_path(), skin_path("full"));
}

TEST_P(SkinLookups, IntegersAreNotScaled) {
    EXPECT_EQ(properties_.get_int(form(), u"grow", 0), 1);
    // The stored -1 differs from the default 5, so a lookup that took -1 to mean "absent" would
    // fail here.
    EXPECT_EQ(properties_.get_int(form(), u"cache_alpha", 5), -1);
    EXPECT_EQ(properties_.get_int(form(), u"table_ratio", 0), 10);
    EXPECT_EQ(properties_.get_int(empty(), u"grow", 77), 77);
    EXPECT_EQ(properties_.get_int(form(), u"missing", -9), -9);
}

TEST_P(SkinLookups, PointsAreScaledButTheirDefaultsAreNot) {
    EXPECT_EQ(properties_.get_point(form(), u"design_size", {}),
              (Point{3 * scale(), -2 * scale()}));
    // These are the limits of a signed 16-bit number, so scaling has to be done in a wider type:
    // at shift 2 they become -131072 and 131068.
    EXPECT_EQ(properties_.get_point(form(), u"border_min", {}),
              (Point{-32768 * scale(), 32767 * scale()}));
    EXPECT_EQ(properties_.get_point(empty(), u"design_size", {5, -7}), (Point{5, -7}));
    EXPECT_EQ(properties_.get_point(form(), u"border_max", {5, -7}), (Point{5, -7}));
}

TEST_P(SkinLookups, ColorsCarryAlpha255AndDefaultsStayAsGiven) {
    // The default's alpha of 0 tells the two sources apart: a colour from the skin comes back
    // opaque, while a default keeps its own alpha.
    EXPECT_EQ(properties_.get_color(form(), u"color", Color{1, 2, 3, 0}), (Color{10, 20, 30, 255}));
    EXPECT_EQ(properties_.get_color(empty(), u"color", Color{1, 2, 3, 0}), (Color{1, 2, 3, 0}));
}

TEST_P(SkinLookups, StringsAreTheSkinsOrTheDefaultItself) {
    const std::u16string fallback = u"none";
    // With a named default the result is a reference, either into the skin's strings or to the
    // default itself, as the address checks show. It is valid only as long as the thing it refers
    // to.
    const std::u16string& type = properties_.get_string(form(), u"type", fallback);
    EXPECT_EQ(type, u"vlist");
    EXPECT_EQ(&type, &properties_.strings()[0]);
    EXPECT_EQ(properties_.get_string(form(), u"halign", fallback), u"RIGHT");
    EXPECT_EQ(properties_.get_string(form(), u"anchor_x", fallback), u"MAX_SIDE");
    EXPECT_EQ(&properties_.get_string(empty(), u"type", fallback), &fallback);
    // A temporary default comes back as a copy of itself.
    EXPECT_EQ(properties_.get_string(empty(), u"type", u"temporary"), u"temporary");
    EXPECT_EQ(properties_.get_string(form(), u"type", u"temporary"), u"vlist");
}

TEST_P(SkinLookups, EachTableIsSeparate) {
    // "grow" is an integer and "type" a string: neither answers from another table.
    EXPECT_EQ(properties_.get_string(form(), u"grow", u"-"), u"-");
    // String properties hold indices, 0 for type and 1 for halign. An integer lookup that strayed
    // into their table would return those in place of -1.
    EXPECT_EQ(properties_.get_int(form(), u"type", -1), -1);
    EXPECT_EQ(properties_.get_int(form(), u"halign", -1), -1);
    EXPECT_EQ(properties_.get_point(form(), u"color", {4, 4}), (Point{4, 4}));
    EXPECT_EQ(properties_.get_color(form(), u"design_size", Color{}), Color{});
    EXPECT_TRUE(properties_.get_picture(form(), u"font", Picture()).is_default());
    // Compares objects, not contents, and so relies on empty_font() handing out the same font at
    // each call.
    EXPECT_EQ(properties_.get_font(form(), u"highlight", empty_font()).get(), empty_font().get());
    EXPECT_EQ(properties_.get_int(form(), u"font", -1), -1);
}

TEST_P(SkinLookups, FontsAreMadeOnceAtTheSkinsScaleAndShared) {
    ASSERT_EQ(properties_.fonts().size(), 2u);
    // Held by reference so that the test adds nothing to the use count it measures below.
    const FontRef& font = properties_.get_font(form(), u"font", empty_font());
    EXPECT_EQ(&font, &properties_.fonts()[0]);
    const FontDescription& description = font->description();
    // "11 1 0 1 DejaVu Sans" reads as size, bold, italic, underline and face, and the face takes
    // the rest of the text with its blank. The size stays 11 at each shift, because the factor is
    // kept apart in scale.
    EXPECT_EQ(description.size, 11);
    EXPECT_EQ(description.scale, scale());
    EXPECT_EQ(description.bold, 1);
    EXPECT_EQ(description.italic, 0);
    EXPECT_EQ(description.underline, 1);
    EXPECT_EQ(description.face, u"DejaVu Sans");
    // Fields the text leaves out keep the skin's defaults.
    const FontDescription& title = properties_.fonts()[1]->description();
    EXPECT_EQ(title.size, 14);
    EXPECT_EQ(title.bold, 1);
    EXPECT_EQ(title.underline, 0);
    EXPECT_EQ(title.face, u"Tahoma");
    EXPECT_EQ(title.scale, scale());

    const FontRef fallback = make_font(FontDescription(u"Other", 9, 1));
    // Equal addresses show that a named default comes back as itself and not as a copy.
    EXPECT_EQ(&properties_.get_font(empty(), u"font", fallback), &fallback);
    const LONG before = font.use_count();
    {
        FontRef copy = properties_.get_font(form(), u"font", FontRef());
        EXPECT_EQ(copy.get(), font.get());
        // The one extra reference is the local copy: a lookup hands out the skin's font and makes
        // no new one. When the block ends the count has to fall back.
        EXPECT_EQ(font.use_count(), before + 1);
    }
    EXPECT_EQ(font.use_count(), before);
}

TEST_P(SkinLookups, PicturesAreScaledAndShareTheSkinsBitmap) {
    // A picture without a file keeps its place in the list, so the index of the tile behind it
    // still fits.
    ASSERT_EQ(properties_.pictures().size(), 2u);
    EXPECT_TRUE(properties_.pictures()[0].is_default()); // "missing" has no file
    const BitmapRef& tile = properties_.pictures()[1].bitmap;
    // The bitmap stays 2 by 3 at each shift; only the coordinates of a looked-up picture are
    // scaled.
    EXPECT_EQ(tile->size(), (Point{2, 3}));
    const LONG before = tile.use_count();

    const Picture picture = properties_.get_picture(form(), u"highlight", Picture());
    const int s = scale();
    EXPECT_EQ(picture.source_start, (Point{1 * s, 2 * s}));
    EXPECT_EQ(picture.stretch_start, (Point{3 * s, 4 * s}));
    EXPECT_EQ(picture.stretch_end, (Point{5 * s, 6 * s}));
    // At shift 2 the end 10, 12 becomes 40, 48. That is far outside the tile, so the lookup does
    // not cut coordinates down to the bitmap.
    EXPECT_EQ(picture.source_end, (Point{10 * s, 12 * s}));
    EXPECT_EQ(picture.bitmap.get(), tile.get());
    EXPECT_EQ(tile.use_count(), before + 1);
    EXPECT_EQ(picture.scale_shift, static_cast<std::uint32_t>(GetParam()));
    // The entry's flag is 7 and comes back as 1, not as the stored number.
    EXPECT_EQ(picture.flag, 1);

    // The picture of a missing file is the shared default one.
    const Picture background = properties_.get_picture(form(), u"background", Picture());
    EXPECT_TRUE(background.is_default());
    // The entry keeps its own scaled coordinates even though its bitmap is the default one.
    EXPECT_EQ(background.source_end, (Point{2 * s, 3 * s}));

    // A missing name gives a copy of the default, unscaled.
    Picture fallback;
    fallback.source_end = {7, 9};
    fallback.bitmap = tile;
    const Picture missing = properties_.get_picture(empty(), u"highlight", fallback);
    EXPECT_EQ(missing, fallback);
    EXPECT_EQ(missing.source_end, (Point{7, 9}));
}

TEST_P(SkinLookups, ChildrenAreReachedByTheirOffsets) {
    const SkinElement element = form();
    ASSERT_EQ(element.child_count(), 2);
    const SkinElement first = properties_.child_element(element.child_offset(0));
    EXPECT_EQ(properties_.get_string(first, u"type", u""), u"vlist");
    // The parent's grow is 1, so a 2 shows that the child's own table answered.
    EXPECT_EQ(properties_.get_int(first, u"grow", 0), 2);
    const SkinElement second = properties_.child_element(element.child_offset(1));
    // The middle element has no properties, only a child, so its empty tables must not disturb the
    // way to the next level.
    ASSERT_EQ(second.child_count(), 1);
    const SkinElement deep = properties_.child_element(second.child_offset(0));
    EXPECT_EQ(properties_.get_int(deep, u"deep", 0), 3);
    EXPECT_EQ(deep.child_count(), 0);
    EXPECT_TRUE(second.empty(SkinElement::integers));
    // design_size and border_min are the points; grow, cache_alpha and table_ratio are the
    // integers. The properties of children are not counted with their parent's.
    EXPECT_EQ(element.count(SkinElement::points), 2);
    EXPECT_EQ(element.count(SkinElement::integers), 3);
}

INSTANTIATE_TEST_SUITE_P(Shifts, SkinLookups, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "shift" + std::to_string(info.param);
                         });

TEST(Properties, DpiStepsAt192And384) {
    test::ScratchDevice device;
    SkinFileBuilder().write(device.host(skin_folder) / "plain.skin");
    // Each step is tried from both sides, 191 and 192, then 383 and 384. A dpi of 0 counts as the
    // lowest step, and 800 shows that the shift stays at 2.
    for (const auto& [dpi, shift] : std::vector<std::pair<int, int>>{
             {0, 0}, {191, 0}, {192, 1}, {383, 1}, {384, 2}, {800, 2}}) {
        // A new object for each dpi, so that no shift can be left over from the round before.
        Properties properties;
        ASSERT_TRUE(properties.load_skin(skin_path("plain"), screen_of(dpi)));
        EXPECT_EQ(properties.shift(), shift) << dpi;
    }
}

TEST(Properties, NamesCompareAsUtf16Units) {
    test::ScratchDevice device;
    // Capitals before small letters, a name before the longer names it begins, and units above
    // 0x7FFF after all of them.
    const std::vector<std::u16string> names = {u"Form",          u"FormMain", u"FormMainX",
                                               u"Zebra",         u"form",     u"formmain",
                                               u"\u00E9t\u00E9", u"\uFF21",   u"\uFF21\uFF21"};
    SkinFileBuilder builder;
    SkinElementSource element;
    // Each name serves twice, as an element that holds its index and as a property of "Table".
    // Both searches, for elements and inside an element's table, thus meet the same awkward
    // neighbours.
    for (std::size_t i = 0; i < names.size(); ++i) {
        builder.element(names[i], SkinElementSource().integer(u"index", static_cast<int>(i)));
        element.integer(names[i], static_cast<int>(i));
    }
    builder.element(u"Table", element);
    builder.write(device.host(skin_folder) / "names.skin");
    Properties properties;
    ASSERT_TRUE(properties.load_skin(skin_path("names"), screen_of(96)));
    const SkinElement table = *properties.find_element(u"Table");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto found = properties.find_element(names[i]);
        ASSERT_TRUE(found.has_value()) << i;
        EXPECT_EQ(properties.get_int(*found, u"index", -1), static_cast<int>(i));
        EXPECT_EQ(properties.get_int(table, names[i], -1), static_cast<int>(i));
    }
    // Near misses: an empty name, beginnings of real names, real names with something added, and
    // one with other capitals. A comparison that stopped at the shorter name's end would find some
    // of them.
    for (const std::u16string missing : {u"", u"F", u"Formmain", u"FormMai", u"FormMainXY",
                                         u"\uFF21\uFF21\uFF21", u"Tab", u"Tables"}) {
        EXPECT_FALSE(properties.find_element(missing).has_value());
        EXPECT_EQ(properties.get_int(table, missing, -1), -1);
    }
}

TEST(Properties, HeaderOnlySkinLoadsWithoutElements) {
    test::ScratchDevice device;
    std::vector<unsigned char> bytes = SkinFileBuilder().build();
    // A skin with nothing in it is the 92-byte header alone. Cut to 91 bytes it is the longest
    // file that must be refused for its size.
    ASSERT_EQ(bytes.size(), 92u);
    test::write_bytes(device.host(skin_folder) / "header.skin", bytes);
    bytes.resize(91);
    test::write_bytes(device.host(skin_folder) / "short.skin", bytes);

    Properties properties;
    EXPECT_FALSE(properties.find_element(u"FormMain").has_value()); // no skin yet
    EXPECT_FALSE(properties.load_skin(skin_path("short"), screen_of(96)));
    // After a failed first load the object is as it was before: no path and no elements. The good
    // load that follows shows that the failure does no lasting harm.
    EXPECT_TRUE(properties.skin_path().empty());
    ASSERT_TRUE(properties.load_skin(skin_path("header"), screen_of(96)));
    EXPECT_FALSE(properties.find_element(u"FormMain").has_value());
    EXPECT_FALSE(properties.find_element(u"").has_value());
}

TEST(Properties, PictureNamesCannotLeaveTheSkinFolder) {
    test::ScratchDevice device;
    // A real picture lies where the refused names lead, so a name that got through would give a 4
    // by 4 bitmap and not the default one.
    write_bmp(device.host("Program Files/Hearthpane/outside.bmp"), 4, 4, 0x0F0F);
    write_bmp(device.host(skin_folder) / "inside.bmp", 3, 3, 0x0F0F);
    write_bmp(device.host(skin_folder) / "sub/deeper.bmp", 5, 5, 0x0F0F);
    write_bmp(device.host(skin_folder) / "sub/..deeper.bmp", 6, 6, 0x0F0F);
    const std::vector<std::u16string> refused = {u"..\\..\\outside",
                                                 u"sub/../../../outside",
                                                 u"%app_path%/outside",
                                                 u"\\Program Files\\Hearthpane\\outside",
                                                 u"/Program Files/Hearthpane/outside",
                                                 u"\\\\Program Files\\Hearthpane\\outside"};
    // The same names from a skin in the skin folder, and from one whose path has no folder (the
    // names would then be paths of their own).
    write_bmp(device.host(skin_folder) / "Program Files/Hearthpane/outside.bmp", 4, 4, 0x0F0F);
    // In the second round the folder is empty, so the skin and its pictures lie at the root of the
    // device.
    for (const auto& [folder, path] : {std::pair{std::string(skin_folder), skin_path("escape")},
                                       std::pair{std::string(), std::u16string(u"escape.skin")}}) {
        // The length of the path is enough to tell the two rounds apart in a failure message.
        SCOPED_TRACE(path.size());
        SkinFileBuilder builder;
        for (const auto& name : refused) {
            builder.picture(name);
        }
        builder.picture(u"inside").picture(u"sub/deeper").picture(u"sub\\..deeper");
        builder.write(device.host(folder) / "escape.skin");
        write_bmp(device.host(folder) / "inside.bmp", 3, 3, 0x0F0F);
        write_bmp(device.host(folder) / "sub/deeper.bmp", 5, 5, 0x0F0F);
        write_bmp(device.host(folder) / "sub/..deeper.bmp", 6, 6, 0x0F0F);
        Properties properties;
        ASSERT_TRUE(properties.load_skin(path, screen_of(96)));
        const auto& pictures = properties.pictures();
        // A refused name does not fail the load and keeps its place, so the three permitted names
        // follow at 6, 7 and 8.
        ASSERT_EQ(pictures.size(), refused.size() + 3);
        for (std::size_t i = 0; i < refused.size(); ++i) {
            EXPECT_TRUE(pictures[i].is_default()) << i;
        }
        // The three permitted files differ in size, so the size tells which one was loaded.
        EXPECT_EQ(pictures[refused.size()].bitmap->size(), (Point{3, 3}));
        EXPECT_EQ(pictures[refused.size() + 1].bitmap->size(), (Point{5, 5}));
        // A name part that merely begins with ".." is a name.
        EXPECT_EQ(pictures[refused.size() + 2].bitmap->size(), (Point{6, 6}));
    }
}

TEST(Properties, AnEmptyPictureFailsTheLoadAndIsNamed) {
    test::ScratchDevice device;
    log_on();
    SkinFileBuilder().string(u"kept").write(device.host(skin_folder) / "good.skin");
    write_bmp(device.host(skin_folder) / "one.bmp", 2, 2, 0x07E0);
    write_bmp(device.host(skin_folder) / "two.bmp", 2, 2, 0x07E0);
    // This file exists but has no pixels. That differs from a missing file, which yields the
    // default picture and lets the load go on.
    write_bmp(device.host(skin_folder) / "empty.bmp", 0, 0, 0);
    SkinFileBuilder().picture(u"one").picture(u"two").picture(u"empty").picture(u"one").write(
        device.host(skin_folder) / "hollow.skin");
    Properties properties;
    ASSERT_TRUE(properties.load_skin(skin_path("good"), screen_of(96)));
    EXPECT_FALSE(properties.load_skin(skin_path("hollow"), screen_of(96)));
    // Path and strings are both still those of the good skin, so nothing of the failed one was
    // taken over.
    EXPECT_EQ(properties.skin_path(), skin_path("good"));
    EXPECT_EQ(properties.strings(), std::vector<std::u16string>{u"kept"});
    const std::vector<std::string> lines = log_lines(device);
    const std::string failed = "PropertiesImpl::PropertiesImpl picture failed to load {empty}";
    EXPECT_NE(std::find(lines.begin(), lines.end(), failed), lines.end());
    // A load that succeeds also logs step 3; a log that ends at 2 belongs to one that gave up on
    // the way.
    EXPECT_EQ(lines.back(), "Properties::load_skin 2");
}

TEST(Properties, EachPictureFileIsLoadedOnceAndOnlyReachableNamesAreLoaded) {
    test::ScratchDevice device;
    write_bmp(device.host(skin_folder) / "tile.bmp", 2, 2, 0x07E0);
    write_bmp(device.host(skin_folder) / "late.bmp", 3, 3, 0x07E0);
    SkinFileBuilder builder;
    // These take the places 0 to 3. The loop fills 4 to 255, which puts "late" at 256.
    builder.picture(u"tile").picture(u"TILE").picture(u"other").picture(u"tile");
    for (int i = 4; i < 256; ++i) {
        builder.picture(u"other");
    }
    builder.picture(u"late"); // index 256: no entry can name it
    builder.write(device.host(skin_folder) / "many.skin");
    Properties properties;
    ASSERT_TRUE(properties.load_skin(skin_path("many"), screen_of(96)));
    const auto& pictures = properties.pictures();
    // 257 names are written and 256 pictures come back.
    ASSERT_EQ(pictures.size(), 256u);
    EXPECT_EQ(pictures[0].bitmap->size(), (Point{2, 2}));
    // Equal pointers prove one shared bitmap, where equal sizes would also fit two separate loads.
    // "TILE" differs from "tile" only in its capitals and shares it too.
    EXPECT_EQ(pictures[1].bitmap.get(), pictures[0].bitmap.get());
    EXPECT_EQ(pictures[3].bitmap.get(), pictures[0].bitmap.get());
    EXPECT_TRUE(pictures[2].is_default());
    for (const Picture& picture : pictures) {
        // "late" has a file, so loading it would leave this name, made of the folder, a backslash
        // and the picture's name. Default pictures have a bitmap as well, so each entry can be
        // asked for its name.
        EXPECT_NE(picture.bitmap->name(), u"%app_path%/skins/bin\\late");
    }
}

TEST(Properties, EqualFontDescriptionsShareOneFont) {
    test::ScratchDevice device;
    SkinFileBuilder()
        .font(u"12 0 0 0 DejaVu Sans")
        .font(u"13 0 0 0 DejaVu Sans")
        .font(u" 12 0 0 0   DejaVu Sans") // the same font, written otherwise
        .font(u"12 1 0 0 DejaVu Sans")
        .font(u"12 0 0 0 DejaVu Sans")
        .write(device.host(skin_folder) / "fonts.skin");
    Properties properties;
    ASSERT_TRUE(properties.load_skin(skin_path("fonts"), screen_of(96)));
    const auto& fonts = properties.fonts();
    // Five texts but three fonts: 0, 2 and 4 are one, 1 differs in size and 3 in boldness. Sharing
    // goes by the parsed fields, since text 2 has other blanks than text 0.
    ASSERT_EQ(fonts.size(), 5u);
    EXPECT_EQ(fonts[2].get(), fonts[0].get());
    EXPECT_EQ(fonts[4].get(), fonts[0].get());
    EXPECT_NE(fonts[1].get(), fonts[0].get());
    EXPECT_NE(fonts[3].get(), fonts[0].get());
    EXPECT_NE(fonts[3].get(), fonts[1].get());
}

TEST(Properties, ThirdPictureMissingStillLoads) {
    test::ScratchDevice device;
    for (const char* name : {"one", "two", "four"}) {
        write_bmp(device.host(skin_folder) / (std::string(name) + ".bmp"), 2, 2, 0x07E0);
    }
    SkinFileBuilder().picture(u"one").picture(u"two").picture(u"three").picture(u"four").write(
        device.host(skin_folder) / "gap.skin");
    Properties properties;
    ASSERT_TRUE(properties.load_skin(skin_path("gap"), screen_of(96)));
    ASSERT_EQ(properties.pictures().size(), 4u);
    EXPECT_FALSE(properties.pictures()[1].is_default());
    EXPECT_TRUE(properties.pictures()[2].is_default());
    // The picture after the gap is still loaded, and at its own index.
    EXPECT_FALSE(properties.pictures()[3].is_default());
}

TEST(Properties, LoadLogsItsSteps) {
    test::ScratchDevice device;
    log_on();
    write_bmp(device.host(skin_folder) / "tile.bmp", 2, 2, 0x07E0);
    SkinFileBuilder()
        .picture(u"tile")
        .picture(u"gone")
        .font(u"10 0 0 0 DejaVu Sans")
        .write(device.host(skin_folder) / "logged.skin");
    // With the clock held still each measured time is zero, so the timing lines can be compared as
    // exact text.
    ce::set_test_tick_count(1'000);
    Properties properties;
    // The results are only stored here and checked once the real clock is back. A failing ASSERT
    // returns at once and would otherwise leave the fixed clock to the tests that follow.
    const bool loaded = properties.load_skin(skin_path("logged"), screen_of(96));
    const bool missing = properties.load_skin(skin_path("absent"), screen_of(96));
    ce::use_real_tick_count();
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(missing);

    // Expected after step 1 of both loads, whether the skin file is found or not, so the lines are
    // kept apart and inserted twice. A change in the size of a record type shows up here.
    const std::vector<std::string> sizes = {
        "sizeof(Node*4)=8",       "sizeof(IntegerNode*4)=32", "sizeof(PointNode*4)=32",
        "sizeof(Node)=2",         "sizeof(IntegerNode)=8",    "IntegerNode::Size=8",
        "sizeof(PointNode)=8",    "PointNode::Size=8",        "sizeof(ColorNode)=8",
        "ColorNode::Size=8",      "sizeof(StringNode)=4",     "StringNode::Size=4",
        "sizeof(PictureNode)=20", "PictureNode::Size=20"};
    std::vector<std::string> expected = {"Properties::load_skin 1"};
    expected.insert(expected.end(), sizes.begin(), sizes.end());
    // The missing picture logs its failed read and then a load time like any other, because it
    // does not end the load.
    expected.insert(expected.end(),
                    {"PropertiesImpl::PropertiesImpl picture load time=0.000000 {tile}",
                     "load_565 %app_path%/skins/bin\\gone is not 16bit bitmap",
                     "PropertiesImpl::PropertiesImpl picture load time=0.000000 {gone}",
                     "PropertiesImpl::PropertiesImpl fonts create time=0.000000",
                     "Properties::load_skin 2", "Properties::load_skin 3"});
    // A missing file: the sizes and the first two steps only.
    expected.push_back("Properties::load_skin 1");
    expected.insert(expected.end(), sizes.begin(), sizes.end());
    expected.push_back("Properties::load_skin 2");
    EXPECT_EQ(log_lines(device), expected);
}

TEST(Properties, OldPicturesAndFontsLiveOnAfterASwitch) {
    test::ScratchDevice device;
    write_bmp(device.host(skin_folder) / "tile.bmp", 2, 2, 0x07E0);
    SkinPictureEntry entry;
    entry.source_end_x = 2;
    entry.source_end_y = 2;
    SkinFileBuilder()
        .picture(u"tile")
        .font(u"9 0 0 0 DejaVu Sans")
        .element(u"FormMain", SkinElementSource().picture(u"bg", entry).font(u"font", 0))
        .write(device.host(skin_folder) / "first.skin");
    SkinFileBuilder()
        .element(u"Other", SkinElementSource())
        .write(device.host(skin_folder) / "second.skin");
    Properties properties;
    ASSERT_TRUE(properties.load_skin(skin_path("first"), screen_of(96)));
    // The element is used only while its skin is loaded; what the test keeps beyond the switch are
    // the two copies taken from it.
    const SkinElement form = *properties.find_element(u"FormMain");
    const Picture picture = properties.get_picture(form, u"bg", Picture());
    const FontRef font = properties.get_font(form, u"font", FontRef());
    // One reference belongs to the skin and one to the copy. The switch must give up the first,
    // which leaves 1 below.
    ASSERT_EQ(picture.bitmap.use_count(), 2);
    ASSERT_TRUE(properties.load_skin(skin_path("second"), screen_of(96)));
    EXPECT_EQ(properties.skin_path(), skin_path("second"));
    EXPECT_FALSE(properties.find_element(u"FormMain").has_value());
    EXPECT_TRUE(properties.pictures().empty());
    // The old skin went, its picture and font stay with the copies that hold them.
    EXPECT_EQ(picture.bitmap.use_count(), 1);
    EXPECT_EQ(picture.bitmap->size(), (Point{2, 2}));
    EXPECT_EQ(font.use_count(), 1);
    EXPECT_EQ(font->description().size, 9);
}

// The language table is a base of the skin's object and is left alone by skin loads.
TEST(Properties, SkinLoadsLeaveTheLanguageAlone) {
    test::ScratchDevice device;
    { std::ofstream(device.host("Program Files/Hearthpane/english.lng")) << "Menu=Main menu\n"; }
    SkinFileBuilder().write(device.host(skin_folder) / "plain.skin");
    Properties properties;
    // load reads the language file and load_skin the skin, each with a path of its own: path() for
    // the language and skin_path() for the skin.
    ASSERT_TRUE(properties.load(u"%app_path%/english.lng"));
    ASSERT_TRUE(properties.load_skin(skin_path("plain"), screen_of(96)));
    EXPECT_EQ(properties.translate(u"Menu"), u"Main menu");
    EXPECT_EQ(properties.path(), u"%app_path%/english.lng");
}

// Broken files, made from one that loads by patching its bytes.
struct Breakage {
    const char* what;
    // Gets the bytes of the unbroken skin and the places of its named nodes, so most patches find
    // their target without fixed offsets. A patch may also shorten the bytes.
    std::function<void(std::vector<unsigned char>&, const SkinFileLayout&)> apply;
};

void PrintTo(const Breakage& breakage, std::ostream* out) {
    *out << breakage.what;
}

// Holds what the breakages aim at: a single picture, font and string, so that index 1 is already
// out of range; a chain of three children to bend into cycles; and a second element, so that the
// tree has a node besides its root.
SkinFileBuilder breakable_skin() {
    SkinPictureEntry entry;
    return SkinFileBuilder()
        .picture(u"bg")
        .font(u"12 0 0 0 DejaVu Sans")
        .string(u"text")
        .element(u"FormMain", SkinElementSource()
                                  .integer(u"grow", 1)
                                  .font(u"font", 0)
                                  .string(u"type", 0)
                                  .picture(u"bg", entry)
                                  .child(SkinElementSource().integer(u"x", 1).child(
                                      SkinElementSource().child(SkinElementSource()))))
        .element(u"Other", SkinElementSource());
}

// Reads little-endian, so 5C 00 00 00 gives 92. The top byte is cast before its shift, because
// 0x80 or more shifted by 24 would not fit an int. All four bytes must lie inside the vector;
// nothing checks that here.
std::uint32_t read_u32(const std::vector<unsigned char>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t read_u16(const std::vector<unsigned char>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// FormMain's record, its child A, A's child B and B's child C.
std::uint32_t form_record(const SkinFileLayout& layout) {
    // A tree node starts with two links to other nodes at 0 and 4 and the offset of its name at 8.
    // The element's record follows at 12.
    return layout.nodes.at(u"FormMain") + 12;
}
std::uint32_t child_a(const std::vector<unsigned char>& bytes, const SkinFileLayout& layout) {
    // A record opens with 16 bytes of 16-bit fields. The children's offsets come next, 32 bits
    // each, so the first child is at 16 and a second at 20.
    return read_u32(bytes, form_record(layout) + 16);
}
std::uint32_t child_b(const std::vector<unsigned char>& bytes, const SkinFileLayout& layout) {
    return read_u32(bytes, child_a(bytes, layout) + 16);
}
std::uint32_t child_c(const std::vector<unsigned char>& bytes, const SkinFileLayout& layout) {
    return read_u32(bytes, child_b(bytes, layout) + 16);
}
// The first entry of one of FormMain's tables (0 integers ... 5 colours).
std::uint32_t form_entry(const std::vector<unsigned char>& bytes, const SkinFileLayout& layout,
                         int table) {
    // A table's offset counts from its record, while a child's counts from the start of the file.
    // The field at 2 * table says where a table begins, and the field after it where that table
    // ends.
    return form_record(layout) + read_u16(bytes, form_record(layout) + 2 * table);
}

using Bytes = std::vector<unsigned char>;
// Header fields are patched at fixed places: 72 is the root of the tree, 76 the number of
// pictures, 84 the text pool and 88 the number of strings. Each patch has to make the load fail,
// since the one test that runs them all expects a refusal.
const Breakage breakages[] = {
    {"bad_magic", [](Bytes& b, const SkinFileLayout&) { b[6] = 0x3E; }},
    {"cut_to_91_bytes", [](Bytes& b, const SkinFileLayout&) { b.resize(91); }},
    {"cut_in_half", [](Bytes& b, const SkinFileLayout&) { b.resize(b.size() / 2); }},
    {"last_text_unterminated", [](Bytes& b, const SkinFileLayout&) { b.resize(b.size() - 2); }},
    {"root_past_the_end",
     [](Bytes& b, const SkinFileLayout&) {
         // The size itself is the first offset outside the file, so a bounds check that is off by
         // one would show.
         test::put_u32(b, 72, static_cast<std::uint32_t>(b.size()));
     }},
    {"root_negative", [](Bytes& b, const SkinFileLayout&) { test::put_u32(b, 72, 0xFFFFFFFE); }},
    {"tree_node_across_the_end",
     [](Bytes& b, const SkinFileLayout&) {
         // The node begins inside the file and ends outside it: 20 bytes remain, but its links and
         // name offset take 12 and the head of its record another 16.
         test::put_u32(b, 72, static_cast<std::uint32_t>(b.size() - 20));
     }},
    {"tree_node_back_to_the_root",
     [](Bytes& b, const SkinFileLayout& l) {
         // Both links of each node but the root lead back to the root, so a walk through the tree
         // would go round for ever unless the loader notices.
         const std::uint32_t root = read_u32(b, 72);
         for (const auto& [name, node] : l.nodes) {
             if (node != root) {
                 test::put_u32(b, node + 4, root);
                 test::put_u32(b, node, root);
             }
         }
     }},
    {"element_name_past_the_end",
     [](Bytes& b, const SkinFileLayout& l) {
         // The name starts on the last byte, where not even one 16-bit unit fits.
         test::put_u32(b, l.nodes.at(u"FormMain") + 8, static_cast<std::uint32_t>(b.size() - 1));
     }},
    {"property_name_past_the_end",
     [](Bytes& b, const SkinFileLayout& l) { test::put_u16(b, form_entry(b, l, 0), 0xFFF0); }},
    {"property_name_across_the_end",
     [](Bytes& b, const SkinFileLayout& l) {
         // Property names have 16-bit offsets, unlike element names. The cast keeps its value
         // because this skin is far smaller than 64 KiB.
         test::put_u16(b, form_entry(b, l, 0), static_cast<std::uint16_t>(b.size() - 1));
     }},
    {"child_past_the_end",
     [](Bytes& b, const SkinFileLayout& l) {
         test::put_u32(b, form_record(l) + 16, static_cast<std::uint32_t>(b.size()));
     }},
    {"child_across_the_end",
     [](Bytes& b, const SkinFileLayout& l) {
         // Ten bytes remain, fewer than the 16-byte head of a record, although the offset itself
         // lies inside the file.
         test::put_u32(b, form_record(l) + 16, static_cast<std::uint32_t>(b.size() - 10));
     }},
    {"child_list_past_the_end",
     [](Bytes& b, const SkinFileLayout& l) { test::put_u16(b, child_c(b, l) + 14, 0xFFFF); }},
    {"child_back_at_its_parent",
     [](Bytes& b, const SkinFileLayout& l) {
         // This patch and the next two close cycles of two, one and three records. Each offset is
         // valid taken alone, so a check of ranges is not enough to refuse them.
         test::put_u32(b, child_a(b, l) + 16, form_record(l));
     }},
    {"child_back_at_itself",
     [](Bytes& b, const SkinFileLayout& l) {
         test::put_u32(b, child_a(b, l) + 16, child_a(b, l));
     }},
    {"grandchild_back_at_the_top",
     [](Bytes& b, const SkinFileLayout& l) {
         test::put_u32(b, child_b(b, l) + 16, form_record(l));
     }},
    {"table_end_below_its_start",
     [](Bytes& b, const SkinFileLayout& l) {
         // Puts the end of the integer table one 8-byte entry before its start. Taken as unsigned,
         // the length of -8 would be huge.
         test::put_u16(b, form_record(l) + 2,
                       static_cast<std::uint16_t>(read_u16(b, form_record(l)) - 8));
     }},
    {"table_not_whole_entries",
     [](Bytes& b, const SkinFileLayout& l) {
         // Leaves a table of 4 bytes, half an integer entry.
         test::put_u16(b, form_record(l) + 2,
                       static_cast<std::uint16_t>(read_u16(b, form_record(l)) + 4));
     }},
    {"table_past_the_end",
     [](Bytes& b, const SkinFileLayout& l) {
         // 8000 entries of 8 bytes make 64000 bytes: whole entries and an end after the start, yet
         // far outside the file. The sum still fits 16 bits because the table starts close to its
         // record.
         test::put_u16(b, form_record(l) + 12,
                       static_cast<std::uint16_t>(read_u16(b, form_record(l) + 10) + 8 * 8000));
     }},
    {"font_index_past_the_fonts",
     [](Bytes& b, const SkinFileLayout& l) { test::put_u32(b, form_entry(b, l, 1) + 4, 1); }},
    {"font_index_negative",
     [](Bytes& b, const SkinFileLayout& l) {
         // As a signed number this is -1, which a check against the upper limit alone would let
         // through.
         test::put_u32(b, form_entry(b, l, 1) + 4, 0xFFFFFFFF);
     }},
    {"string_index_past_the_strings",
     [](Bytes& b, const SkinFileLayout& l) { test::put_u16(b, form_entry(b, l, 3) + 2, 1); }},
    {"picture_index_past_the_pictures",
     [](Bytes& b, const SkinFileLayout& l) { b[form_entry(b, l, 4) + 18] = 1; }},
    {"text_pool_past_the_end",
     [](Bytes& b, const SkinFileLayout&) {
         // The pool now begins where the file ends, so there is no room for even one text.
         test::put_u32(b, 84, static_cast<std::uint32_t>(b.size()));
     }},
    {"more_strings_than_the_pool_holds",
     [](Bytes& b, const SkinFileLayout&) { test::put_u32(b, 88, 0xFFFFFFFF); }},
    {"more_pictures_than_the_pool_holds",
     [](Bytes& b, const SkinFileLayout&) { test::put_u32(b, 76, 4); }},
};

class BrokenSkin : public testing::TestWithParam<Breakage> {};

// Without this the broken cases could pass for the wrong reason: if the starting skin were itself
// refused, each patched one would be refused as well.
TEST(BrokenSkinBase, LoadsUnbroken) {
    test::ScratchDevice device;
    breakable_skin().write(device.host(skin_folder) / "unbroken.skin");
    Properties properties;
    ASSERT_TRUE(properties.load_skin(skin_path("unbroken"), screen_of(96)));
    EXPECT_TRUE(properties.find_element(u"FormMain").has_value());
}

TEST_P(BrokenSkin, LeavesTheLoadedSkinInPlace) {
    test::ScratchDevice device;
    SkinFileBuilder()
        .string(u"kept")
        .element(u"Good", SkinElementSource().integer(u"v", 42).string(u"s", 0))
        .write(device.host(skin_folder) / "good.skin");
    SkinFileLayout layout;
    // build fills in the layout while it makes the bytes, so the patch and the file it changes
    // agree on the offsets.
    std::vector<unsigned char> bytes = breakable_skin().build(&layout);
    GetParam().apply(bytes, layout);
    test::write_bytes(device.host(skin_folder) / "broken.skin", bytes);

    Properties properties;
    // Loaded at 192 dpi while the broken skin is tried at 96. Had the failed load touched the
    // shift, it would be 0 below and not 1.
    ASSERT_TRUE(properties.load_skin(skin_path("good"), screen_of(192)));
    EXPECT_FALSE(properties.load_skin(skin_path("broken"), screen_of(96)));
    EXPECT_EQ(properties.skin_path(), skin_path("good"));
    EXPECT_EQ(properties.shift(), 1);
    // FormMain exists only in the broken skin, so finding it would mean that parts of that file
    // were taken over.
    EXPECT_FALSE(properties.find_element(u"FormMain").has_value());
    const auto good = properties.find_element(u"Good");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(properties.get_int(*good, u"v", 0), 42);
    EXPECT_EQ(properties.get_string(*good, u"s", u""), u"kept");
}

INSTANTIATE_TEST_SUITE_P(Breakages, BrokenSkin, testing::ValuesIn(breakages),
                         [](const testing::TestParamInfo<Breakage>& info) {
                             return std::string(info.param.what);
                         });

// A template whose records nest `depth` deep, the template itself counted.
SkinFileBuilder nested_skin(int depth) {
    // Built from the inside out: the innermost record gets the full depth, and each round wraps
    // the result in a parent one level up. A depth of 3 gives records marked 1, 2 and 3 from the
    // top.
    SkinElementSource element = SkinElementSource().integer(u"depth", depth);
    for (int i = depth - 1; i >= 1; --i) {
        element = SkinElementSource().integer(u"depth", i).child(element);
    }
    return SkinFileBuilder().element(u"Deep", element);
}

TEST(Properties, ElementsNestAtMost64Deep) {
    test::ScratchDevice device;
    nested_skin(64).write(device.host(skin_folder) / "deep64.skin");
    nested_skin(65).write(device.host(skin_folder) / "deep65.skin");
    Properties properties;
    // One level beyond the limit is refused and the limit itself accepted, so the two loads fix it
    // at exactly 64.
    EXPECT_FALSE(properties.load_skin(skin_path("deep65"), screen_of(96)));
    ASSERT_TRUE(properties.load_skin(skin_path("deep64"), screen_of(96)));
    SkinElement element = *properties.find_element(u"Deep");
    // 63 steps lead from the template, which is level 1, to the innermost record, whose own mark
    // confirms the level.
    for (int depth = 1; depth < 64; ++depth) {
        ASSERT_EQ(element.child_count(), 1);
        element = properties.child_element(element.child_offset(0));
    }
    EXPECT_EQ(properties.get_int(element, u"depth", 0), 64);
}

TEST(Properties, ARecordSharedBetweenParentsIsRefused) {
    test::ScratchDevice device;
    SkinFileLayout layout;
    const std::vector<unsigned char> unshared =
        SkinFileBuilder()
            .element(u"Form", SkinElementSource()
                                  .child(SkinElementSource().integer(u"n", 1))
                                  .child(SkinElementSource().integer(u"n", 2)))
            .element(u"Other", SkinElementSource())
            .build(&layout);
    // The record follows the 12 bytes of links and name offset in its tree node; children are
    // linked to the record, not to the node.
    const std::uint32_t form = layout.nodes.at(u"Form") + 12;
    const std::uint32_t other = layout.nodes.at(u"Other") + 12;
    struct Case {
        const char* name;
        // The place to overwrite; the next field is the record offset that goes there.
        std::uint32_t slot;
        std::uint32_t record;
    };
    // Both cases change Form's second child, at form + 20, into a record that already has a place:
    // Form's own first child or the template Other. No cycle arises, so the sharing alone must
    // cause the refusal.
    const Case cases[] = {
        {"both children one record", form + 20, read_u32(unshared, form + 16)},
        {"a child that is another template", form + 20, other},
    };
    Properties properties;
    test::write_bytes(device.host(skin_folder) / "unshared.skin", unshared);
    ASSERT_TRUE(properties.load_skin(skin_path("unshared"), screen_of(96)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so that the patches do not add up.
        std::vector<unsigned char> bytes = unshared;
        test::put_u32(bytes, c.slot, c.record);
        test::write_bytes(device.host(skin_folder) / "shared.skin", bytes);
        EXPECT_FALSE(properties.load_skin(skin_path("shared"), screen_of(96)));
        EXPECT_EQ(properties.skin_path(), skin_path("unshared"));
    }

    // Forty levels whose two children are the next level's one record: a small file that stands
    // for 2^39 elements.
    SkinElementSource level;
    // Each round adds a parent above the chain, so 39 rounds on one empty record make 40 levels.
    // The second, empty child only provides the slot that the next loop overwrites.
    for (int i = 0; i < 39; ++i) {
        level = SkinElementSource().child(level).child(SkinElementSource());
    }
    std::vector<unsigned char> bytes = SkinFileBuilder().element(u"Deep", level).build(&layout);
    std::uint32_t record = layout.nodes.at(u"Deep") + 12;
    // Goes down the chain and copies each record's first child into its second slot. Forty levels
    // are below the limit of 64, so depth is no ground for refusal here, and a loader that visited
    // each path would hardly finish.
    for (int i = 0; i < 39; ++i) {
        const std::uint32_t first = read_u32(bytes, record + 16);
        test::put_u32(bytes, record + 20, first);
        record = first;
    }
    test::write_bytes(device.host(skin_folder) / "doubling.skin", bytes);
    EXPECT_FALSE(properties.load_skin(skin_path("doubling"), screen_of(96)));
    EXPECT_EQ(properties.skin_path(), skin_path("unshared"));
}

// An observer that notes its calls and runs the test's action, when it has one, in each.
class RecordingObserver : public SkinObserver {
public:
    // The base class puts the observer on the list, so the order of construction is the order of
    // calls. calls is kept by reference and has to outlive the observer.
    RecordingObserver(Properties& properties, std::vector<std::string>& calls, std::string name)
        : SkinObserver(properties)
        , calls_(calls)
        , name_(std::move(name)) {}
    void reload_skin(Properties& properties) override {
        // Noted before the action runs, so an observer that leaves during its own call is still
        // recorded.
        calls_.push_back(name_);
        EXPECT_EQ(&properties, &observed());
        // The action has to come last: it may destroy this observer, after which no member can be
        // used.
        if (action) {
            action();
        }
    }
    std::function<void()> action;

private:
    std::vector<std::string>& calls_;
    std::string name_;
};

TEST(SkinObserver, JoinInOrderAndLeaveWhenDestroyed) {
    test::ScratchDevice device;
    log_on();
    SkinFileBuilder().write(device.host(skin_folder) / "plain.skin");
    // properties and calls are declared before the observers and so destroyed after them; an
    // observer's destructor still needs the list it leaves.
    Properties properties;
    std::vector<std::string> calls;
    RecordingObserver first(properties, calls, "first");
    auto second = std::make_unique<RecordingObserver>(properties, calls, "second");
    RecordingObserver third(properties, calls, "third");

    // A load tells nobody.
    ASSERT_TRUE(properties.load_skin(skin_path("plain"), screen_of(96)));
    EXPECT_TRUE(calls.empty());

    // Holds the clock still so that the time in the log line checked below is exactly zero.
    ce::set_test_tick_count(500);
    properties.send_reload_skin();
    ce::use_real_tick_count();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    const auto lines = log_lines(device);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "PropertiesImpl::send_reload_skin the rest time=0.000000");

    calls.clear();
    // Destroying the observer is enough to take it off the list; no remove_observer call is
    // needed.
    second.reset();
    // An observer listed twice is removed twice over.
    properties.add_observer(&first);
    // The constructor listed first once and add_observer did so again. This one call must clear
    // both entries, or first would still show up in the calls.
    properties.remove_observer(&first);
    properties.send_reload_skin();
    EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
}

TEST(SkinObserver, ObserversThatLeaveOrJoinDuringAReloadMoveNoOneElse) {
    test::ScratchDevice device;
    Properties properties;
    std::vector<std::string> calls;
    // Held by pointers so that an action can destroy any observer, its own included, in the middle
    // of a reload.
    std::vector<std::unique_ptr<RecordingObserver>> owned;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        owned.push_back(std::make_unique<RecordingObserver>(properties, calls, name));
    }
    // Declared outside the action, so the new observer is still alive for the second reload.
    std::unique_ptr<RecordingObserver> joined;
    // b leaves while it is called, d makes e leave before e's turn and c leaves after its own,
    // f makes a new observer join.
    owned[1]->action = [&] { owned[1].reset(); };
    owned[3]->action = [&] {
        // e has not had its turn yet and c has. If the list simply closed up while it was walked
        // by index, the places would move and f would be stepped over.
        owned[4].reset();
        owned[2].reset();
    };
    owned[5]->action = [&] {
        joined = std::make_unique<RecordingObserver>(properties, calls, "g");
    };
    properties.send_reload_skin();
    // b was noted before it left and e never had its turn. g joined during the last call and is
    // not called until the next reload.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "f"}));

    // The next reload finds the list as it was left.
    calls.clear();
    // Without this f would replace g with another new observer. d keeps its action, which now
    // resets pointers that are already empty and so changes nothing.
    owned[5]->action = nullptr;
    properties.send_reload_skin();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "d", "f", "g"}));
}

} // namespace
