/*
 * Builds the fixture skin in memory as trees of elements and writes it out with its one picture.
 * Small helpers make placed nodes, fills and captions, and one function per form assembles them
 * from the boxes and colours in the header, so a test can work out expected pixels from the same
 * constants. String values go through one StringPool shared by the forms, which write_skin adds to
 * the skin once they are all built. Fonts and pictures are referred to by index, so the order in
 * which write_skin adds them matters.
 */
#include "tests/support/fixture_skin.h"

#include "tests/support/skin_file_builder.h"

#include <string>

namespace test::fixture {
namespace {

// A plain node drawn through its cache, placed at the box from the top left.
SkinElementSource cached_node(StringPool& s, const Box& box) {
    // Both anchors are at the minimum side, so border_min is the box's top left corner. The box
    // has to fit 16 bits, as the casts would otherwise change it.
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
    // The panel is centred by its numbers, not by an anchor: (240 - 100) / 2 = 70 across and (320
    // - 60) / 2 = 130 down.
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

// The "every" form's pieces. Fonts: 0 the default, 1 the lettering of the text nodes.
constexpr std::int32_t lettering = 1;

// A node of the type at (x, y) of its parent with the size, anchored at the minimum sides.
SkinElementSource placed(StringPool& s, const std::u16string& type, const std::u16string& id, int x,
                         int y, int width, int height) {
    SkinElementSource element;
    element.string(u"type", s(type));
    // An empty id leaves the key out altogether instead of storing an empty string.
    if (!id.empty()) {
        element.string(u"id", s(id));
    }
    return element.string(u"anchor_x", s(u"MIN_SIDE"))
        .string(u"anchor_y", s(u"MIN_SIDE"))
        .point(u"border_min", static_cast<std::int16_t>(x), static_cast<std::int16_t>(y))
        .point(u"design_size", static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
}
SkinElementSource placed(StringPool& s, const std::u16string& type, const std::u16string& id,
                         const Box& box) {
    return placed(s, type, id, box.x, box.y, box.width, box.height);
}
// The same relative to the parent's box.
SkinElementSource placed_in(StringPool& s, const std::u16string& type, const std::u16string& id,
                            const Box& box, const Box& parent) {
    // Header boxes are in screen coordinates while border_min counts from the parent: the clear
    // button at (216, 124) in a parent at (128, 120) is stored as (88, 4).
    return placed(s, type, id, box.x - parent.x, box.y - parent.y, box.width, box.height);
}

// A node filling its parent (the default anchors) in one colour.
SkinElementSource fill(StringPool& s, const std::u16string& id, const Rgb& colour) {
    // No anchor or size is set here. Callers that need less than the whole parent add them to the
    // result, as the table cells do with design_size and "#line" with anchor_x.
    SkinElementSource element;
    element.string(u"type", s(u"color"));
    if (!id.empty()) {
        element.string(u"id", s(id));
    }
    return element.color(u"color", colour.red, colour.green, colour.blue);
}

// Changes the element in place and returns the same one, so it needs a named element, not a
// temporary, and further setters can be chained on it.
SkinElementSource& lettered(SkinElementSource& element) {
    return element.font(u"font", lettering).color(u"color", 255, 255, 255);
}

// Carries no "text" of its own: the buttons using it hold the string themselves, and this child
// gives the font, colour and alignment.
SkinElementSource caption(StringPool& s) {
    SkinElementSource text;
    text.string(u"type", s(u"text")).string(u"id", s(u"#text")).string(u"halign", s(u"CENTER"));
    text.string(u"valign", s(u"VCENTER"));
    return lettered(text);
}

// Each subtree is completed before it is handed to its parent. Where nodes overlap, the fill is
// added before the text that has to show above it.
void add_every_form(SkinFileBuilder& skin, StringPool& s) {
    using namespace every;
    SkinElementSource form;
    form.color(u"backdrop", backdrop.red, backdrop.green, backdrop.blue);

    form.child(placed(s, u"color", u"swatch", color_box)
                   .color(u"color", color_fill.red, color_fill.green, color_fill.blue));

    // The stretch and source ends are equal, 32 by 16, so the picture is shown 1:1. Index 0 is the
    // first picture that write_skin adds.
    SkinPictureEntry tiles;
    tiles.stretch_end_x = tiles.source_end_x = static_cast<std::uint16_t>(image_box.width);
    tiles.stretch_end_y = tiles.source_end_y = static_cast<std::uint16_t>(image_box.height);
    tiles.picture = 0;
    form.child(placed(s, u"image", u"picture", image_box).picture(u"src", tiles));

    // The child reaches past its 40 x 16 parent, to 60 across and 28 down, so 20 x 12 of it shows,
    // at (96 + 20, 8 + 4) on the screen: clip_shown. The NO_SIZE anchors come after placed() has
    // set MIN_SIDE and rely on the later value counting.
    form.child(placed(s, u"clip", u"clip", clip_box)
                   .child(placed(s, u"color", u"clipped", 20, 4, 40, 24)
                              .string(u"anchor_x", s(u"MIN_SIDE_NO_SIZE"))
                              .string(u"anchor_y", s(u"MIN_SIDE_NO_SIZE"))
                              .color(u"color", clip_fill.red, clip_fill.green, clip_fill.blue)));

    SkinElementSource row = placed(s, u"htable", u"row", htable_box);
    // The widths 20, 30 and 38 add up to the row's 88, leaving no gap and no remainder to share
    // out.
    for (int i = 0; i < 3; ++i) {
        row.child(fill(s, u"", htable_fills[i])
                      .point(u"design_size", static_cast<std::int16_t>(htable_widths[i]),
                             static_cast<std::int16_t>(htable_box.height)));
    }
    form.child(row);
    SkinElementSource column = placed(s, u"vtable", u"column", vtable_box);
    for (int i = 0; i < 2; ++i) {
        column.child(fill(s, u"", vtable_fills[i])
                         .point(u"design_size", static_cast<std::int16_t>(vtable_box.width),
                                static_cast<std::int16_t>(vtable_heights[i])));
    }
    form.child(column);

    // The track is added first so that the line lies over it. Anchoring the line at the minimum
    // side makes it grow from the left instead of filling the bar.
    form.child(placed(s, u"progress", u"bar", progress_box)
                   .child(fill(s, u"track", progress_track))
                   .child(fill(s, u"#line", progress_line).string(u"anchor_x", s(u"MIN_SIDE"))));

    form.child(placed(s, u"button", u"ok", button_box)
                   .string(u"bind_key", s(u"Enter"))
                   .string(u"text", s(u"OK"))
                   .child(fill(s, u"#normal", button_normal))
                   .child(fill(s, u"#pressed", button_pressed))
                   .child(caption(s)));

    SkinElementSource lamp = placed(s, u"multinode", u"lamp", multinode_box);
    for (int i = 0; i < 2; ++i) {
        // The states get no position or size of their own. Their order matches multinode_states:
        // "off" is the first colour, "on" the second.
        SkinElementSource state;
        state.string(u"type", s(u"button"))
            .string(u"id", s(i == 0 ? u"off" : u"on"))
            .child(fill(s, u"#normal", multinode_states[i]));
        lamp.child(state);
    }
    form.child(lamp);

    SkinElementSource text = placed(s, u"text", u"caption", text_box)
                                 .string(u"text", s(u"Fourteen node types on one form"))
                                 .integer(u"wrap", 1)
                                 .string(u"halign", s(u"CENTER"));
    form.child(lettered(text));

    SkinElementSource rich =
        placed(s, u"richtext", u"rich", richtext_box)
            .string(u"text", s(u"Rich text after its box"))
            .child(fill(s, u"box", {255, 160, 0}).point(u"design_size", 10, 10));
    form.child(lettered(rich));

    // A separate fill beneath the edit, in the colour the edit is given as its background_color.
    // Change the two together.
    form.child(
        placed(s, u"color", u"", edit_box)
            .color(u"color", edit_background.red, edit_background.green, edit_background.blue));
    SkinElementSource edit = placed(s, u"edit", u"name", edit_box)
                                 .string(u"text", s(u"Ed"))
                                 .color(u"background_color", edit_background.red,
                                        edit_background.green, edit_background.blue);
    form.child(lettered(edit));

    // The field takes 84 of the 104 pixels. The clear button begins at 88 and is 12 wide, which
    // leaves 4 pixels on either side of it.
    const Box field{label_edit_box.x, label_edit_box.y, 84, label_edit_box.height};
    SkinElementSource field_edit = placed_in(s, u"edit", u"#edit", field, label_edit_box)
                                       .color(u"background_color", edit_background.red,
                                              edit_background.green, edit_background.blue);
    // Has the same box as "#edit" and is added after it. Its grey is set after lettered() has made
    // it white, so that order must stay.
    SkinElementSource hint = placed_in(s, u"text", u"#text", field, label_edit_box);
    SkinElementSource clear = placed_in(s, u"button", u"clear", label_edit_clear, label_edit_box)
                                  .child(fill(s, u"#normal", label_edit_clear_fill));
    form.child(placed(s, u"label_edit", u"search", label_edit_box)
                   .string(u"text", s(u"Search"))
                   .child(placed_in(s, u"color", u"", field, label_edit_box)
                              .color(u"color", edit_background.red, edit_background.green,
                                     edit_background.blue))
                   .child(lettered(field_edit))
                   .child(lettered(hint).color(u"color", 160, 160, 160))
                   .child(clear));

    // Has no children here: its rows come from the "row" element below. Twenty rows of 12 pixels
    // make 240, twice the height of the box, so the list has something to scroll.
    form.child(placed(s, u"vlist", u"list", vlist_box));

    form.child(placed(s, u"button", u"next", next_box)
                   .string(u"text", s(u"Next"))
                   .child(fill(s, u"#normal", next_normal))
                   .child(caption(s)));
    skin.element(u"every", form);

    // The list's rows: a fill and the level bar, above a line of the backdrop.
    skin.element(
        u"row",
        SkinElementSource()
            .point(u"design_size", 0, static_cast<std::int16_t>(row_height))
            .child(fill(s, u"", row_fill).point(u"border_max", 0, 1))
            .child(SkinElementSource()
                       .string(u"type", s(u"progress"))
                       .string(u"id", s(u"level"))
                       .point(u"border_max", 0, 1)
                       .child(fill(s, u"#line", row_bar).string(u"anchor_x", s(u"MIN_SIDE")))));
}

} // namespace

void write_skin(const std::filesystem::path& file) {
    SkinFileBuilder skin;
    StringPool s;
    add_boxes_form(skin, s);
    add_popup_form(skin, s);
    add_slide_form(skin, s);
    add_every_form(skin, s);
    // Position gives the index: this is font 0, the default, and the next is font 1, the one
    // `lettering` names. Swapping them would change the text nodes' font.
    skin.font(u"12");
    skin.font(u"10 0 0 0 DejaVu Sans");
    skin.picture(u"tiles");
    // Comes after the form builders because they fill the pool as they run; a string first used
    // later would not be in the skin.
    s.add_to(skin);
    skin.write(file);
    // The name matches the picture "tiles" added above. The pixels form 4 x 4 squares: (0, 0)
    // gives 0xFFE0, and (4, 0) gives 0x001F because 4 / 4 + 0 is odd.
    write_bmp(file.parent_path() / "tiles.bmp", every::image_box.width, every::image_box.height,
              every::tile_pixel);
}

} // namespace test::fixture
