// Node types for the tree tests: a probe that records what reaches it and can fill its rectangle
// with a colour, and a member of the button family.
#pragma once

#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/node.h"
#include "skin_ui/raster/solid_fill_op.h"
#include "skin_ui/raster/surface_view.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

// Overrides note the call first and then pass it on to Node, apart from on_child_changed, which
// only counts, and key, which may answer by itself.
class ProbeNode : public Node {
public:
    ProbeNode() { ++alive; }
    // Neither constructor delegates to the other, so both must raise alive to match the one
    // decrement in the destructor.
    explicit ProbeNode(std::u16string name) {
        ++alive;
        set_id(std::move(name));
    }
    ~ProbeNode() override { --alive; }

    // Both axes share one counter, so a layout that runs horizontal and vertical once adds 2.
    void layout_horizontal() override {
        ++layouts;
        Node::layout_horizontal();
    }
    void layout_vertical() override {
        ++layouts;
        Node::layout_vertical();
    }
    void measure_width(SizePair& pair) override {
        ++measures;
        Node::measure_width(pair);
    }
    void measure_height(SizePair& pair) override {
        ++measures;
        Node::measure_height(pair);
    }
    // The fill comes before Node::draw, so whatever the base paints lands on top of the colour.
    void draw(const SurfaceView& target, Point offset) override {
        ++draws;
        if (colour) {
            target.fill(offset, size(), SolidFillOp(*colour));
        }
        Node::draw(target, offset);
    }
    // The base's answer is dropped: takes_pointer alone decides the result, and the event is
    // recorded even when that is false.
    bool pointer_button(const PointerEvent& event) override {
        buttons.push_back(event);
        Node::pointer_button(event);
        return takes_pointer;
    }
    void pointer_move(const PointerEvent& event) override {
        ++moves;
        Node::pointer_move(event);
    }
    // With takes_keys set, the || stops before Node::key runs; the count rises either way.
    bool key(const KeyEvent& event) override {
        ++keys;
        return takes_keys || Node::key(event);
    }
    void on_visibility_changed(bool visible) override {
        visibility_calls.push_back(visible);
        Node::on_visibility_changed(visible);
    }
    void on_enabled_changed(bool enabled) override {
        enabled_calls.push_back(enabled);
        Node::on_enabled_changed(enabled);
    }
    void on_child_changed() override { ++child_changes; }

    // One count for the whole program, not reset between tests.
    static inline int alive = 0;

    // Empty means no fill; 0 is a real colour, so it could not stand for "none".
    std::optional<std::uint16_t> colour;
    bool takes_pointer = true;
    bool takes_keys = false;
    int layouts = 0;
    int measures = 0;
    int draws = 0;
    int moves = 0;
    int keys = 0;
    int child_changes = 0;
    std::vector<PointerEvent> buttons;
    std::vector<bool> visibility_calls;
    std::vector<bool> enabled_calls;
};

// A member of the button family: it keeps the listener that bind_button gives it.
class ProbeButton : public Node {
public:
    void set_listener(ButtonListener* listener) { listener_ = listener; }
    ButtonListener* listener() const { return listener_; }

private:
    ButtonListener* listener_ = nullptr;
};

// The parent owns the probe. The cast relies on add_child returning the very node it was given.
inline ProbeNode& add_probe(Node& parent, std::u16string name = {}) {
    return static_cast<ProbeNode&>(parent.add_child(std::make_unique<ProbeNode>(std::move(name))));
}

} // namespace test
