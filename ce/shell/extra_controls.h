// The phone shell's extra window controls. The device's edit and static controls need no
// preparation, so this only reports success.
#pragma once

#include "ce/kernel/win_types.h"

BOOL SHInitExtraControls();
