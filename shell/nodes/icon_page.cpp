#include "shell/nodes/icon_page.h"

#include "platform/binary_records.h"
#include "platform/log.h"
#include "skin_ui/motion/approach.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/raster/clip_scope.h"
#include "skin_ui/raster/surface_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace {

constexpr double pages_per_second = 4.0;
constexpr double icon_pixels_per_second = 800.0;
constexpr double edit_hold_seconds = 0.5;
constexpr double lift_hold_seconds = 0.15;
constexpr int edge_band = 20;         // pixels from the left and right edges that turn the page
constexpr int delete_corner = 24;     // the delete tap's corner at the top right of a cell
constexpr std::int64_t tap_ms = 150;  // a delete tap is released sooner than this
constexpr int drag_step_squared = 10; // a longer move step takes the press away from the icon
constexpr double jiggle_radius = 1.3;

int truncated(double value) {
    return static_cast<int>(value);
}

int floored(double value) {
    return static_cast<int>(std::floor(value));
}

// a mod b in [0, b - 1], also for negative a.
int positive_mod(int a, int b) {
    const int r = a % b;
    return r < 0 ? r + b : r;
}

// Moves the point toward the goal by step along the line between them; false when it is there
// already.
bool move_point_toward(AppletIcon::Position& point, Point goal, double step) {
    const double dx = point.x - goal.x;
    const double dy = point.y - goal.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance == 0.0) {
        return false;
    }
    double left = distance;
    approach(left, 0.0, step);
    point.x = goal.x + dx * left / distance;
    point.y = goal.y + dy * left / distance;
    return true;
}

void log_dirty(const char* where) {
    get_log() << "make_dirty " << where << "\n";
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
        require_child(dots_[i], *this, u"dot" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        dots_[i]->set_listener(nullptr);
    }
}

// --- The pages ----------------------------------------------------------------------------------

void IconPage::set_grid(int columns, int rows, int per_page) {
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

void IconPage::place(int page, int position, std::unique_ptr<AppletIcon> icon, bool may_discard) {
    if (icon != nullptr) {
        icon->set_visible(true);
    }
    // Page indexes come from a file: at most the missing pages up to the last allowed one are
    // made, and an index past them lands on the last page.
    const int last = std::max(max_pages_ - 1, page_count() - 1);
    page = std::clamp(page, 0, last);
    while (page_count() <= page) {
        pages_.emplace_back();
    }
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
    for (Page& other : pages_) {
        if (static_cast<int>(other.size()) < per_page_) {
            other.push_back(std::move(moved));
            return;
        }
    }
    pages_.emplace_back().push_back(std::move(moved));
}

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

int IconPage::shown_page() const {
    return std::clamp(floored(scroll_), 0, std::max(page_count() - 1, 0));
}

int IconPage::current_page() const {
    return shown_page();
}

void IconPage::set_edit_mode(bool on) {
    for (const Page& page : pages_) {
        for (const auto& icon : page) {
            if (icon != nullptr) {
                icon->set_edit_mode(on);
            }
        }
    }
}

std::unique_ptr<AppletIcon> IconPage::delete_icon(int page, int slot) {
    if (slot < 0 || slot >= count(page)) {
        return nullptr;
    }
    Page& entries = pages_[static_cast<std::size_t>(page)];
    std::unique_ptr<AppletIcon> icon = std::move(entries[static_cast<std::size_t>(slot)]);
    entries.erase(entries.begin() + slot);
    if (icon != nullptr) {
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

void IconPage::reset_target() {
    if (!pages_.empty()) {
        target_ = 0.0;
    }
}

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

IconPage::Slot IconPage::slot_at(Point point) const {
    const Point cell = cell_size();
    const int page = std::clamp(floored(target_), 0, std::max(page_count() - 1, 0));
    const int column = std::clamp(point.x / cell.x, 0, columns_ - 1);
    const int row = point.y / cell.y;
    const int index = row < 0 ? column : column + columns_ * std::min(row, rows_ - 1);
    return {page, index};
}

Point IconPage::finger() const {
    return tracker_.last_sample() - position();
}

int IconPage::drop_position(Slot slot) const {
    return std::clamp(slot.index, 0, std::min(count(slot.page), per_page_));
}

// --- Time ---------------------------------------------------------------------------------------

void IconPage::tick(double dt) {
    Node::tick(dt);
    tracker_.tick(dt);

    if (scroll_ != target_) {
        approach(scroll_, target_, pages_per_second * dt);
        log_dirty("life_cycle 1");
        mark_redraw();
    }

    if (!edit_mode_ && tracker_.hold_time > edit_hold_seconds && tracker_.pressed) {
        cancel_pressed_child();
        edit_mode_ = true;
        set_edit_mode(true);
        if (page_count() < max_pages_) {
            pages_.emplace_back();
        }
        log_dirty("life_cycle 2");
        mark_redraw();
    } else if (edit_mode_ && tracker_.hold_time > lift_hold_seconds && tracker_.pressed) {
        const Slot slot = slot_at(finger());
        AppletIcon* under = icon_at(slot.page, slot.index);
        if (lifted_ == nullptr && under != nullptr) {
            // The slot stays as the placeholder.
            lifted_ = std::move(
                pages_[static_cast<std::size_t>(slot.page)][static_cast<std::size_t>(slot.index)]);
            edge_armed_ = true;
            log_dirty("life_cycle 3");
            mark_redraw();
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
            moved =
                move_point_toward(icon->position, slot_origin(static_cast<int>(i)), step) || moved;
        }
    }
    if (lifted_ != nullptr) {
        // The finger holds the icon at half its width and three quarters of its height.
        const Point sample = tracker_.last_sample();
        const Point goal{sample.x - x() - truncated(lifted_->width() * 0.5),
                         sample.y - y() - truncated(lifted_->height() * 0.75)};
        moved = move_point_toward(lifted_->position, goal, step) || moved;
    }

    if (moved || edit_mode_) {
        log_dirty("life_cycle 4");
        mark_redraw();
    } else if (shown_icons_changed()) {
        // The icons are not children: their own marks stop at them.
        mark_redraw();
    }

    const int shown = shown_page();
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        if (dots_[i] == nullptr) {
            continue;
        }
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
    // Only the pages in view: the others are not painted, so their marks stay until they are.
    const int first = floored(scroll_);
    for (int k = first; k <= first + 1; ++k) {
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
    Node::draw(target, offset);
    SurfaceView view = target;
    for (std::size_t k = 0; k < pages_.size(); ++k) {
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
                const int phase = positive_mod(27 * static_cast<int>(i) + tick_count_, 8);
                const double angle = phase * std::numbers::pi / 4.0;
                ix = truncated(jiggle_radius * std::cos(angle) + ix);
                iy = truncated(jiggle_radius * std::sin(angle) + iy);
            }
            const Point at{offset.x + ix + page_offset, offset.y + iy};
            ClipScope clip(view, at, icon->size());
            if (view.left() >= view.right() || view.top() >= view.bottom()) {
                continue;
            }
            icon->paint(view, at);
        }
    }
    if (lifted_ != nullptr) {
        lifted_->paint(target, {offset.x + truncated(lifted_->position.x),
                                offset.y + truncated(lifted_->position.y)});
    }
}

// --- Pen ----------------------------------------------------------------------------------------

PointerEvent IconPage::for_icon(const PointerEvent& event, const AppletIcon& icon) const {
    PointerEvent local = event;
    local.x = truncated(static_cast<double>(event.x - x()) - icon.position.x);
    local.y = truncated(static_cast<double>(event.y - y()) - icon.position.y);
    return local;
}

void IconPage::cancel_pressed_child() {
    if (pressed_child_ == nullptr) {
        return;
    }
    PointerEvent cancel;
    cancel.no_position = true;
    AppletIcon* child = pressed_child_;
    pressed_child_ = nullptr;
    child->pointer_button(cancel);
}

void IconPage::pointer_move(const PointerEvent& event) {
    tracker_.add_sample(event);
    const Point delta = tracker_.last_delta();
    if (lifted_ != nullptr) {
        lifted_->position.x += delta.x;
        lifted_->position.y += delta.y;
        const bool right = event.x > width() - edge_band;
        const bool left = event.x < edge_band;
        if (right && edge_armed_ && target_ < page_count() - 1) {
            target_ += 1.0;
            edge_armed_ = false;
        }
        if (left && edge_armed_ && target_ > 0) {
            target_ -= 1.0;
            edge_armed_ = false;
        }
        if (!right && !left) {
            edge_armed_ = true;
        }
        remove_placeholders();
        const Slot slot = slot_at(finger());
        // A full page shows no gap: a placeholder there would push one of its icons away to
        // another page while the finger merely passes over it.
        if (count(slot.page) < per_page_) {
            place(slot.page, drop_position(slot), nullptr, true);
        }
    } else {
        if (tracker_.pressed) {
            const bool rubber = scroll_ < 0 || scroll_ > page_count() - 1;
            if (width() != 0) {
                scroll_ -= delta.x * (rubber ? 0.5 : 1.0) / width();
            }
            target_ = scroll_;
        }
        if (pressed_child_ != nullptr) {
            pressed_child_->pointer_move(for_icon(event, *pressed_child_));
            if (delta.x * delta.x + delta.y * delta.y > drag_step_squared) {
                cancel_pressed_child();
                log_dirty("mouse_move 1");
                mark_redraw();
            }
        }
    }
    log_dirty("mouse_move 2");
    mark_redraw();
}

bool IconPage::pointer_button(const PointerEvent& event) {
    tracker_.on_pointer(event);

    if (event.pressed && edit_mode_ && !tap_.armed) {
        tap_ = TapRecord{true, event.x, event.y, event.time};
    }

    // A lost pen is no tap.
    if (!event.pressed && !event.no_position && edit_mode_ && tap_.armed &&
        std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(event.time - tap_.time))) <
            tap_ms) {
        const Point p = Point{event.x, event.y} - position();
        const Slot slot = slot_at(p);
        // A placeholder is an empty slot: nothing to delete there.
        if (icon_at(slot.page, slot.index) != nullptr) {
            const Point cell = cell_size();
            const int xr = p.x % cell.x;
            const int yr = p.y % cell.y;
            if (cell.x - delete_corner <= xr && yr <= delete_corner) {
                delete_icon(slot.page, slot.index);
                return true;
            }
        }
    }

    if (event.pressed && !edit_mode_) {
        tap_.armed = false;
        if (pressed_child_ == nullptr) {
            const Slot slot = slot_at(Point{event.x, event.y} - position());
            pressed_child_ = icon_at(slot.page, slot.index);
        }
        if (pressed_child_ != nullptr) {
            pressed_child_->pointer_button(for_icon(event, *pressed_child_));
            log_dirty("mouse_button 1");
            mark_redraw();
        }
    }

    if (!event.pressed || event.no_position) {
        tap_.armed = false;
        if (pressed_child_ != nullptr) {
            AppletIcon* child = pressed_child_;
            pressed_child_ = nullptr;
            child->pointer_button(for_icon(event, *child));
            log_dirty("mouse_button 2");
            mark_redraw();
        }
        if (!force_drop()) {
            const double v = width() != 0 ? tracker_.velocity_x / width() : 0.0;
            if (truncated(std::floor(std::abs(v))) == 0) {
                target_ = std::floor(scroll_ + 0.5);
            } else if (tracker_.velocity_x > 0) {
                target_ = std::ceil(scroll_);
            } else {
                target_ = std::floor(scroll_);
            }
        }
        target_ = Node::clamp(target_, 0.0, std::max(page_count() - 1, 0));
    }
    return true;
}

bool IconPage::force_drop() {
    if (lifted_ == nullptr) {
        return false;
    }
    remove_placeholders();
    const Slot slot = slot_at(finger());
    // A dropped icon is never discarded: on a full page it pushes the page's last icon on.
    place(slot.page, drop_position(slot), std::move(lifted_), false);
    if (slot.page == page_count() - 1) {
        pages_.emplace_back();
    }
    log_dirty("force_drop");
    mark_redraw();
    return true;
}

void IconPage::stop_drag_mode() {
    force_drop();
    std::vector<Page> kept;
    for (Page& page : pages_) {
        if (!page.empty()) {
            kept.push_back(std::move(page));
        } else if (scroll_ > static_cast<double>(kept.size())) {
            // A page before the one shown went: the shown one stays in view.
            scroll_ -= 1.0;
            target_ -= 1.0;
        }
    }
    pages_ = std::move(kept);
    edit_mode_ = false;
    set_edit_mode(false);
    target_ = Node::clamp(std::floor(target_), 0.0, std::max(page_count() - 1, 0));
    log_dirty("stop_drag_mode");
    mark_redraw();
    tap_.armed = false;
}
