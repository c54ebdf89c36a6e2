// Strings of the component runtime: a BSTR points at UTF-16 units that end with a NUL and are
// preceded by their length in bytes, so that it may hold NULs of its own. A null BSTR is the empty
// string.
#pragma once

#include "ce/kernel/win_types.h"

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// Null when the memory cannot be had (or for a null text).
BSTR SysAllocString(const OLECHAR* text);
// `length` units of `text`, or of undefined contents for a null text.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// A null string is accepted and ignored.
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
