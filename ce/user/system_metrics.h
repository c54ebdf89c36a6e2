// System metrics. Only the icon sides are kept: the side that icons are made and drawn at
// (ce::system_icon_size), which grows with the screen's dots per inch.
#pragma once

#include "ce/kernel/win_types.h"

inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

// 0 for any other index, as for a metric the system does not know.
int GetSystemMetrics(int index);
