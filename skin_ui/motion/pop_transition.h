// "pop": the "to" picture grows about its centre past its size (about 24 % at two thirds of the
// way) and settles back, at half the speed of the others.
#pragma once

#include "skin_ui/motion/scale_transition.h"

class PopTransition final : public ScaleTransition {
public:
    PopTransition();

    std::unique_ptr<Transition> clone() const override;

protected:
    double factor(double p) const override;
};
