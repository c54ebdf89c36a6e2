// The device's graphics calls in one place: objects and device contexts, bitmaps, brushes, window
// and screen contexts, device capabilities, copying and icons.
#pragma once

#include "ce/core/bit_blt.h"
#include "ce/core/bitmap.h"
#include "ce/core/brush.h"
#include "ce/core/color.h"
#include "ce/core/device_caps.h"
#include "ce/core/device_context.h"
#include "ce/core/draw_icon.h"
#include "ce/core/gdi_object.h"
#include "ce/core/window_dc.h"
