#include "skin_ui/node/node.h"

#include "ce/display/surface.h"
#include "platform/log.h"
#include "skin_ui/motion/transition.h"
#include "skin_ui/raster/surface_view.h"

#include <algorithm>
#include <utility>

Node::Node() = default;

Node::~Node() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [this](const auto& sibling) { return sibling.get() == this; });
        if (it != siblings.end()) {
            parent_->remove_child(this, static_cast<std::size_t>(it - siblings.begin()));
        }
    }
    delete_children();
}

// --- Children -----------------------------------------------------------------------------------

void Node::insert_child(std::unique_ptr<Node> child, std::size_t index,
                        const ChildOrigin* /*origin*/) {
    child->parent_ = this;
    child->inherited_enabled_ = effectively_enabled();
    child->inherited_visible_ = effectively_visible();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    if (!layout_dirty_) {
        mark_sizes_stale();
    }
}

void Node::remove_child(Node* child, std::size_t index) {
    if (capture_ == child) {
        capture_ = nullptr;
    }
    mark_sizes_stale();
    // The caller owns the child from here on (it may be in the middle of deleting it).
    static_cast<void>(children_[index].release());
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Node::on_child_changed() {}

Node& Node::add_child(std::unique_ptr<Node> child) {
    Node& added = *child;
    insert_child(std::move(child), children_.size(), nullptr);
    return added;
}

std::unique_ptr<Node> Node::detach_child(Node* child) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            remove_child(child, i);
            child->parent_ = nullptr;
            return std::unique_ptr<Node>(child);
        }
    }
    return nullptr;
}

void Node::delete_children() {
    capture_ = nullptr;
    std::vector<std::unique_ptr<Node>> doomed = std::move(children_);
    children_.clear();
    for (auto& child : doomed) {
        child->parent_ = nullptr;
        child.reset();
    }
}

Node* Node::find_child(std::u16string_view name) const {
    for (const auto& child : children_) {
        if (child->id_ == name) {
            return child.get();
        }
    }
    for (const auto& child : children_) {
        if (Node* found = child->find_child(name)) {
            return found;
        }
    }
    return nullptr;
}

Node& Node::root() {
    Node* node = this;
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return *node;
}

// --- Marks --------------------------------------------------------------------------------------

void Node::mark_redraw() {
    for (Node* node = this; node != nullptr; node = node->parent_) {
        node->redraw_dirty_ = true;
    }
}

void Node::mark_sizes_stale() {
    for (Node* node = this; node != nullptr; node = node->parent_) {
        node->width_pair_ = SizePair{};
        node->height_pair_ = SizePair{};
        node->layout_dirty_ = true;
    }
}

// --- State --------------------------------------------------------------------------------------

bool Node::change_state(bool Node::*own, bool Node::*inherited, void (Node::*changed)(bool),
                        bool value) {
    if (value == this->*own) {
        return false;
    }
    const bool was = this->*own && this->*inherited;
    this->*own = value;
    if ((this->*own && this->*inherited) != was) {
        (this->*changed)(!was);
    }
    mark_redraw();
    return true;
}

void Node::pass_state_down(bool Node::*own, bool Node::*inherited, void (Node::*changed)(bool)) {
    const bool mine = this->*own && this->*inherited;
    for (const auto& child : children_) {
        Node& node = *child;
        const bool was = node.*own && node.*inherited;
        node.*inherited = mine;
        if ((node.*own && node.*inherited) != was) {
            (node.*changed)(!was);
        }
    }
}

void Node::set_visible(bool visible) {
    if (change_state(&Node::visible_, &Node::inherited_visible_, &Node::on_visibility_changed,
                     visible) &&
        parent_ != nullptr) {
        parent_->on_child_changed();
    }
}

void Node::set_enabled(bool enabled) {
    change_state(&Node::enabled_, &Node::inherited_enabled_, &Node::on_enabled_changed, enabled);
}

void Node::on_visibility_changed(bool visible) {
    pass_state_down(&Node::visible_, &Node::inherited_visible_, &Node::on_visibility_changed);
    mark_redraw();
    if (!visible) {
        cache_surface_.release();
        cancel_capture();
    }
}

void Node::on_enabled_changed(bool /*enabled*/) {
    pass_state_down(&Node::enabled_, &Node::inherited_enabled_, &Node::on_enabled_changed);
    mark_redraw();
}

void Node::cancel_capture() {
    Node* holder = capture_;
    if (holder == nullptr) {
        return;
    }
    capture_ = nullptr;
    PointerEvent lost;
    lost.no_position = true;
    holder->pointer_button(lost);
}

void Node::set_visible_animated(bool visible) {
    if (visible == visible_) {
        return;
    }
    if (visible) {
        set_visible(true);
    }
    if (visibility_animation_ != nullptr) {
        if (visibility_animation_->running()) {
            visibility_animation_->reverse();
        } else {
            // Pending layout first, so that the picture shows the node where it will stand.
            Node& top = root();
            top.set_horizontal(top.x_, top.width_);
            top.set_vertical(top.y_, top.height_);
            if (cache_row_op_ != nullptr) {
                visibility_animation_->set_key_copy(cache_row_op_->clone());
            }
            render_cache();
            visibility_animation_->start(nullptr, visible ? 1 : -1, &cache_surface_);
        }
    }
    if (!visible) {
        set_visible(false);
    }
}

void Node::set_text(std::u16string_view name, std::u16string_view text) {
    for (const auto& child : children_) {
        child->set_text(name, text);
    }
}

void Node::dump(int depth) const {
    LogStream& log = get_log();
    for (int i = 0; i < depth; ++i) {
        log << "\t";
    }
    const Point cached = cache_surface_.surface_size();
    log << "{" << id_ << "} position=" << x_ << " " << y_ << " size=" << width_ << " " << height_
        << " design_size=" << design_size_.x << " " << design_size_.y << " rs.size=" << cached.x
        << " " << cached.y << "\n";
    for (const auto& child : children_) {
        child->dump(depth + 1);
    }
}

void Node::set_cache(bool on, std::unique_ptr<RowOp> op) {
    cache_ = on;
    if (on) {
        cache_row_op_ = std::move(op);
    }
}

void Node::set_visibility_animation(std::unique_ptr<Transition> animation) {
    visibility_animation_ = std::move(animation);
}

// --- Time and drawing ---------------------------------------------------------------------------

void Node::tick(double dt) {
    if (visibility_animation_ != nullptr && visibility_animation_->running()) {
        visibility_animation_->step(dt);
        mark_redraw();
        return;
    }
    for (const auto& child : children_) {
        child->tick(dt);
    }
}

void Node::draw(const SurfaceView& target, Point offset) {
    for (const auto& child : children_) {
        child->paint(target, offset + Point{child->x_ - x_, child->y_ - y_});
    }
}

void Node::paint(const SurfaceView& target, Point offset) {
    if (visibility_animation_ != nullptr && visibility_animation_->running()) {
        visibility_animation_->draw(target, offset);
        return;
    }
    if (!visible_) {
        return;
    }
    if (cache_) {
        render_cache().blit_to(target, offset,
                               cache_row_op_ != nullptr ? *cache_row_op_ : plain_copy());
    } else {
        draw(target, offset);
    }
    redraw_dirty_ = false;
}

RenderSurface& Node::render_cache() {
    if (cache_ && !redraw_dirty_ && cache_surface_.surface() != nullptr) {
        return cache_surface_;
    }
    cache_surface_.recreate({width_, height_});
    fill_rgba(cache_surface_, {0, 0}, {width_, height_}, 255, 0, 255, 255);
    draw(cache_surface_, {0, 0});
    return cache_surface_;
}

Point Node::divide_point(Point point, double divisor) {
    const double factor = 1.0 / divisor;
    return {static_cast<int>(point.x * factor), static_cast<int>(point.y * factor)};
}

double Node::clamp(double value, double low, double high) {
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return value;
}
