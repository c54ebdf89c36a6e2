#include "skin_ui/motion/transition_factory.h"

#include "skin_ui/motion/flip_transition.h"
#include "skin_ui/motion/pop_transition.h"
#include "skin_ui/motion/scale_transition.h"
#include "skin_ui/motion/slide_transition.h"

std::unique_ptr<Transition> create_transition(std::u16string_view name) {
    if (name == u"scale") {
        return std::make_unique<ScaleTransition>();
    }
    if (name == u"pop") {
        return std::make_unique<PopTransition>();
    }
    if (name == u"flip") {
        return std::make_unique<FlipTransition>();
    }
    constexpr std::u16string_view sides[] = {u"right", u"bottom", u"left", u"top"};
    for (int side = 0; side < 4; ++side) {
        if (name == sides[side]) {
            return std::make_unique<SlideTransition>(static_cast<SlideTransition::Side>(side));
        }
    }
    return nullptr;
}
