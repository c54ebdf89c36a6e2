// Requests to the device's power policy. The device keeps the latest request for unattended mode
// in its runtime folder, where tools and tests read it, and notes every request on its standard
// error as "PowerPolicyNotify TYPE DATA".
#pragma once

#include "ce/kernel/win_types.h"

#include <optional>

inline constexpr DWORD PPN_UNATTENDEDMODE = 3;

// TRUE once noted; FALSE when the request for unattended mode could not be kept.
BOOL PowerPolicyNotify(DWORD type, DWORD data);

namespace ce {

// The latest request for unattended mode on this device (TRUE: wanted), nothing before any.
std::optional<bool> unattended_mode_requested();

} // namespace ce
