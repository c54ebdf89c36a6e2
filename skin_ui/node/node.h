// The base of the retained UI tree that every screen is built from.
//
// A node owns its children and knows its parent; it carries the layout the skin gives it (an
// anchor, borders and a design size per axis), its absolute rectangle, its own and inherited
// visibility and enabled state, two marks (something below must be drawn again; sizes are stale
// and layout is due), an optional cache surface and an optional visibility animation.
//
// Marks travel up: a change marks the node and every ancestor, so the form stack repaints when
// its root is marked and lays out from the root, and an unchanged tree costs one comparison.
// Layout runs one axis at a time: set_horizontal, then set_vertical, each placing the children by
// their anchors. Sizes are measured per axis as {preferred, minimum} and cached until marked
// stale. Everything here runs on the UI thread.
#pragma once

#include "platform/point.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/node/anchor.h"
#include "skin_ui/node/size_pair.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/raster/row_op.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NodeListener;
class Properties;
class SkinElement;
class SurfaceView;
class Transition;

// Where a child inserted while loading came from: the skin element and its "type".
struct ChildOrigin {
    Properties& properties;
    const SkinElement& element;
    std::u16string_view type;
};

class Node {
public:
    Node();
    // Leaves the parent's children first when still among them, then deletes the children.
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- Children -------------------------------------------------------------------------------

    // Takes the child in at index: it learns its parent and inherits this node's effective
    // visibility and enabled state. Sizes up the chain go stale unless this node already waits for
    // layout. `origin` is given when the child was loaded from the skin.
    virtual void insert_child(std::unique_ptr<Node> child, std::size_t index,
                              const ChildOrigin* origin);
    // Takes the child at index out of the list without deleting it (ownership goes to whoever
    // asked); ends its pointer capture and marks sizes stale up the chain.
    virtual void remove_child(Node* child, std::size_t index);
    // Told by a child whose own visibility changed.
    virtual void on_child_changed();

    // insert_child at the end, without an origin.
    Node& add_child(std::unique_ptr<Node> child);
    // remove_child of a direct child, handing it back; null when it is not one.
    std::unique_ptr<Node> detach_child(Node* child);
    // Deletes every child.
    void delete_children();
    // The direct children first, by exact id, then each child's subtree depth first; null when
    // absent.
    Node* find_child(std::u16string_view name) const;

    std::size_t child_count() const { return children_.size(); }
    Node& child(std::size_t index) const { return *children_[index]; }
    Node* parent() const { return parent_; }
    Node& root();

    // --- Loading --------------------------------------------------------------------------------

    // Reads the node from its skin element: id, anchors, borders and design size, cache,
    // children of registered types, visibility animation.
    virtual void load(Properties& properties, const SkinElement& element);
    // Fills the node from the named template: false, changing nothing, when the skin lacks it;
    // otherwise the children are replaced by the template's and sizes marked stale.
    bool load_named(Properties& properties, std::u16string_view name);

    // --- State ----------------------------------------------------------------------------------

    virtual void on_enabled_changed(bool enabled);
    virtual void on_visibility_changed(bool visible);
    void set_visible(bool visible);
    void set_enabled(bool enabled);
    // Shows or hides through the visibility animation when there is one; hiding while the show
    // still runs turns it around.
    void set_visible_animated(bool visible);

    bool visible() const { return visible_; }
    bool effectively_visible() const { return visible_ && inherited_visible_; }
    bool enabled() const { return enabled_; }
    bool effectively_enabled() const { return enabled_ && inherited_enabled_; }

    // Passes the text to every child; text nodes take it when the name is their id.
    virtual void set_text(std::u16string_view name, std::u16string_view text);
    // One log line per node, indented by depth.
    virtual void dump(int depth) const;

    // --- Time and drawing -----------------------------------------------------------------------

    // Runs the visibility animation while it runs (the children wait); else ticks the children.
    virtual void tick(double dt);
    // Draws the node's content with its top left at offset; the base paints the children.
    virtual void draw(const SurfaceView& target, Point offset);
    // What a parent calls to draw a child: its running animation, its cache, or draw. Clears the
    // redraw mark of a visible node.
    void paint(const SurfaceView& target, Point offset);
    // The node drawn alone into its cache surface, afresh when marked (or not caching).
    RenderSurface& render_cache();

    // --- Layout ---------------------------------------------------------------------------------

    virtual void layout_horizontal();
    virtual void layout_vertical();
    // Raise the pair to what the node needs on the axis.
    virtual void measure_width(SizePair& pair);
    virtual void measure_height(SizePair& pair);

    // The cached size pairs, measured when stale.
    SizePair preferred_width();
    SizePair preferred_height();
    // Places the node on one axis; nothing when unchanged and no layout is due.
    void set_horizontal(int x, int width);
    void set_vertical(int y, int height);
    void place_child_horizontal(Node& child);
    void place_child_vertical(Node& child);

    void set_anchors(Anchor x, Anchor y);
    void set_border_min(Point border);
    void set_border_max(Point border);
    void set_design_size(Point size);
    Anchor anchor_x() const { return anchor_x_; }
    Anchor anchor_y() const { return anchor_y_; }
    Point border_min() const { return border_min_; }
    Point border_max() const { return border_max_; }
    Point design_size() const { return design_size_; }

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Point position() const { return {x_, y_}; }
    Point size() const { return {width_, height_}; }

    // --- Input ----------------------------------------------------------------------------------

    virtual bool contains(Point point) const;
    // To the child that holds the pointer, if any.
    virtual void pointer_move(const PointerEvent& event);
    // To the capturing child, else to the topmost child under the point that is visible, enabled
    // and takes it; a taken press makes that child the capture. True when taken.
    virtual bool pointer_button(const PointerEvent& event);
    // To the children in order whose own visible flag is set, until one takes it.
    virtual bool key(const KeyEvent& event);
    virtual bool char_input(char16_t character);

    Node* capture() const { return capture_; }

    // --- Marks ----------------------------------------------------------------------------------

    // This node and every ancestor must be drawn again.
    void mark_redraw();
    // This node's and every ancestor's sizes are stale, and layout is due.
    void mark_sizes_stale();
    bool redraw_dirty() const { return redraw_dirty_; }
    bool layout_dirty() const { return layout_dirty_; }

    // --- Skin properties ------------------------------------------------------------------------

    const std::u16string& id() const { return id_; }
    void set_id(std::u16string id) { id_ = std::move(id); }
    NodeListener* geometry_listener() const { return geometry_listener_; }
    void set_geometry_listener(NodeListener* listener) { geometry_listener_ = listener; }
    bool cache() const { return cache_; }
    // Caching on with the row operation that blits the cache, or off (op ignored).
    void set_cache(bool on, std::unique_ptr<RowOp> op);
    const RowOp* cache_row_op() const { return cache_row_op_.get(); }
    const RenderSurface& cache_surface() const { return cache_surface_; }
    Transition* visibility_animation() const { return visibility_animation_.get(); }
    void set_visibility_animation(std::unique_ptr<Transition> animation);

    // Both coordinates divided by the divisor, truncated toward zero (half a size: 2.0).
    static Point divide_point(Point point, double divisor);
    static double clamp(double value, double low, double high);

protected:
    std::vector<std::unique_ptr<Node>>& children() { return children_; }

private:
    // Visibility and enabled state follow the same rules, each a pair of flags (own, inherited)
    // with its notification. change_state sets the own flag (false: it was so already), tells
    // this node when its effective state changed and marks redraw; pass_state_down gives every
    // child this node's effective state as its inherited one and tells those whose own changed.
    bool change_state(bool Node::*own, bool Node::*inherited, void (Node::*changed)(bool),
                      bool value);
    void pass_state_down(bool Node::*own, bool Node::*inherited, void (Node::*changed)(bool));
    // Ends a child's pointer capture with a release that has no position.
    void cancel_capture();

    std::unique_ptr<Transition> visibility_animation_;
    std::u16string id_;
    Node* parent_ = nullptr;
    NodeListener* geometry_listener_ = nullptr;
    Anchor anchor_x_ = Anchor::both_side;
    Anchor anchor_y_ = Anchor::both_side;
    Point border_min_;
    Point design_size_;
    SizePair width_pair_;
    SizePair height_pair_;
    Point border_max_;
    bool visible_ = true;
    bool inherited_visible_ = true;
    bool enabled_ = true;
    bool inherited_enabled_ = true;
    bool redraw_dirty_ = true;
    bool layout_dirty_ = true;
    Node* capture_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    RenderSurface cache_surface_;
    bool cache_ = false;
    std::unique_ptr<RowOp> cache_row_op_;
    std::vector<std::unique_ptr<Node>> children_;
};
