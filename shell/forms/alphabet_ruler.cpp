#include "shell/forms/alphabet_ruler.h"

#include "platform/callback.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"

#include <algorithm>

AlphabetRuler::AlphabetRuler(Callback& listener)
    : listener_(listener) {}

AlphabetRuler::~AlphabetRuler() = default;

void AlphabetRuler::bind(Node& form, Properties& properties) {
    // The letter nodes of the last bind went with the tree the form just replaced.
    letter_nodes_.clear();
    fitted_height_ = -1;
    properties_ = &properties;
    require_button(button_, form, u"ruler_button", this);
    second_button_ = nullptr;
    bind_button(second_button_, form, u"ruler_button2", this);
    require_child(table_, form, u"ruler_table");
    TextNode probe;
    probe.load_named(properties, template_name);
    letter_height_ = probe.preferred_height().preferred;
}

void AlphabetRuler::set_letters(std::vector<std::u16string> letters) {
    letters_ = std::move(letters);
    rebuild();
}

void AlphabetRuler::rebuild() {
    if (button_ == nullptr || table_ == nullptr) {
        return;
    }
    const int available =
        std::max(0, button_->height() - table_->border_min().y - table_->border_max().y);
    const int count = static_cast<int>(letters_.size());
    const int shown = letter_height_ < 1 ? 0 : std::min(count, available / letter_height_);
    while (static_cast<int>(letter_nodes_.size()) > shown) {
        table_->detach_child(letter_nodes_.back());
        letter_nodes_.pop_back();
    }
    for (int i = 0; i < shown; ++i) {
        if (i == static_cast<int>(letter_nodes_.size())) {
            auto letter = std::make_unique<TextNode>();
            letter->load_named(*properties_, template_name);
            letter_nodes_.push_back(letter.get());
            table_->add_child(std::move(letter));
        }
        letter_nodes_[i]->set_text(letters_[static_cast<std::size_t>(i * count / shown)]);
    }
    table_->mark_sizes_stale();
    // Laid out here on both axes: when the table keeps its place and size, no pass of its parent
    // reaches new letters, which would stay without a width.
    const Point at = table_->position();
    const Point size = table_->size();
    table_->set_horizontal(at.x, size.x);
    table_->set_vertical(at.y, size.y);
}

std::optional<AlphabetRuler::Hit> AlphabetRuler::hit(int y) const {
    if (letter_nodes_.empty() || table_ == nullptr || table_->height() < 1 || letters_.empty()) {
        return std::nullopt;
    }
    const int count = static_cast<int>(letters_.size());
    const long long scaled = static_cast<long long>(y - table_->y()) * count / table_->height();
    const int index = static_cast<int>(std::clamp<long long>(scaled, 0, count - 1));
    return Hit{index, letters_[static_cast<std::size_t>(index)]};
}

void AlphabetRuler::tell(const Hit& found, bool shown, bool cancelled) {
    RulerEvent event{found.index, found.letter, shown, cancelled};
    listener_.invoke(this, &event);
}

bool AlphabetRuler::on_click(Node& /*button*/, const ButtonClick& /*click*/) {
    return true;
}

bool AlphabetRuler::on_press(Node& button, const ButtonPress& press) {
    if (const auto found = hit(press.y)) {
        const auto* pressed = dynamic_cast<const ButtonNode*>(&button);
        tell(*found, pressed != nullptr && pressed->pressed(), press.cancelled);
    }
    return true;
}

void AlphabetRuler::on_drag(Node& /*button*/, ButtonDrag& drag) {
    if (const auto found = hit(drag.y)) {
        tell(*found, true, false);
    }
}

void AlphabetRuler::on_height_changed(Node& node, int height) {
    if (&node == button_ && height != fitted_height_) {
        fitted_height_ = height;
        rebuild();
    }
}
