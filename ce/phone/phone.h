// The phone ("phone.dll", a built-in library that the device setting CE_PHONE=absent takes away):
// PhoneMakeCall dials a number. The call is written to the device's call log, one line per call
// in \Temp\phone_calls.txt (the number in UTF-8), and goes out on the simulated lines: every
// program's open voice lines see an outgoing call in the dialling state (line.h), which
// `ce-device answer`, `busy` and `hangup` then drive.
#pragma once

#include "ce/kernel/win_types.h"

struct PHONEMAKECALLINFO {
    DWORD cbSize;
    DWORD dwFlags;
    LPCWSTR pszDestAddress;
    LPCWSTR pszAppName;
    LPCWSTR pszCalledParty;
    LPCWSTR pszComment;
};

inline constexpr DWORD PMCF_DEFAULT = 0x00000001;
inline constexpr DWORD PMCF_PROMPTBEFORECALLING = 0x00000002;

// 0 once the call is placed (also when no program has a line open). E_INVALIDARG for a record of
// another size or a number that is not one a phone dials (up to 32 digits, '+', '*', '#', blanks,
// '-', '(' and ')'); E_FAIL when the call log cannot be written.
LONG PhoneMakeCall(PHONEMAKECALLINFO* info);

namespace ce {

// False while CE_PHONE says "absent".
bool phone_library_present();

} // namespace ce
