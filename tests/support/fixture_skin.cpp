#include "tests/support/fixture_skin.h"

#include "tests/support/skin_file_builder.h"

#include <string>

namespace test::fixture {
namespace {

// A plain node drawn through its cache, placed at the box from the top left.
SkinElementSource cached_node(StringPool& s, const Box& box) {
    return SkinElementSource()
        .string(u"type", s(u"node"))
        .string(u"anchor_x", s(u"MIN_SIDE"))
        .string(u"anchor_y", s(u"MIN_SIDE"))
        .point(u"border_min", static_cast<std::int16_t>(box.x), static_cast<std::int16_t>(box.y))
        .point(u"design_size", static_cast<std::int16_t>(box.width),
               static_cast<std::int16_t>(box.height))
        .integer(u"cache", 1);
}

SkinElementSource backdrop_form(const Rgb& colour) {
    return SkinElementSource().color(u"backdrop", colour.red, colour.green, colour.blue);
}

void add_boxes_form(SkinFileBuilder& skin, StringPool& s) {
    skin.element(u"boxes", backdrop_form(boxes_backdrop).child(cached_node(s, boxes_box)));
}

void add_popup_form(SkinFileBuilder& skin, StringPool& s) {
    SkinElementSource panel = cached_node(s, popup_panel);
    skin.element(u"popup", SkinElementSource()
                               .integer(u"popup", 1)
                               .string(u"visibility_animation", s(u"pop"))
                               .child(panel));
}

void add_slide_form(SkinFileBuilder& skin, StringPool& s) {
    skin.element(u"slide", backdrop_form(slide_backdrop)
                               .string(u"visibility_animation", s(u"left"))
                               .child(cached_node(s, slide_box)));
}

} // namespace

void write_skin(const std::filesystem::path& file) {
    SkinFileBuilder skin;
    StringPool s;
    add_boxes_form(skin, s);
    add_popup_form(skin, s);
    add_slide_form(skin, s);
    skin.font(u"12");
    s.add_to(skin);
    skin.write(file);
}

} // namespace test::fixture
