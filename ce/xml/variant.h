// The component runtime's tagged value, in the kinds the device's components hand out: empty,
// null, a 32-bit integer, a boolean and a string (owned by the VARIANT).
#pragma once

#include "ce/xml/bstr.h"

using VARTYPE = WORD;
using VARIANT_BOOL = short;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        ULONGLONG reserved; // the union's full width
    };
};

// Makes the value empty without looking at what it held.
void VariantInit(VARIANT* value);
// Frees what the value owns and makes it empty.
HRESULT VariantClear(VARIANT* value);
