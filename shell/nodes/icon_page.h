// The home screen's icons on a row of horizontal pages, one page wide, that the user flicks
// through. A long press turns on edit mode: the icons jiggle and show their delete badges, a press
// held still lifts the icon under it, which follows the finger across pages (a touch near the left
// or right edge turns the page once per visit) and drops where the finger leaves it; a quick tap on
// an icon's top right corner deletes it. Edit mode ends only through stop_drag_mode, which also
// removes the empty pages.
//
// The page owns the icons. They are not its children: it lays each out in its cell at (0, 0),
// moves it by its `position` (in the page's coordinates) and paints it there, clipped to its own
// rectangle. An empty slot entry is a placeholder, the gap shown while an icon is lifted; the
// lifted icon belongs to no page meanwhile. Ten "dot0".."dot9" multinodes below the page show the
// pages (state 1 for the page shown). UI thread only.
#pragma once

#include "shell/icons/applet_icon.h"
#include "skin_ui/motion/velocity_tracker.h"
#include "skin_ui/node/node.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MultiNode;
class OutputStream;

class IconPage : public Node {
public:
    using Page = std::vector<std::unique_ptr<AppletIcon>>;

    IconPage();
    ~IconPage() override;

    // The node's own load, then the ten dots; throws zendro::NodeNotFound when one is missing.
    void load(Properties& properties, const SkinElement& element) override;
    // Once per frame: scrolling, entering edit mode and lifting by long presses, icon motion.
    void tick(double dt) override;
    // The children (the dots), then every icon, the lifted one last.
    void draw(const SurfaceView& target, Point offset) override;
    void pointer_move(const PointerEvent& event) override;
    // Always taken.
    bool pointer_button(const PointerEvent& event) override;

    // The grid of one page; a value below 1 counts as 1. Icons already placed stay on their pages.
    void set_grid(int columns, int rows, int per_page);
    // Takes the icon (null makes a placeholder) into the page at position, creating the missing
    // pages before it; a full page passes its last entry to the first page with room, or to a new
    // page. An insertion at the last slot position of the last allowed page destroys the icon.
    // A page index is taken as at least 0 and at most the last allowed or last existing page.
    void insert(int page, int position, std::unique_ptr<AppletIcon> icon);
    // The entries of that page, placeholders included; 0 for a page that does not exist.
    int count(int page) const;
    // The page shown; 0 when there are none.
    int current_page() const;
    bool in_edit_mode() const { return edit_mode_; }
    // Shows or hides the delete badge of every icon in the pages.
    void set_edit_mode(bool on);
    // Takes the entry out of its slot (the following ones move up), hidden, for the caller to
    // destroy; null, changing nothing, for a slot that does not exist.
    std::unique_ptr<AppletIcon> delete_icon(int page, int slot);
    // Drops the lifted icon at the finger's slot; false when none is lifted.
    bool force_drop();
    // Drops a lifted icon, removes the empty pages and leaves edit mode.
    void stop_drag_mode();
    void reset_target();
    // The int32 number of icons, then each icon's record page by page, slot by slot; false at the
    // first write that fails.
    bool save(OutputStream& output) const;

    int page_count() const { return static_cast<int>(pages_.size()); }
    // The entry of a slot; null for a placeholder or a slot that does not exist.
    AppletIcon* icon_at(int page, int slot) const;
    const AppletIcon* lifted_icon() const { return lifted_.get(); }
    double scroll() const { return scroll_; }
    double target() const { return target_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int per_page() const { return per_page_; }
    int max_pages() const { return max_pages_; }
    Point cell_size() const;

private:
    struct Slot {
        int page = 0;
        int index = 0;
    };
    // A press in edit mode that may become a delete tap.
    struct TapRecord {
        bool armed = false;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint32_t time = 0;
    };

    // The top left of slot i in the page's coordinates.
    Point slot_origin(int index) const;
    // The slot under a point in the page's coordinates, on the page the scroll moves toward.
    Slot slot_at(Point point) const;
    // The finger's newest sample in the page's coordinates.
    Point finger() const;
    // The slot the finger is over, as a position that insert accepts on that page.
    int drop_position(Slot slot) const;
    // `insert` without the bound of the last allowed page when `may_discard` is false.
    void place(int page, int position, std::unique_ptr<AppletIcon> icon, bool may_discard);
    void remove_placeholders();
    // The event moved into an icon's own coordinates.
    PointerEvent for_icon(const PointerEvent& event, const AppletIcon& icon) const;
    // A release without a position to the pressed icon, which is forgotten.
    void cancel_pressed_child();
    // An icon of the pages shown, or the lifted one, has changed since it was last painted.
    bool shown_icons_changed() const;
    int shown_page() const;
    // Logs the reason and marks redraw up the chain.
    void mark_dirty(const char* where);

    std::vector<Page> pages_;
    AppletIcon* pressed_child_ = nullptr;
    std::unique_ptr<AppletIcon> lifted_;
    std::array<MultiNode*, 10> dots_{};
    bool edit_mode_ = false;
    bool edge_armed_ = true;
    std::int32_t tick_count_ = 0;
    int columns_ = 4;
    int rows_ = 4;
    int per_page_ = 15;
    int max_pages_ = 10;
    double scroll_ = 0.0;
    double target_ = 0.0;
    VelocityTracker tracker_;
    TapRecord tap_;
};

// The factory of the node type "icon_page".
std::unique_ptr<Node> create_icon_page_node();
