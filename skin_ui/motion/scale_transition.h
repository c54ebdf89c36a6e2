// "scale": the "to" picture grows about its centre, by the square of the progress, over the
// "from" picture.
#pragma once

#include "skin_ui/motion/transition.h"

class ScaleTransition : public Transition {
public:
    ScaleTransition();

    std::unique_ptr<Transition> clone() const override;
    void draw(SurfaceView view, Point offset) override;

protected:
    explicit ScaleTransition(double speed);

    // The size factor of the "to" picture at progress p.
    virtual double factor(double p) const;
};
