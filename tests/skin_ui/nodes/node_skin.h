// Fixture for the node types: a scratch device with a skin built in the test, the built-in
// container types registered, and three small test types that make the containers' work visible:
// "swatch" fills its rectangle with the RGB565 pixel of its integer "pixel", "caption" keeps the
// text given to its id, and "sized" asks for a minimum ("min_size") below its design size.
#pragma once

#include "ce/display/memory_surface.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/node_registry.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/htable_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/progress_node.h"
#include "skin_ui/nodes/vtable_node.h"
#include "skin_ui/raster/solid_fill_op.h"
#include "skin_ui/raster/surface_view.h"
#include "skin_ui/skin/properties.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {

// Pixels the tests paint with.
constexpr std::uint16_t red = 0xF800;
constexpr std::uint16_t green = 0x07E0;
constexpr std::uint16_t blue = 0x001F;
constexpr std::uint16_t ground = 0x1111;

// Draws its own fill before handing over to Node::draw, so children land on top of the colour and
// not under it. The offset is used as the fill's own corner.
class SwatchNode : public Node {
public:
    void load(Properties& properties, const SkinElement& element) override {
        Node::load(properties, element);
        // The cast keeps the low 16 bits, the width of one RGB565 pixel; 0 is the value passed for
        // an element without the property.
        pixel = static_cast<std::uint16_t>(properties.get_int(element, u"pixel", 0));
    }
    void draw(const SurfaceView& target, Point offset) override {
        target.fill(offset, size(), SolidFillOp(pixel));
        Node::draw(target, offset);
    }
    std::uint16_t pixel = 0;
};

class CaptionNode : public Node {
public:
    // The base call runs whether or not the name matched, so a match here does not end the
    // delivery.
    void set_text(std::u16string_view name, std::u16string_view given) override {
        if (name == id()) {
            text = given;
            // Counts matching calls, even when the text is the same as before, so a test can tell
            // one delivery from two.
            ++texts;
        }
        Node::set_text(name, given);
    }
    std::u16string text;
    int texts = 0;
};

class SizedNode : public Node {
public:
    void load(Properties& properties, const SkinElement& element) override {
        Node::load(properties, element);
        min_size = properties.get_point(element, u"min_size", {0, 0});
    }
    // Raises the pair and never lowers it: from zeros, a design width of 60 and a minimum of 20
    // give preferred 60 and minimum 20. The base measure is not called, so children add nothing
    // here.
    void measure_width(SizePair& pair) override {
        pair.preferred = std::max(pair.preferred, design_size().x);
        pair.minimum = std::max(pair.minimum, min_size.x);
    }
    void measure_height(SizePair& pair) override {
        pair.preferred = std::max(pair.preferred, design_size().y);
        pair.minimum = std::max(pair.minimum, min_size.y);
    }
    Point min_size;
};

// What a listener heard, in order.
struct HeardListener : ButtonListener {
    bool on_click(Node& node, const ButtonClick& click) override {
        events.push_back("click");
        clicks.push_back(click);
        sources.push_back(&node);
        // True tells the caller that the click was taken; a multinode then does not step to its
        // next state.
        return true;
    }
    bool on_press(Node& node, const ButtonPress& press) override {
        events.push_back("press");
        presses.push_back(press);
        sources.push_back(&node);
        return false;
    }
    void on_drag(Node& node, ButtonDrag& drag) override {
        events.push_back("drag");
        // The copy is stored before the rest values are written, so drags holds what arrived, not
        // the answer given below.
        drags.push_back(drag);
        sources.push_back(&node);
        drag.rest_x = rest_x;
        drag.rest_y = rest_y;
    }
    std::vector<std::string> events;
    std::vector<ButtonClick> clicks;
    std::vector<ButtonPress> presses;
    std::vector<ButtonDrag> drags;
    // Gets one entry with every event, so sources[i] belongs to events[i], while clicks, presses
    // and drags are each counted on their own. The pointers own nothing and are good as long as
    // the nodes live.
    std::vector<Node*> sources;
    int rest_x = 0;
    int rest_y = 0;
};

class NodeSkin : public testing::Test {
protected:
    // TearDown walks this list, so it must name every type that SetUp registers. A type added
    // there alone would stay registered after the test.
    static constexpr const char16_t* types[] = {u"node",   u"htable",    u"vtable",
                                                u"button", u"multinode", u"progress",
                                                u"swatch", u"caption",   u"sized"};

    void SetUp() override {
        register_node_type(u"node", &make_node<Node>);
        register_node_type(u"htable", &make_node<HTableNode>);
        register_node_type(u"vtable", &make_node<VTableNode>);
        register_node_type(u"button", &make_node<ButtonNode>);
        register_node_type(u"multinode", &make_node<MultiNode>);
        register_node_type(u"progress", &make_node<ProgressNode>);
        register_node_type(u"swatch", &make_node<SwatchNode>);
        register_node_type(u"caption", &make_node<CaptionNode>);
        register_node_type(u"sized", &make_node<SizedNode>);
    }
    void TearDown() override {
        for (const char16_t* type : types) {
            unregister_node_type(type);
        }
    }

    // The id is left out when empty instead of being written as an empty string. Strings go in
    // through the pool s, the same one that load_form writes into the skin.
    SkinElementSource typed(const std::u16string& type, const std::u16string& id = {}) {
        SkinElementSource element;
        element.string(u"type", s(type));
        if (!id.empty()) {
            element.string(u"id", s(id));
        }
        return element;
    }
    SkinElementSource swatch(const std::u16string& id, std::uint16_t pixel) {
        return typed(u"swatch", id).integer(u"pixel", pixel);
    }

    // Writes the skin (points at scale 1) and loads the named template into a form laid out at
    // the size.
    void load_form(SkinFileBuilder builder, const std::u16string& name, Point size) {
        // Comes after the elements were built, because each s(...) call made for them adds to the
        // pool. A string first asked for after this line would not be in the written file.
        s.add_to(builder);
        // This path and the %app_path% one below must lead to the same file on the scratch device.
        builder.write(device.host("Program Files/Hearthpane/skins/bin/nodes.skin"));
        ScreenInfo screen;
        screen.width = size.x;
        screen.height = size.y;
        screen.dpi = 96;
        // A failed ASSERT returns from load_form alone; the calling load function goes on with its
        // next statement.
        ASSERT_TRUE(properties.load_skin(u"%app_path%/skins/bin/nodes.skin", screen));
        ASSERT_TRUE(form.load_named(properties, name));
        form.set_horizontal(0, size.x);
        form.set_vertical(0, size.y);
    }
    // The form's pending layout done again at its size.
    void relayout() {
        form.set_horizontal(0, form.width());
        form.set_vertical(0, form.height());
    }

    // A missing name and a node of another type both end as a null pointer here. The throw is
    // needed because a reference must be returned and ADD_FAILURE by itself lets the code run on.
    template <class T>
    T& node(std::u16string_view name) {
        T* found = dynamic_cast<T*>(form.find_child(name));
        if (found == nullptr) {
            ADD_FAILURE() << "no such node";
            throw std::runtime_error("node missing");
        }
        return *found;
    }

    // The form drawn into a fresh surface filled with `ground`.
    std::unique_ptr<ce::MemorySurface> draw(std::uint16_t ground = 0) {
        // The surface takes the form's current size, so the form has to be laid out first.
        auto surface = ce::create_memory_surface(form.width(), form.height());
        SurfaceView view(*surface);
        // The parameter hides the constant of the same name: draw() starts from 0, and
        // draw(test::ground) from 0x1111, which differs from the other test colours and so shows
        // up pixels that nothing painted.
        view.fill({0, 0}, form.size(), SolidFillOp(ground));
        form.paint(view, {0, 0});
        return surface;
    }

    // Members are destroyed from the last to the first, so the form goes before the properties and
    // the pool, and the device goes last.
    ScratchDevice device;
    StringPool s;
    Properties properties;
    Element form;
};

// Every pixel of the surface equals what `expected` says of its position; the first difference
// is reported.
template <class Expected>
void expect_pixels(const ce::Surface& surface, Expected expected) {
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const std::uint16_t want = expected(x, y);
            if (surface.row(y)[x] != want) {
                ADD_FAILURE() << "pixel " << x << ", " << y << " is " << surface.row(y)[x]
                              << ", not " << want;
                // Stops at the first difference, since one wrong rectangle would otherwise report
                // every pixel in it.
                return;
            }
        }
    }
}

inline PointerEvent pen(int x, int y, bool pressed, bool no_position = false) {
    PointerEvent event;
    event.x = x;
    event.y = y;
    event.pressed = pressed;
    event.no_position = no_position;
    return event;
}

// The right and bottom edges are outside: left 96 with width 4 covers 96 to 99, and a width of 0
// covers nothing.
inline bool inside(int x, int y, int left, int top, int width, int height) {
    return left <= x && x < left + width && top <= y && y < top + height;
}

} // namespace test
