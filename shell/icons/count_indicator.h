// The badge of the phone, e-mail and SMS icons: the icon's "indicator" node, shown while the count
// is not 0, and its "text" child with the count in decimal.
#pragma once

class Node;
class TextNode;

class CountIndicator {
public:
    // Binds "indicator" under the icon and its "text"; throws zendro::NodeNotFound when either is
    // missing.
    void bind(const Node& icon);
    void show(int count);

private:
    Node* indicator_ = nullptr;
    TextNode* text_ = nullptr;
};
