// The phone shell's extra window controls. SHInitExtraControls registers the "SIPPREF" class: a
// hidden child window of that class marks its parent as a window whose edit controls are typed
// into with the input panel. Here the panel itself is raised and lowered by the program
// (SHSipPreference); the window only has to exist beside the controls. The device's edit
// control needs no preparation (edit_control.h).
#pragma once

#include "ce/kernel/win_types.h"

namespace ce {

inline constexpr const char16_t* sip_preference_class_name = u"SIPPREF";

} // namespace ce

// TRUE once the "SIPPREF" class is registered (also when it was already).
BOOL SHInitExtraControls();
