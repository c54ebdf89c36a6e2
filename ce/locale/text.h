// Conversions between the device's UTF-16 text and its 8-bit code pages, and the case mapping of
// wide text. The ANSI code page of the device is Windows-1252 (also accepted by its number, 1252);
// UTF-8 is the other code page known.
#pragma once

#include "ce/kernel/win_types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

// Joins a letter and a following combining mark into the code page's precomposed letter.
inline constexpr DWORD WC_COMPOSITECHECK = 0x00000200;
// Accepted and without effect: Windows-1252 holds precomposed letters only.
inline constexpr DWORD MB_PRECOMPOSED = 0x00000001;

// Lengths of -1 mean a NUL-terminated input whose NUL is converted too. A destination size of 0
// asks for the size needed. Fails with 0 and the last error set (ERROR_INVALID_PARAMETER,
// ERROR_INSUFFICIENT_BUFFER). For CP_ACP a unit the code page cannot hold becomes the default
// character ('?', or the first byte of default_char) and *used_default_char is set; CP_UTF8 takes
// no flags and no default character.
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_length, LPSTR bytes,
                        int byte_size, LPCSTR default_char, LPBOOL used_default_char);
// CP_ACP maps every byte to one unit; CP_UTF8 turns malformed sequences into U+FFFD.
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR bytes, int byte_length, LPWSTR wide,
                        int wide_size);

// Case mapping in place, unit by unit (Unicode simple case mapping, independent of the process
// locale). Return the number of units processed.
DWORD CharLowerBuffW(LPWSTR text, DWORD length);
DWORD CharUpperBuffW(LPWSTR text, DWORD length);
