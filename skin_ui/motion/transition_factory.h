// The transitions that skins name in "visibility_animation".
#pragma once

#include "skin_ui/motion/transition.h"

#include <memory>
#include <string_view>

// "scale", "pop", "right", "bottom", "left", "top" or "flip", matched exactly; null for any other
// name.
std::unique_ptr<Transition> create_transition(std::u16string_view name);
