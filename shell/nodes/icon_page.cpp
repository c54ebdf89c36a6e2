/*
 * Arranges applet icons in a grid on pages that lie side by side, and animates them. A page is an
 * ordered list that owns its icons: the index is the slot, and a null entry is a placeholder.
 * Changes to the lists only alter the order; tick then slides the icons to their slots, moves
 * scroll_ toward target_, turns a long hold into edit mode and a further hold into a lift, and
 * asks for redraws. draw paints the state that tick left. Icon positions count from their page's
 * corner, the lifted icon's from the node's.
 */
#include "shell/nodes/icon_page.h"

#include "platform/binary_records.h"
#include "platform/log.h"
#include "skin_ui/motion/approach.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/raster/clip_scope.h"
#include "skin_ui/raster/surface_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace {

constexpr double pages_per_second = 4.0;
constexpr double icon_pixels_per_second = 800.0;
// The first hold enters edit mode; once in it, the shorter one is enough to lift an icon.
constexpr double edit_hold_seconds = 0.5;
constexpr double lift_hold_seconds = 0.15;
constexpr double jiggle_radius = 1.3;

int truncated(double value) {
    return static_cast<int>(value);
}

// Differs from truncated below zero: -0.25 gives -1 here and 0 there.
int floored(double value) {
    return static_cast<int>(std::floor(value));
}

// a mod b in [0, b - 1], also for negative a.
int positive_mod(int a, int b) {
    // The remainder takes the sign of a: for -3 and 8 it is -3, which becomes 5.
    const int r = a % b;
    return r < 0 ? r + b : r;
}

// The jiggle's offset for each of its eight phases: the radius times the cosine and the sine of
// phase x pi / 4, worked out once instead of for every icon of every frame.
struct JiggleOffsets {
    std::array<double, 8> x{};
    std::array<double, 8> y{};
};

const JiggleOffsets& jiggle_offsets() {
    static const JiggleOffsets offsets = [] {
        JiggleOffsets made;
        for (int phase = 0; phase < 8; ++phase) {
            const double angle = phase * std::numbers::pi / 4.0;
            made.x[static_cast<std::size_t>(phase)] = jiggle_radius * std::cos(angle);
            made.y[static_cast<std::size_t>(phase)] = jiggle_radius * std::sin(angle);
        }
        return made;
    }();
    return offsets;
}

// Moves the point toward the goal by step along the line between them; false when it is there
// already.
bool move_point_toward(AppletIcon::Position& point, Point goal, double step) {
    const double dx = point.x - goal.x;
    const double dy = point.y - goal.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Besides reporting rest, this keeps the divisions below from dividing by zero.
    if (distance == 0.0) {
        return false;
    }
    // Shrinks the distance and scales both parts by the same ratio. From (30, 40) to (0, 0) the
    // distance is 50; a step of 10 leaves 40, which gives (24, 32). With nothing left the point
    // equals the goal exactly, so the next call returns false.
    double left = distance;
    approach(left, 0.0, step);
    point.x = goal.x + dx * left / distance;
    point.y = goal.y + dy * left / distance;
    return true;
}

} // namespace

IconPage::IconPage() = default;

// The icons go before the node's own teardown; the pressed one is among them.
IconPage::~IconPage() {
    pressed_child_ = nullptr;
    lifted_.reset();
    pages_.clear();
}

std::unique_ptr<Node> create_icon_page_node() {
    return std::make_unique<IconPage>();
}

// --- Loading ------------------------------------------------------------------------------------

void IconPage::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        // The names run "dot0", "dot1" and so on, with one digit, so the scheme holds for at most
        // ten dots.
        require_child(dots_[i], *this, u"dot" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        dots_[i]->set_listener(nullptr);
    }
}

// --- The pages ----------------------------------------------------------------------------------

void IconPage::set_grid(int columns, int rows, int per_page) {
    // Columns and rows are divisors in cell_size and the slot arithmetic, so neither may be zero.
    // Pages that are already filled are not rearranged for the new grid.
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    per_page_ = std::max(per_page, 1);
    mark_redraw();
}

Point IconPage::cell_size() const {
    // A page narrower than its columns still has cells of one pixel: slots are found by dividing.
    return {std::max(width() / columns_, 1), std::max(height() / rows_, 1)};
}

void IconPage::insert(int page, int position, std::unique_ptr<AppletIcon> icon) {
    place(page, position, std::move(icon), true);
}

// Inserts the icon and lets the page overflow by one; the page's last icon, which can be the new
// one, then moves to the first page with room, even an earlier one. With 16 to a page, an insert
// at 3 of a full page makes 17 entries and sends the last one on. A null icon is accepted and
// takes a slot as a placeholder.
void IconPage::place(int page, int position, std::unique_ptr<AppletIcon> icon, bool may_discard) {
    if (icon != nullptr) {
        // delete_icon hides what it hands out, so an icon that comes back must be shown again.
        icon->set_visible(true);
    }
    // Page indexes come from a file: at most the missing pages up to the last allowed one are
    // made, and an index past them lands on the last page.
    const int last = std::max(max_pages_ - 1, page_count() - 1);
    page = std::clamp(page, 0, last);
    while (page_count() <= page) {
        pages_.emplace_back();
    }
    // The end of a full last page has no slot left: the icon is destroyed on return. The test
    // comes before the clamp below; drop_position yields per_page_ only for a full page.
    if (may_discard && page == max_pages_ - 1 && position == per_page_) {
        return;
    }
    Page& target = pages_[static_cast<std::size_t>(page)];
    position = std::clamp(position, 0, static_cast<int>(target.size()));
    target.insert(target.begin() + position, std::move(icon));
    if (static_cast<int>(target.size()) <= per_page_) {
        return;
    }
    std::unique_ptr<AppletIcon> moved = std::move(target.back());
    target.pop_back();
    // The source page still holds at least per_page_ entries after the pop, so it cannot get its
    // own icon back.
    for (Page& other : pages_) {
        if (static_cast<int>(other.size()) < per_page_) {
            other.push_back(std::move(moved));
            return;
        }
    }
    pages_.emplace_back().push_back(std::move(moved));
}

// Placeholders count as entries; a page that does not exist has none.
int IconPage::count(int page) const {
    if (page < 0 || page >= page_count()) {
        return 0;
    }
    return static_cast<int>(pages_[static_cast<std::size_t>(page)].size());
}

AppletIcon* IconPage::icon_at(int page, int slot) const {
    if (slot < 0 || slot >= count(page)) {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(page)][static_cast<std::size_t>(slot)].get();
}

// Between two pages this is the left one: a scroll of 1.75 gives page 1. Without pages it is 0, so
// callers must still check the index.
int IconPage::shown_page() const {
    return std::clamp(floored(scroll_), 0, std::max(page_count() - 1, 0));
}

int IconPage::current_page() const {
    return shown_page();
}

// Tells the icons only; the page's own edit_mode_ flag stays as it is, which is why tick sets
// both.
void IconPage::set_edit_mode(bool on) {
    for (const Page& page : pages_) {
        for (const auto& icon : page) {
            if (icon != nullptr) {
                icon->set_edit_mode(on);
            }
        }
    }
}

// Takes the entry out and hands its ownership to the caller; the entries behind it move up one
// slot. Null means a slot that does not exist or a placeholder, and the placeholder is removed all
// the same.
std::unique_ptr<AppletIcon> IconPage::delete_icon(int page, int slot) {
    if (slot < 0 || slot >= count(page)) {
        return nullptr;
    }
    Page& entries = pages_[static_cast<std::size_t>(page)];
    std::unique_ptr<AppletIcon> icon = std::move(entries[static_cast<std::size_t>(slot)]);
    entries.erase(entries.begin() + slot);
    if (icon != nullptr) {
        // The caller may destroy the icon, so the pointer to it must not stay behind.
        if (icon.get() == pressed_child_) {
            pressed_child_ = nullptr;
        }
        icon->set_visible(false);
    }
    return icon;
}

void IconPage::remove_placeholders() {
    for (Page& page : pages_) {
        std::erase(page, nullptr);
    }
}

// Moves only the goal; the following ticks scroll there.
void IconPage::reset_target() {
    if (!pages_.empty()) {
        target_ = 0.0;
    }
}

// Writes the number of icons, then one record per icon in page and slot order. Both loops leave
// out placeholders, so the number matches the records. The first failed write ends the save with
// false, and what was written before it stays in the output.
bool IconPage::save(OutputStream& output) const {
    int icons = 0;
    for (const Page& page : pages_) {
        icons += static_cast<int>(std::count_if(page.begin(), page.end(),
                                                [](const auto& icon) { return icon != nullptr; }));
    }
    if (!write_int(output, icons, 4)) {
        return false;
    }
    for (std::size_t k = 0; k < pages_.size(); ++k) {
        for (const auto& icon : pages_[k]) {
            if (icon != nullptr && !icon->save(output, static_cast<std::int32_t>(k))) {
                return false;
            }
        }
    }
    return true;
}

// --- Slots --------------------------------------------------------------------------------------

Point IconPage::slot_origin(int index) const {
    const Point cell = cell_size();
    return {cell.x * (index % columns_), cell.y * (index / columns_)};
}

// Uses target_ and not scroll_, so during a scroll the slot is on the page being scrolled to. With
// 80 by 80 cells and 4 columns, the point (170, 90) is column 2, row 1, index 6. Points outside
// are drawn to the nearest column and row; the index may still lie past the page's last icon, for
// which icon_at returns null.
IconPage::Slot IconPage::slot_at(Point point) const {
    const Point cell = cell_size();
    const int page = std::clamp(floored(target_), 0, std::max(page_count() - 1, 0));
    const int column = std::clamp(point.x / cell.x, 0, columns_ - 1);
    const int row = point.y / cell.y;
    const int index = row < 0 ? column : column + columns_ * std::min(row, rows_ - 1);
    return {page, index};
}

// The tracker's samples share the coordinates of the node's position; slots count from the node's
// corner.
Point IconPage::finger() const {
    return tracker_.last_sample() - position();
}

// A slot past the last icon means appending behind it, so a drop leaves no gap.
int IconPage::drop_position(Slot slot) const {
    return std::clamp(slot.index, 0, std::min(count(slot.page), per_page_));
}

// --- Time ---------------------------------------------------------------------------------------

void IconPage::tick(double dt) {
    Node::tick(dt);
    tracker_.tick(dt);

    // The exact comparison relies on approach ending on the target itself; otherwise the page
    // would redraw at every tick.
    if (scroll_ != target_) {
        approach(scroll_, target_, pages_per_second * dt);
        mark_dirty("life_cycle 1");
    }

    // The two branches exclude each other, so a hold that starts edit mode can lift an icon in a
    // later tick at the earliest.
    if (!edit_mode_ && tracker_.hold_time > edit_hold_seconds && tracker_.pressed) {
        cancel_pressed_child();
        edit_mode_ = true;
        set_edit_mode(true);
        // Gives edit mode an empty page to drop icons on, as long as the limit allows one.
        if (page_count() < max_pages_) {
            pages_.emplace_back();
        }
        mark_dirty("life_cycle 2");
    } else if (edit_mode_ && tracker_.hold_time > lift_hold_seconds && tracker_.pressed) {
        const Slot slot = slot_at(finger());
        AppletIcon* under = icon_at(slot.page, slot.index);
        // One icon at a time. From here lifted_ owns it, so loops over pages_ no longer meet it
        // and tick and draw handle it separately.
        if (lifted_ == nullptr && under != nullptr) {
            // The slot stays as the placeholder.
            lifted_ = std::move(
                pages_[static_cast<std::size_t>(slot.page)][static_cast<std::size_t>(slot.index)]);
            edge_armed_ = true;
            mark_dirty("life_cycle 3");
        }
    }

    ++tick_count_;

    bool moved = false;
    const Point cell = cell_size();
    const double step = icon_pixels_per_second * dt;
    for (const Page& page : pages_) {
        for (std::size_t i = 0; i < page.size(); ++i) {
            AppletIcon* icon = page[i].get();
            if (icon == nullptr) {
                continue;
            }
            icon->set_horizontal(0, cell.x);
            icon->set_vertical(0, cell.y);
            // The call stands before "|| moved" on purpose: the other way round, the first moving
            // icon would short-circuit the rest and they would stand still.
            moved =
                move_point_toward(icon->position, slot_origin(static_cast<int>(i)), step) || moved;
        }
    }
    if (lifted_ != nullptr) {
        // The finger holds the icon at half its width and three quarters of its height.
        const Point sample = tracker_.last_sample();
        // A 60 by 80 icon with the finger at (100, 100), on a node at the origin, heads for (70,
        // 40).
        const Point goal{sample.x - x() - truncated(lifted_->width() * 0.5),
                         sample.y - y() - truncated(lifted_->height() * 0.75)};
        moved = move_point_toward(lifted_->position, goal, step) || moved;
    }

    // In edit mode the jiggle changes at every tick, so a redraw is due even when no icon moved.
    if (moved || edit_mode_) {
        mark_dirty("life_cycle 4");
    } else if (shown_icons_changed()) {
        // The icons are not children: their own marks stop at them.
        mark_redraw();
    }

    const int shown = shown_page();
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        if (dots_[i] == nullptr) {
            continue;
        }
        // Pages beyond the number of dots simply have none.
        dots_[i]->set_visible(static_cast<int>(i) < page_count());
        dots_[i]->set_state(static_cast<int>(i) == shown ? 1 : 0, false);
    }
}

bool IconPage::shown_icons_changed() const {
    const auto changed = [](const AppletIcon* icon) {
        return icon != nullptr && (icon->redraw_dirty() || icon->layout_dirty());
    };
    if (changed(lifted_.get())) {
        return true;
    }
    // Only the pages in view: the others are not painted, so their marks stay until they are. At
    // rest on a page that is that page alone; its neighbour only while the pages are between.
    const int first = floored(scroll_);
    // A scroll of 1.0 checks page 1 alone; 1.25 checks pages 1 and 2.
    const int last = static_cast<double>(first) == scroll_ ? first : first + 1;
    for (int k = first; k <= last; ++k) {
        if (k < 0 || k >= page_count()) {
            continue;
        }
        const Page& page = pages_[static_cast<std::size_t>(k)];
        if (std::any_of(page.begin(), page.end(),
                        [&changed](const auto& icon) { return changed(icon.get()); })) {
            return true;
        }
    }
    return false;
}

// --- Drawing ------------------------------------------------------------------------------------

void IconPage::draw(const SurfaceView& target, Point offset) {
    // The node's children, the dots among them, go first, so the icons lie over them.
    Node::draw(target, offset);
    SurfaceView view = target;
    for (std::size_t k = 0; k < pages_.size(); ++k) {
        // With a width of 240 and a scroll of 0.25, page 0 starts at -60 and page 1 at 180.
        const int page_offset = truncated((static_cast<double>(k) - scroll_) * width());
        // A page wholly outside the view draws nothing.
        const int left = offset.x + page_offset;
        if (left + width() <= target.left() || left >= target.right()) {
            continue;
        }
        const Page& page = pages_[k];
        for (std::size_t i = 0; i < page.size(); ++i) {
            AppletIcon* icon = page[i].get();
            if (icon == nullptr) {
                continue;
            }
            int ix = truncated(icon->position.x);
            int iy = truncated(icon->position.y);
            if (edit_mode_) {
                // 27 leaves 3 when divided by 8, so neighbours are three phases apart: at tick 0,
                // icons 0, 1 and 2 have phases 0, 3 and 6 and do not sway in step.
                const auto phase = static_cast<std::size_t>(
                    positive_mod(27 * static_cast<int>(i) + tick_count_, 8));
                // Cutting after the sum gives whole-pixel steps: an icon at 40 appears at 38, 39,
                // 40 or 41.
                ix = truncated(jiggle_offsets().x[phase] + ix);
                iy = truncated(jiggle_offsets().y[phase] + iy);
            }
            const Point at{offset.x + ix + page_offset, offset.y + iy};
            // Limits painting to the icon's own box during this pass; view is a copy, so the
            // caller's target keeps its clip.
            ClipScope clip(view, at, icon->size());
            if (view.left() >= view.right() || view.top() >= view.bottom()) {
                continue;
            }
            icon->paint(view, at);
        }
    }
    // Painted last, above all icons, and without a page offset: it follows the finger, not the
    // scroll.
    if (lifted_ != nullptr) {
        lifted_->paint(target, {offset.x + truncated(lifted_->position.x),
                                offset.y + truncated(lifted_->position.y)});
    }
}

// The text names the place in tick that asked, to tell the causes of redraws apart in the log.
void IconPage::mark_dirty(const char* where) {
    get_log() << "make_dirty " << where << "\n";
    mark_redraw();
}
