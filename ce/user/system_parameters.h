// System parameters. The platform type comes from CE_PLATFORM ("PocketPC" or "SmartPhone"; default
// "PocketPC").
#pragma once

#include "ce/kernel/win_types.h"

inline constexpr UINT SPI_SETWORKAREA = 47;
inline constexpr UINT SPI_GETWORKAREA = 48;
inline constexpr UINT SPI_SETSIPINFO = 224;
inline constexpr UINT SPI_GETSIPINFO = 225;
inline constexpr UINT SPI_GETPLATFORMTYPE = 257;
inline constexpr UINT SPI_GETOEMINFO = 258;

// SPI_GETPLATFORMTYPE: the platform type with its terminator into the buffer (param: its size in
// bytes); FALSE with ERROR_INSUFFICIENT_BUFFER when it does not fit. Other actions are not
// supported (FALSE, ERROR_INVALID_PARAMETER).
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID buffer, UINT win_ini);
