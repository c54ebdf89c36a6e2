#include "skin_ui/motion/pop_transition.h"

#include <cmath>
#include <numbers>

PopTransition::PopTransition()
    : ScaleTransition(0.5) {}

std::unique_ptr<Transition> PopTransition::clone() const {
    return std::make_unique<PopTransition>();
}

double PopTransition::factor(double p) const {
    const double t = 1.5 * std::numbers::pi * p;
    return 1.0 - std::cos(t) / (t + 1.0);
}
