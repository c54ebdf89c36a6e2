// A node made from a named skin template: the base of every form and list row. Besides what
// every node reads, it takes the colour shown outside the form ("outside_color").
#pragma once

#include "skin_ui/node/node.h"
#include "skin_ui/skin/color.h"

class Element : public Node {
public:
    Element() = default;

    void load(Properties& properties, const SkinElement& element) override;

    Color outside_color() const { return outside_color_; }

private:
    Color outside_color_{0, 0, 0, 255};
};
