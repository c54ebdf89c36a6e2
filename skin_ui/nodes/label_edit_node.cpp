#include "skin_ui/nodes/label_edit_node.h"

#include "skin_ui/node/skin_tree_errors.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/edit_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

namespace {

// The child of the type, or zendro::NodeNotFound naming it.
template <typename Type>
Type& required_child(const Node& parent, std::u16string_view name) {
    auto* child = dynamic_cast<Type*>(parent.find_child(name));
    if (!child) {
        throw zendro::NodeNotFound{parent.id(), std::u16string(name)};
    }
    return *child;
}

} // namespace

void LabelEditNode::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    const std::u16string hint_text =
        properties.translate(properties.get_string(element, u"text", std::u16string()));

    edit_ = &required_child<EditNode>(*this, u"#edit");
    edit_->set_edit_listener(this);
    edit_->set_geometry_listener(this);

    hint_ = &required_child<TextNode>(*this, u"#text");
    hint_->set_geometry_listener(nullptr);
    hint_->set_text(hint_text);

    clear_ = dynamic_cast<ButtonNode*>(find_child(u"clear"));
    if (clear_) {
        clear_->set_listener(this);
        clear_->set_geometry_listener(this);
    }
    show_hint_or_clear();
}

void LabelEditNode::show_hint_or_clear() {
    const bool empty = edit_->text().empty();
    hint_->set_visible(empty);
    if (clear_) {
        clear_->set_visible(!empty);
    }
}

bool LabelEditNode::on_text_changed(EditNode& node) {
    if (&node == edit_) {
        show_hint_or_clear();
    }
    return listener_ ? listener_->on_text_changed(node) : true;
}

bool LabelEditNode::on_click(Node& button, const ButtonClick& /*click*/) {
    if (&button == clear_) {
        edit_->set_text(std::u16string_view());
    }
    return true;
}
