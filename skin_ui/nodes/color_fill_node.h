// A node that fills its rectangle with one colour ("color" in a skin).
#pragma once

#include "skin_ui/node/node.h"
#include "skin_ui/skin/color.h"

class ColorFillNode : public Node {
public:
    ColorFillNode() = default;

    // The base load, then "color" (black when absent).
    void load(Properties& properties, const SkinElement& element) override;
    // The rectangle in the colour; the alpha byte is ignored.
    void draw(const SurfaceView& target, Point offset) override;

    Color color() const { return color_; }

private:
    // Magenta until loaded, so that a fill nobody coloured stands out.
    Color color_{255, 0, 255, 255};
};
