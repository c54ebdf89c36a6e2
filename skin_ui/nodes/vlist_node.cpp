/*
 * Keeps a sliding window of rows in step with a scroll position, and turns pen, key and time
 * events into changes of that position. scroll_ is the y of the first live row's top within the
 * list, so it is negative once that row starts above the top edge. Pen and key handlers change
 * scroll_, speed_ and cursor_; tick animates row heights and moves the content; synchronise,
 * called from tick, draw and measure_height, makes and deletes rows at both ends. rows_, first_,
 * end_, rows_height_ and scroll_ describe the same window, so a change to one usually needs a
 * matching change to the others.
 */
#include "skin_ui/nodes/vlist_node.h"

#include "skin_ui/app/application.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/motion/approach.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/raster/alpha_row_op.h"
#include "skin_ui/raster/clip_scope.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/skin/properties.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Cuts toward zero. Row extents pass through here before they are summed, so a row animating at
// 39.7 counts as 39 pixels in rows_height_, in hit_test and in draw alike.
int truncated(double extent) {
    return static_cast<int>(extent);
}

} // namespace

VListNode::VListNode()
    : highlight_op_(std::make_unique<CopyRowOp>()) {
    refresh(0);
}

VListNode::~VListNode() = default;

// --- Loading and the provider -------------------------------------------------------------------

void VListNode::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    scroll_border_min_ = properties.get_point(element, u"scroll_border_min", {0, 0}).y;
    scroll_border_max_ = properties.get_point(element, u"scroll_border_max", {0, 0}).y;
    grow_ = properties.get_int(element, u"grow", 0) != 0;
    highlight_ = properties.get_picture(element, u"highlight", Picture());
    const int alpha = properties.get_int(element, u"highlight_alpha", -1);
    // -1 selects the plain copy; other values go to the alpha operation as they are.
    if (alpha == -1) {
        highlight_op_ = std::make_unique<CopyRowOp>();
    } else {
        highlight_op_ = std::make_unique<AlphaRowOp>(alpha);
    }
}

void VListNode::set_provider(ListProvider* provider) {
    provider_ = provider;
    // Rows made by the previous provider are dropped here; the new one is asked for rows at the
    // next synchronise.
    refresh(count_);
}

void VListNode::refresh(int n) {
    // Must come before rows_.clear(): pressed_row_ points at a row owned by rows_, and that row
    // still has to receive its release.
    release_pressed_row();
    count_ = n;
    rows_.clear();
    // first_ and end_ name the items just outside the live rows, so -1 and 0 mean that no row is
    // live and item 0 is the next one to make.
    first_ = -1;
    end_ = 0;
    cursor_ = -1;
    rows_height_ = 0;
    settled_height_ = 0;
    scroll_ = scroll_border_min_;
    speed_ = 0.0;
    sync_needed_ = true;
    // With grow the list's height follows its rows, so it has to be measured again; otherwise a
    // redraw is enough, and draw makes the rows.
    if (grow_) {
        mark_sizes_stale();
    } else {
        mark_redraw();
    }
}

void VListNode::scroll_to(int i) {
    // The refresh below would end the press and delete its row.
    if (pressed_row_ != nullptr) {
        return;
    }
    i = std::clamp(i, 0, count_);
    refresh(count_);
    // Places an empty window between two items: for i = 5, item 5 is the next made below and item
    // 4 the next above. With i equal to count_ nothing remains below, and synchronise fills the
    // view from above, which shows the end of the list.
    first_ = i - 1;
    end_ = i;
    cursor_ = -1;
    scroll_ = scroll_border_min_;
}

void VListNode::update_row(int i) {
    if (first_ < i && i < end_) {
        for (const auto& row : rows_) {
            if (row->index == i) {
                fill_row(*row, i, false);
                return;
            }
        }
    }
}

void VListNode::update_rows() {
    for (const auto& row : rows_) {
        if (row->index != -1) {
            fill_row(*row, row->index, false);
        }
    }
}

// --- Rows ---------------------------------------------------------------------------------------

std::unique_ptr<ListItem> VListNode::create_row(int index) {
    return provider_ != nullptr ? provider_->create_item(*this, index) : nullptr;
}

void VListNode::fill_row(ListItem& row, int index, bool first_time) {
    // The index is set before fill so that the row can tell which item it shows. Layout comes
    // after, since new contents may change the height.
    row.index = index;
    row.fill(*this, first_time);
    row.set_visible(true);
    relayout_row(row);
    show_state(row);
}

void VListNode::relayout_row(ListItem& row) const {
    // The width is set first because the preferred height, asked for next, may depend on it.
    if (row.layout_dirty()) {
        row.set_horizontal(0, width());
        row.set_vertical(0, row.preferred_height().preferred);
    }
}

void VListNode::show_state(ListItem& row) const {
    // A row with a capture is shown unpressed even while it is the pressed row.
    const bool pressed = &row == pressed_row_ && row.capture() == nullptr;
    if (Node* normal = row.find_child(u"#vlist_normal")) {
        normal->set_geometry_listener(nullptr);
        normal->set_visible(!pressed);
    }
    if (Node* shown_pressed = row.find_child(u"#vlist_pressed")) {
        shown_pressed->set_geometry_listener(nullptr);
        shown_pressed->set_visible(pressed);
    }
    if (Node* selected = row.find_child(u"#vlist_selected")) {
        selected->set_geometry_listener(nullptr);
        selected->set_visible(false);
    }
}

void VListNode::release_pressed_row() {
    // The pointer is cleared before the row is called, so show_state already sees the row as
    // unpressed and a nested call finds nothing left to release.
    if (ListItem* row = std::exchange(pressed_row_, nullptr)) {
        send_release(*row);
    }
}

void VListNode::send_release(ListItem& row) {
    row_event_.pressed = false;
    row_event_.no_position = true;
    row.pointer_button(row_event_);
    show_state(row);
}

// Stacks the extents from scroll_ downwards until one contains the point; x is not tested. With
// y() 20, scroll_ -10 and rows 30 high, the first row covers y 10 to 39, and a point at y 45 lands
// in the second at local y 5. A placeholder answers no row.
VListNode::Hit VListNode::hit_test(Point point) const {
    int y0 = truncated(scroll_) + y();
    for (const auto& row : rows_) {
        const int h = truncated(row->cached_height);
        if (y0 <= point.y && point.y < y0 + h) {
            if (row->index == -1) {
                return {};
            }
            return {row.get(), {point.x - x(), point.y - y0}};
        }
        y0 += h;
    }
    return {};
}

// Closes the gap in the numbering that a vanished item leaves. With 10 items and rows 3 to 6 live
// (first_ 2, end_ 7), removing item 2 gives first_ 1, rows 2 to 5, end_ 6 and count_ 9. An item at
// or past end_ changes the count alone, since no live index lies above it.
void VListNode::remove_item(int i) {
    --count_;
    if (i >= end_) {
        return;
    }
    if (first_ >= i) {
        --first_;
    }
    for (const auto& row : rows_) {
        if (row->index == i) {
            if (row.get() == pressed_row_) {
                release_pressed_row();
            }
            row->index = -1;
        } else if (row->index > i) {
            --row->index;
        }
    }
    --end_;
}

// --- Synchronising the rows with the view -------------------------------------------------------

int VListNode::view_height() const {
    if (!grow_) {
        return height();
    }
    const Application* application = Application::instance();
    return application != nullptr ? application->client_rect().height : read_screen_info().height;
}

// The caller picks the content height: rows_height_ for what is shown now, settled_height_ for the
// state after the height animation. With height 200, no border, content 150 and scroll_ 0 the
// answer is 50; a negative answer means the content reaches past the border.
double VListNode::below(int content_height) const {
    return (height() - content_height - scroll_border_max_) - scroll_;
}

double VListNode::above() const {
    return scroll_ - scroll_border_min_;
}

// A new row starts at its full height; only later height changes are animated by tick.
int VListNode::take_height(ListItem& row) {
    row.cached_height = row.height();
    const int extent = truncated(row.cached_height);
    rows_height_ += extent;
    settled_height_ += extent;
    return extent;
}

// Lowering scroll_ by the new extent keeps the older rows in place: with scroll_ 12 and a new row
// of 40, scroll_ becomes -28 and the old first row still starts at 12. When there is no row,
// remove_item lowers first_, so a loop calling this still comes to an end.
int VListNode::make_row_above() {
    std::unique_ptr<ListItem> row = create_row(first_);
    if (!row) {
        remove_item(first_);
        return -1;
    }
    ListItem& made = *rows_.emplace_front(std::move(row));
    fill_row(made, first_, true);
    const int extent = take_height(made);
    scroll_ -= extent;
    --first_;
    return extent;
}

void VListNode::make_row_below() {
    std::unique_ptr<ListItem> row = create_row(end_);
    if (!row) {
        // end_ stays, so the next call asks for the same index again. Callers stop once count_ has
        // come down to end_.
        --count_;
        return;
    }
    ListItem& made = *rows_.emplace_back(std::move(row));
    fill_row(made, end_, true);
    take_height(made);
    ++end_;
}

// Leaves the row in rows_: the caller still reads its height and index, then pops it.
void VListNode::drop_row(ListItem& row) {
    if (&row == pressed_row_) {
        release_pressed_row();
    }
    rows_height_ -= truncated(row.cached_height);
    settled_height_ -= truncated(row.cached_height);
}

void VListNode::synchronise() {
    const int h = view_height();
    while (first_ != -1 && scroll_ > 0) {
        make_row_above();
    }
    // Drops rows that lie wholly above the top edge. A row of 40 at scroll_ -50 goes and scroll_
    // becomes -10, so the rest stays in place. The dropped index becomes first_, the next item to
    // make when scrolling back. The pop comes last because it deletes the row being read.
    while (!rows_.empty() && rows_.front()->cached_height < -scroll_) {
        ListItem& row = *rows_.front();
        drop_row(row);
        scroll_ += row.cached_height;
        if (row.index != -1) {
            first_ = row.index;
        }
        rows_.pop_front();
    }
    while (end_ != count_ && rows_height_ + scroll_ < h) {
        make_row_below();
    }
    // Drops the last row while its top lies below the view: with h 200, rows_height_ 300, scroll_
    // 0 and a last row of 40, its top is at 260.
    while (!rows_.empty() && rows_height_ + scroll_ - rows_.back()->cached_height > h) {
        ListItem& row = *rows_.back();
        drop_row(row);
        if (row.index != -1) {
            end_ = row.index;
        }
        rows_.pop_back();
    }
    // The border alignment below runs once per request. Run on each call, it would undo a drag
    // past the end at once.
    if (!sync_needed_) {
        return;
    }
    // After a refresh or a height change the end of a short list stays on the bottom border.
    const int bottom = h - scroll_border_max_;
    // With bottom 200, rows_height_ 300 and scroll_ -120 the content ends at 180, so the gap is 20
    // and scroll_ becomes -100. The top border caps the move, so short content stays at the top.
    const double gap = bottom - (rows_height_ + scroll_);
    if (gap > 0) {
        scroll_ = std::min<double>(scroll_border_min_, scroll_ + gap);
    }
    // Rows put in front here push the content down, at most onto the bottom border.
    while (first_ != -1 && rows_height_ + scroll_ < bottom) {
        // Measured before make_row_above, which changes both rows_height_ and scroll_. With room
        // 30 and a new row of 40, adding the extent back pushes the content down by 40, and the
        // correction of -10 puts its end exactly on the border.
        const double room = (h - rows_height_ - scroll_border_max_) - scroll_;
        const int extent = make_row_above();
        if (extent >= 0) {
            scroll_ += extent;
            if (extent > room) {
                scroll_ += room - extent;
            }
        }
    }
    sync_needed_ = false;
}

// Without grow the content may pass its ends and tick brings it back. The bottom is handled before
// the top, so when the content is shorter than the space between the borders, the top border wins.
void VListNode::clamp_scroll() {
    if (!grow_) {
        return;
    }
    const double lowest = height() - scroll_border_max_ - rows_height_;
    if (end_ == count_ && lowest > scroll_) {
        speed_ = 0.0;
        scroll_ = lowest;
    }
    if (first_ == -1 && scroll_ > scroll_border_min_) {
        speed_ = 0.0;
        scroll_ = scroll_border_min_;
    }
}

// --- Layout -------------------------------------------------------------------------------------

void VListNode::layout_horizontal() {
    Node::layout_horizontal();
    for (const auto& row : rows_) {
        // Node's layout does not reach the rows, which are not children. They are marked stale
        // first because relayout_row skips a row whose layout is not dirty.
        row->mark_sizes_stale();
        relayout_row(*row);
    }
}

void VListNode::layout_vertical() {
    Node::layout_vertical();
    sync_needed_ = true;
    // When the list shrinks with its last item live, the content moves up by the same amount: from
    // 300 to 200, scroll_ drops by 100 and the end keeps its distance from the bottom. synchronise
    // corrects content that this moves too far.
    if (height() < last_height_ && end_ == count_) {
        scroll_ -= last_height_ - height();
    }
    last_height_ = height();
}

void VListNode::measure_height(SizePair& pair) {
    Node::measure_height(pair);
    if (grow_) {
        // Measuring makes rows, because their summed height is the height asked for.
        synchronise();
        pair.preferred =
            std::max(pair.preferred, rows_height_ + scroll_border_max_ + scroll_border_min_);
        pair.minimum = std::max(pair.minimum, scroll_border_max_ + scroll_border_min_);
    }
}

void VListNode::on_visibility_changed(bool visible) {
    Node::on_visibility_changed(visible);
    for (const auto& row : rows_) {
        row->set_visible(visible);
    }
}

// --- Pen ----------------------------------------------------------------------------------------

void VListNode::pointer_move(const PointerEvent& event) {
    tracker_.add_sample(event);
    const int h = height();
    // The zero height check also protects the divisions by h below.
    if (!tracker_.pressed || h == 0) {
        return;
    }
    const Point delta = tracker_.last_delta();
    const double space_below = below(rows_height_);
    const double space_above = above();
    // Past an end the content follows the pen less and less, and stops at half the list height.
    double follow = 1.0;
    // With h 200 and the content 50 past the top border, half of the pen's movement is followed;
    // at 100 none is. Movement back towards the border is followed in full.
    if (delta.y > 0 && first_ == -1 && space_above > 0) {
        follow = std::max(0.0, 1.0 - 2.0 * space_above / h);
    }
    if (delta.y < 0 && end_ == count_ && space_below > 0) {
        follow = std::max(0.0, 1.0 - 2.0 * space_below / h);
    }
    scroll_ += delta.y * follow;
    clamp_scroll();
    row_event_.time = event.time;
    if (pressed_row_ != nullptr && tracker_.hold_time < 0) {
        release_pressed_row(); // the pen left the slop: a drag, not a tap
    }
    cursor_ = -1;
    mark_redraw();
}

bool VListNode::pointer_button(const PointerEvent& event) {
    tracker_.on_pointer(event);
    if (tracker_.pressed) {
        // A second press without a release in between still ends the first one properly.
        release_pressed_row();
        // A press on a moving list presses no row; the tick brakes the list.
        if (speed_ == 0.0) {
            const Hit hit = hit_test({event.x, event.y});
            pressed_row_ = hit.row;
            if (hit.row != nullptr) {
                row_event_ = {hit.local.x, hit.local.y, event.time, 0, true, false};
                // A row that handles the press itself keeps its look; otherwise the list shows it
                // pressed.
                if (!hit.row->pointer_button(row_event_)) {
                    show_state(*hit.row);
                }
            }
        }
    } else if (pressed_row_ != nullptr) {
        speed_ = 0.0;
        // A release whose position nobody knows (the capture was lost) clicks nothing.
        const Hit hit = event.no_position ? Hit{} : hit_test({event.x, event.y});
        // Letting go away from the pressed row releases it without a click.
        if (hit.row != pressed_row_) {
            release_pressed_row();
        }
        // The list's own state is settled before a row or the provider is called: their handlers
        // may refresh the list, which deletes the row, or close the form, which deletes the list.
        if (ListItem* row = pressed_row_) {
            pressed_row_ = nullptr;
            cursor_ = -1;
            mark_redraw();
            // A row with a capture gets the release with its real position, and the provider is
            // told of no click.
            if (row->capture() != nullptr) {
                row_event_ = {hit.local.x, hit.local.y, event.time, 0, false, false};
                row->pointer_button(row_event_);
                return true;
            }
            // Read before the release, since the row may be gone once its handler has run.
            const int index = row->index;
            send_release(*row);
            if (provider_ != nullptr) {
                provider_->on_item_click(*this, index);
            }
            return true;
        }
    } else {
        // The end of a drag: past an end the spring-back takes over, else the list is flung.
        const double space_below = below(rows_height_);
        const double space_above = above();
        // A list too short to fill its view has space below even at rest, so it is never flung.
        if ((first_ == -1 && space_above > 0) || (end_ == count_ && space_below > 0)) {
            speed_ = 0.0;
        } else {
            // A positive speed_ raises scroll_ and moves the content down. Flings are held to 2000
            // pixels per second either way.
            speed_ = clamp(-tracker_.velocity_y, -2000.0, 2000.0);
        }
    }
    cursor_ = -1;
    mark_redraw();
    return true;
}

// --- Time ---------------------------------------------------------------------------------------

void VListNode::tick(double dt) {
    const double old_scroll = scroll_;
    tracker_.tick(dt);
    const int old_rows = rows_height_;
    // The row that stays in place while rows above it grow or shrink.
    const int anchor = pressed_row_ != nullptr ? pressed_row_->index : first_ + 1;
    // Both sums are rebuilt in the loop, as any row may change its height or vanish in it.
    rows_height_ = 0;
    settled_height_ = 0;
    // Index of the last live row passed. A placeholder has no index of its own, so this tells
    // whether it lies above the anchor.
    int previous = first_;
    bool animating = false;
    const double step = 200.0 * dt;

    for (auto it = rows_.begin(); it != rows_.end();) {
        ListItem& row = **it;
        row.tick(dt);
        const double h0 = row.cached_height;
        if (row.index == -1) {
            if (h0 != 0.0) {
                animating = true;
            }
            if (approach(row.cached_height, 0.0, step)) {
                it = rows_.erase(it);
                // erase already answered the next row, so the increment at the loop's end must be
                // skipped.
                continue;
            }
            if (previous < anchor) {
                double d = h0 - row.cached_height;
                // With no item above, the shift may not lift scroll_ over 0: at scroll_ -4 a
                // shrink of 10 moves it by 4 only.
                if (first_ == -1) {
                    d = scroll_ > 0 ? 0.0 : std::min(d, -scroll_);
                }
                scroll_ += d;
            }
            rows_height_ += truncated(row.cached_height);
            settled_height_ += truncated(row.cached_height);
        } else {
            relayout_row(row);
            const int target = row.height();
            if (row.cached_height != target) {
                animating = true;
            }
            approach(row.cached_height, target, step);
            rows_height_ += truncated(row.cached_height);
            // Counts the final height rather than the animated one, so the spring-back further
            // down aims at where the content will end.
            settled_height_ += target;
            // A row above the anchor that grew by 10 moves scroll_ up by 10, leaving the anchor
            // where it was.
            if (row.index < anchor) {
                scroll_ -= row.cached_height - h0;
            } else if (row.index == anchor) {
                scroll_ -= (row.cached_height - h0) * 0.5; // grows half up, half down
            }
            previous = row.index;
        }
        ++it;
    }

    scroll_ += speed_ * dt;
    clamp_scroll();
    synchronise();
    if (rows_.empty()) {
        scroll_ = scroll_border_min_;
        speed_ = 0.0;
    }
    // synchronise may have reached an end of the list or changed the sums, so the limits are
    // checked again.
    clamp_scroll();

    // Friction, five times as strong while the pen holds the list (not a row) to brake it.
    double k = std::abs(speed_) * 2.0 + 9.0;
    if (tracker_.pressed && pressed_row_ == nullptr) {
        k *= 5.0;
    }
    if (speed_ < 0) {
        speed_ = std::min(0.0, speed_ + k * dt);
    }
    const double space_below = below(settled_height_);
    // Past an end the braking grows with the distance: 20 pixels out adds 1050 per second. The
    // limit at 0 keeps braking from reversing the motion.
    if (speed_ < 0 && end_ == count_ && space_below > 0) {
        speed_ = std::min(0.0, speed_ + (space_below + 1.0) * 50.0 * dt);
    }
    if (speed_ > 0) {
        speed_ = std::max(0.0, speed_ - k * dt);
    }
    const double space_above = above();
    if (speed_ > 0 && first_ == -1 && space_above > 0) {
        speed_ = std::max(0.0, speed_ - (space_above + 1.0) * 50.0 * dt);
    }

    // Springs back only when the pen is up and the fling is over, at 400 pixels per second. The
    // top is tested first, so short content returns to the top border.
    if (!tracker_.pressed && speed_ == 0.0 && !rows_.empty()) {
        if (first_ == -1 && space_above >= 0) {
            approach(scroll_, scroll_border_min_, 400.0 * dt);
        } else if (end_ == count_ && space_below >= 0) {
            approach(scroll_, height() - scroll_border_max_ - settled_height_, 400.0 * dt);
        }
    }

    // The content moved under a held pen: the press no longer lies on its row.
    if (tracker_.pressed && pressed_row_ != nullptr &&
        hit_test({tracker_.press.x, tracker_.press.y}).row != pressed_row_) {
        release_pressed_row();
    }
    if (grow_ && rows_height_ != old_rows) {
        mark_sizes_stale();
    }
    if (effectively_visible()) {
        if (scroll_ != old_scroll || animating) {
            mark_redraw();
        }
        for (const auto& row : rows_) {
            if (row->redraw_dirty() || row->layout_dirty()) {
                mark_redraw();
                break;
            }
        }
    }
}

// --- Keys ---------------------------------------------------------------------------------------

void VListNode::visible_range(int& first_visible, int& last_visible) const {
    first_visible = -1;
    last_visible = -1;
    int y = static_cast<int>(std::floor(scroll_));
    for (const auto& row : rows_) {
        const int h = truncated(row->cached_height);
        const int s = std::min(std::max(scroll_border_min_ - y, 0), h);
        const int t = std::max(std::min(height() - scroll_border_max_ - y, h), 0);
        if (t - s > 0) {
            if (first_visible == -1) {
                first_visible = row->index;
            }
            last_visible = row->index;
        }
        y += h;
    }
}

// acc is the distance from the first row reached to the chosen one, both included, which key uses
// to scroll. Going down from item 3 with item 4 (30 high) not selectable and item 5 (40 high)
// selectable gives index 5 and acc 70. A failed search answers acc 0, so nothing scrolls.
VListNode::Selectable VListNode::find_selectable(int target, bool forward) const {
    // Placeholders are not items: they add their extent once the search began, but are never
    // chosen.
    const auto search = [target, forward](auto first, auto last) {
        Selectable found;
        bool began = false;
        for (auto it = first; it != last; ++it) {
            const ListItem& row = **it;
            if (row.index != -1 && (forward ? row.index >= target : row.index <= target)) {
                began = true;
            }
            if (!began) {
                continue;
            }
            found.acc += truncated(row.cached_height);
            if (row.index != -1 && row.selectable) {
                found.index = row.index;
                return found;
            }
        }
        return Selectable{};
    };
    return forward ? search(rows_.begin(), rows_.end()) : search(rows_.rbegin(), rows_.rend());
}

VListNode::Selectable VListNode::find_selectable_made(int target, bool forward) {
    // The next row may lie just past the view's edge, where no row is made yet. Rows are made
    // there up to one list height beyond the edge; the synchronisation drops them again.
    Selectable found = find_selectable(target, forward);
    while (found.index == -1) {
        if (forward && end_ != count_ && rows_height_ + scroll_ < 2.0 * height()) {
            make_row_below();
        } else if (!forward && first_ != -1 && scroll_ > -height()) {
            make_row_above();
        } else {
            break;
        }
        found = find_selectable(target, forward);
    }
    return found;
}

bool VListNode::key(const KeyEvent& event) {
    if (!event.down || pressed_row_ != nullptr) {
        return false;
    }
    int first_visible = 0;
    int last_visible = 0;
    visible_range(first_visible, last_visible);
    switch (event.code) {
    case KeyCode::Up:
        // Without a cursor, Up starts from the lowest visible row and Down from the highest, and
        // neither scrolls.
        if (cursor_ == -1) {
            if (const Selectable found = find_selectable(last_visible, false); found.index != -1) {
                cursor_ = found.index;
            }
        } else if (cursor_ > 0) {
            const Selectable found = find_selectable_made(cursor_ - 1, false);
            if (found.index != -1) {
                cursor_ = found.index;
            }
            // The first visible row may be partly hidden, so reaching it scrolls too.
            // first_visible dates from before the move.
            if (cursor_ <= first_visible) {
                scroll_ += found.acc;
            }
        }
        mark_redraw();
        return true;
    case KeyCode::Down:
        if (cursor_ == -1) {
            if (const Selectable found = find_selectable(first_visible, true); found.index != -1) {
                cursor_ = found.index;
            }
        } else if (cursor_ < count_ - 1) {
            const Selectable found = find_selectable_made(cursor_ + 1, true);
            if (found.index != -1) {
                cursor_ = found.index;
            }
            if (cursor_ >= last_visible) {
                scroll_ -= found.acc;
            }
        }
        mark_redraw();
        return true;
    case KeyCode::Enter:
        // count_ can shrink when the provider makes no row, so the cursor is checked against it.
        if (0 <= cursor_ && cursor_ < count_) {
            if (provider_ != nullptr) {
                provider_->on_item_click(*this, cursor_);
            }
            return true;
        }
        return false;
    default:
        return false;
    }
}

// --- Drawing ------------------------------------------------------------------------------------

void VListNode::draw(const SurfaceView& target, Point offset) {
    // Pen and key events may have moved scroll_ since the last tick.
    synchronise();
    const int y = static_cast<int>(std::floor(scroll_));
    // ClipScope narrows the view it is given, so a copy is used; each gap's scope ends with its
    // block, before the rows are clipped.
    SurfaceView view = target;
    // The list's own children show in the gaps above and below the rows.
    if (y > 0) {
        ClipScope gap(view, offset, {width(), y});
        Node::draw(view, offset);
    }
    const int gap_below = height() - rows_height_ - y;
    if (gap_below > 0) {
        ClipScope gap(view, {offset.x, offset.y + height() - gap_below}, {width(), gap_below});
        Node::draw(view, offset);
    }
    ClipScope list(view, offset, size());
    int row_y = offset.y + y;
    const bool highlighted = !highlight_.is_default();
    for (const auto& row : rows_) {
        const int h = truncated(row->cached_height);
        // While its height animates, a row shows only as much as its current extent.
        ClipScope band(view, {offset.x, row_y}, {width(), h});
        row->paint(view, {offset.x, row_y});
        if (highlighted && row->index == cursor_) {
            highlight_.draw(view, {offset.x, row_y}, {width(), h}, *highlight_op_);
        }
        row_y += h;
    }
}
