// The pen on the icon pages: scrolling and flinging, presses passed to the icons, carrying a
// lifted icon, delete taps, and dropping.
#include "shell/nodes/icon_page.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int edge_band = 20;         // pixels from the left and right edges that turn the page
constexpr int delete_corner = 24;     // the delete tap's corner at the top right of a cell
constexpr std::int64_t tap_ms = 150;  // a delete tap is released sooner than this
constexpr int drag_step_squared = 10; // a longer move step takes the press away from the icon

int truncated(double value) {
    return static_cast<int>(value);
}

} // namespace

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
                mark_dirty("mouse_move 1");
            }
        }
    }
    mark_dirty("mouse_move 2");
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
            mark_dirty("mouse_button 1");
        }
    }

    if (!event.pressed || event.no_position) {
        tap_.armed = false;
        if (pressed_child_ != nullptr) {
            AppletIcon* child = pressed_child_;
            pressed_child_ = nullptr;
            child->pointer_button(for_icon(event, *child));
            mark_dirty("mouse_button 2");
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
    mark_dirty("force_drop");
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
    mark_dirty("stop_drag_mode");
    tap_.armed = false;
}
