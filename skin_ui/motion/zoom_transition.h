// The "to" picture grows out of a point (the place that was tapped, in the pictures'
// coordinates) toward its own place, by the square of the progress.
#pragma once

#include "skin_ui/motion/transition.h"

class ZoomTransition final : public Transition {
public:
    explicit ZoomTransition(Point point);

    std::unique_ptr<Transition> clone() const override;
    void draw(SurfaceView view, Point offset) override;

    Point point() const { return point_; }

private:
    Point point_;
};
