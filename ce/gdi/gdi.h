// The device's graphics calls in one place: objects and device contexts, bitmaps, brushes, window
// and screen contexts, device capabilities, copying and icons.
#pragma once

#include "ce/gdi/bit_blt.h"
#include "ce/gdi/bitmap.h"
#include "ce/gdi/brush.h"
#include "ce/gdi/color.h"
#include "ce/gdi/device_caps.h"
#include "ce/gdi/device_context.h"
#include "ce/gdi/draw_icon.h"
#include "ce/gdi/gdi_object.h"
#include "ce/gdi/window_dc.h"
