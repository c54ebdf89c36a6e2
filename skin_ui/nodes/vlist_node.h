// The virtual list: a vertical list that keeps rows only for the items in and next to its view.
//
// Its ListProvider makes a row whenever an item scrolls in; the list owns the row from then on and
// deletes it when it scrolls out. The list scrolls by pen drag with rubber-band edges and kinetic
// flinging, springs back to its borders, animates row heights at 200 pixels per second, presses
// and clicks rows, and moves a key cursor with Up, Down and Enter.
//
// Rows are not children of the list: they are laid out at (0, 0) with the list's width and painted
// at their place, each clipped to its band. A row's `cached_height` is its extent, the height it
// currently takes in the list; `index` -1 marks a placeholder for an item that vanished, which
// shrinks away. The live rows' indexes run from `first` + 1 to `end` - 1. UI thread only.
#pragma once

#include "skin_ui/motion/velocity_tracker.h"
#include "skin_ui/node/list_item.h"
#include "skin_ui/node/node.h"
#include "skin_ui/picture/picture.h"

#include <deque>
#include <memory>

class ListProvider;
class RowOp;

class VListNode : public Node {
public:
    VListNode();
    ~VListNode() override;

    void load(Properties& properties, const SkinElement& element) override;
    void on_visibility_changed(bool visible) override;
    void tick(double dt) override;
    void draw(const SurfaceView& target, Point offset) override;
    void layout_horizontal() override;
    void layout_vertical() override;
    void measure_height(SizePair& pair) override;
    void pointer_move(const PointerEvent& event) override;
    bool pointer_button(const PointerEvent& event) override;
    bool key(const KeyEvent& event) override;

    // Not owned. Refreshes the list with the current count.
    void set_provider(ListProvider* provider);
    // Forgets every row and starts again at item 0 with n items.
    void refresh(int n);
    // Puts item i at the top border; ignored while a row is pressed.
    void scroll_to(int i);
    // Fills the live row of item i again, when there is one.
    void update_row(int i);
    // Fills every live row again.
    void update_rows();

    ListProvider* provider() const { return provider_; }
    int count() const { return count_; }
    int cursor() const { return cursor_; }
    double scroll() const { return scroll_; }
    double speed() const { return speed_; }
    bool grow() const { return grow_; }
    int scroll_border_min() const { return scroll_border_min_; }
    int scroll_border_max() const { return scroll_border_max_; }
    // The live rows, top to bottom.
    const std::deque<std::unique_ptr<ListItem>>& rows() const { return rows_; }
    ListItem* pressed_row() const { return pressed_row_; }
    const VelocityTracker& tracker() const { return tracker_; }

private:
    struct Hit {
        ListItem* row = nullptr;
        Point local;
    };

    // Rows.
    void fill_row(ListItem& row, int index, bool first_time);
    void relayout_row(ListItem& row) const;
    void show_state(ListItem& row) const;
    void release_pressed_row();
    // The release without a position that ends a row's press, and the row shown unpressed.
    void send_release(ListItem& row);
    Hit hit_test(Point point) const;
    void remove_item(int i);
    // Makes the row of an item, or answers null when the item does not exist.
    std::unique_ptr<ListItem> create_row(int index);

    // Brings the live rows in line with the view: makes rows that scrolled in, deletes rows that
    // scrolled out, and after a refresh or height change keeps the content's end at the bottom
    // border.
    void synchronise();
    // The row of the item just above the live rows, put in front with the content kept in place
    // (answers its extent), and the row of the item just below, appended. An item without a row
    // is forgotten (-1).
    int make_row_above();
    void make_row_below();
    // Counts a new row's height, taken whole, into both sums; answers it.
    int take_height(ListItem& row);
    // Takes a row that scrolled out off the sums, released first when pressed.
    void drop_row(ListItem& row);
    // With grow, stops the content at its ends.
    void clamp_scroll();
    // The height the rows must fill: the screen's with grow (the list is as tall as its rows),
    // else the list's own.
    int view_height() const;
    // How far the content's bottom is above the bottom border, and its top below the top border.
    double below(int content_height) const;
    double above() const;

    // Key cursor.
    struct Selectable {
        int index = -1;
        int acc = 0;
    };
    void visible_range(int& first_visible, int& last_visible) const;
    Selectable find_selectable(int target, bool forward) const;
    // The same, making rows past the view's edge (up to a list height) until one is found.
    Selectable find_selectable_made(int target, bool forward);

    int scroll_border_min_ = 0;
    int scroll_border_max_ = 0;
    bool grow_ = false;
    ListProvider* provider_ = nullptr;
    std::deque<std::unique_ptr<ListItem>> rows_;
    int first_ = -1;
    int end_ = 0;
    bool sync_needed_ = true;
    ListItem* pressed_row_ = nullptr;
    Picture highlight_;
    std::unique_ptr<RowOp> highlight_op_;
    int cursor_ = -1;
    int rows_height_ = 0;
    int settled_height_ = 0;
    int count_ = 0;
    int last_height_ = 0;
    double scroll_ = 0.0;
    double speed_ = 0.0;
    VelocityTracker tracker_;
    PointerEvent row_event_;
};
