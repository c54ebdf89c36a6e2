// The art of the default skin's secondary forms (task switcher, pickers, contact card): the tick,
// the busy spinner and the contact entries' glyphs, in one sheet ("default_forms.png").
#pragma once

#include "tools/skinart/canvas.h"

namespace skinart {

// The sheet: the tick at (0, 0, 20, 20); the spinner at (20, 0, 52, 32); from x 52 the glyphs
// phone, e-mail, web and SMS, 20 x 20 each, over the list's panel in the first row and over the
// button's face in the second (y 20).
Canvas forms_file();

} // namespace skinart
