// "right", "bottom", "left", "top": the "to" picture enters from that side and pushes the "from"
// picture out of the other, both clipped to the pictures' place.
#pragma once

#include "skin_ui/motion/transition.h"

class SlideTransition final : public Transition {
public:
    enum Side { right = 0, bottom = 1, left = 2, top = 3 };

    explicit SlideTransition(Side side);

    std::unique_ptr<Transition> clone() const override;
    void draw(SurfaceView view, Point offset) override;

    Side side() const { return side_; }

private:
    Side side_;
};
