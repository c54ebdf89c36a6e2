// The battery's state, read from the host's power supplies (ce/device/state_files.h) at every
// call: the first supply of type "Battery" in name order gives the main battery, any supply of
// type "Mains" or "USB" that is online puts the device on external power. The device has no
// backup battery: its fields always read "unknown".
#pragma once

#include "ce/kernel/win_types.h"

inline constexpr BYTE AC_LINE_OFFLINE = 0x00;
inline constexpr BYTE AC_LINE_ONLINE = 0x01;
inline constexpr BYTE AC_LINE_UNKNOWN = 0xFF;

inline constexpr BYTE BATTERY_FLAG_HIGH = 0x01;
inline constexpr BYTE BATTERY_FLAG_LOW = 0x02;
inline constexpr BYTE BATTERY_FLAG_CRITICAL = 0x04;
inline constexpr BYTE BATTERY_FLAG_CHARGING = 0x08;
inline constexpr BYTE BATTERY_FLAG_NO_BATTERY = 0x80;
inline constexpr BYTE BATTERY_FLAG_UNKNOWN = 0xFF;

// The percentage when the device has no information.
inline constexpr BYTE BATTERY_PERCENTAGE_UNKNOWN = 0xFF;
inline constexpr DWORD BATTERY_LIFE_UNKNOWN = 0xFFFFFFFF;

inline constexpr BYTE BATTERY_CHEMISTRY_NICD = 0x02;
inline constexpr BYTE BATTERY_CHEMISTRY_NIMH = 0x03;
inline constexpr BYTE BATTERY_CHEMISTRY_LION = 0x04;
inline constexpr BYTE BATTERY_CHEMISTRY_LIPOLY = 0x05;
inline constexpr BYTE BATTERY_CHEMISTRY_UNKNOWN = 0xFF;

struct SYSTEM_POWER_STATUS_EX2 {
    BYTE ACLineStatus;
    BYTE BatteryFlag;
    BYTE BatteryLifePercent;
    BYTE Reserved1;
    DWORD BatteryLifeTime;     // seconds
    DWORD BatteryFullLifeTime; // seconds
    BYTE Reserved2;
    BYTE BackupBatteryFlag;
    BYTE BackupBatteryLifePercent;
    BYTE Reserved3;
    DWORD BackupBatteryLifeTime;
    DWORD BackupBatteryFullLifeTime;
    DWORD BatteryVoltage;        // millivolts
    DWORD BatteryCurrent;        // milliamperes, negative (as a 32-bit pattern) while discharging
    DWORD BatteryAverageCurrent; // milliamperes
    DWORD BatteryAverageInterval;
    DWORD BatterymAHourConsumed;
    DWORD BatteryTemperature; // tenths of a degree Celsius
    DWORD BackupBatteryVoltage;
    BYTE BatteryChemistry;
};
using PSYSTEM_POWER_STATUS_EX2 = SYSTEM_POWER_STATUS_EX2*;

// Fills the first `length` bytes of the record (at most its size) and returns how many were
// filled; `update` is accepted, every call reads afresh. A battery percentage outside 0..100 in
// the host's files reads as BATTERY_PERCENTAGE_UNKNOWN, a missing battery as
// BATTERY_FLAG_NO_BATTERY with that percentage. 0 with ERROR_INVALID_PARAMETER for a null
// record or a zero length.
DWORD GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 status, DWORD length, BOOL update);
