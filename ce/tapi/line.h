// Telephony line functions over the device's simulated lines (line_devices.h says which lines the
// device has). A program initialises telephony once per thread that wants events, negotiates a
// version and reads the capabilities of each line device, opens the lines it cares for, and hears
// of calls through its line callback. The callback runs on the thread that initialised, from that
// thread's message loop, through a hidden window of that thread: the program must pump messages.
//
// Calls reach the lines from outside: `ce-device ring|answer|busy|hangup` and the phone's
// PhoneMakeCall (phone.h) send a line event record (line_event_record.h) to the hidden window of
// every program that initialised; each open line of an interactive-voice device then goes through
// the call states as a phone line would. A call dialled out is in the dialling state until it is
// answered; its call information says it is outbound, with an empty caller id.
//
// Handles are 32-bit numbers, unique within the process and never reused; 0 is none. Results are
// 0 for success or a negative LINEERR_ code.
#pragma once

#include "ce/kernel/win_types.h"

#include <cstddef>

using HLINEAPP = DWORD;
using HLINE = DWORD;
using HCALL = DWORD;

// device: the line or call the message is about; instance: the value given to lineOpen.
using LINECALLBACK = void (*)(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                              DWORD_PTR param2, DWORD_PTR param3);

// Results.
inline constexpr LONG LINEERR_BADDEVICEID = static_cast<LONG>(0x80000002);
inline constexpr LONG LINEERR_INCOMPATIBLEAPIVERSION = static_cast<LONG>(0x8000000C);
inline constexpr LONG LINEERR_INCOMPATIBLEEXTVERSION = static_cast<LONG>(0x8000000D);
inline constexpr LONG LINEERR_INVALAPPHANDLE = static_cast<LONG>(0x80000014);
inline constexpr LONG LINEERR_INVALAPPNAME = static_cast<LONG>(0x80000015);
inline constexpr LONG LINEERR_INVALCALLHANDLE = static_cast<LONG>(0x80000018);
inline constexpr LONG LINEERR_INVALCALLSTATE = static_cast<LONG>(0x8000001C);
inline constexpr LONG LINEERR_INVALLINEHANDLE = static_cast<LONG>(0x8000002B);
inline constexpr LONG LINEERR_INVALMEDIAMODE = static_cast<LONG>(0x8000002F);
inline constexpr LONG LINEERR_INVALPARAM = static_cast<LONG>(0x80000032);
inline constexpr LONG LINEERR_INVALPOINTER = static_cast<LONG>(0x80000035);
inline constexpr LONG LINEERR_INVALPRIVSELECT = static_cast<LONG>(0x80000036);
inline constexpr LONG LINEERR_NOMEM = static_cast<LONG>(0x80000044);
inline constexpr LONG LINEERR_OPERATIONFAILED = static_cast<LONG>(0x80000048);
inline constexpr LONG LINEERR_STRUCTURETOOSMALL = static_cast<LONG>(0x8000004D);

// Callback messages.
inline constexpr DWORD LINE_CALLINFO = 1;     // device: the call; param1: LINECALLINFOSTATE_ bits
inline constexpr DWORD LINE_CALLSTATE = 2;    // device: the call; param1: the state; param2: its
                                              // mode; param3: the privilege gained, or 0
inline constexpr DWORD LINE_LINEDEVSTATE = 8; // device: the line; param1: LINEDEVSTATE_ bits;
                                              // param3 (ringing): the ring count
inline constexpr DWORD LINE_APPNEWCALL = 23;  // device: the line; param1: address id; param2:
                                              // the new call; param3: the privilege

// lineInitializeEx options.
inline constexpr DWORD LINEINITIALIZEEXOPTION_USEHIDDENWINDOW = 1;
inline constexpr DWORD LINEINITIALIZEEXOPTION_USEEVENT = 2;
inline constexpr DWORD LINEINITIALIZEEXOPTION_USECOMPLETIONPORT = 3;

// Media modes.
inline constexpr DWORD LINEMEDIAMODE_UNKNOWN = 0x00000002;
inline constexpr DWORD LINEMEDIAMODE_INTERACTIVEVOICE = 0x00000004;
inline constexpr DWORD LINEMEDIAMODE_AUTOMATEDVOICE = 0x00000008;
inline constexpr DWORD LINEMEDIAMODE_DATAMODEM = 0x00000010;
inline constexpr DWORD LINEMEDIAMODE_G3FAX = 0x00000020;

// Call privileges.
inline constexpr DWORD LINECALLPRIVILEGE_NONE = 0x00000001;
inline constexpr DWORD LINECALLPRIVILEGE_MONITOR = 0x00000002;
inline constexpr DWORD LINECALLPRIVILEGE_OWNER = 0x00000004;

// Call states.
inline constexpr DWORD LINECALLSTATE_IDLE = 0x00000001;
inline constexpr DWORD LINECALLSTATE_OFFERING = 0x00000002;
inline constexpr DWORD LINECALLSTATE_ACCEPTED = 0x00000004;
inline constexpr DWORD LINECALLSTATE_DIALTONE = 0x00000008;
inline constexpr DWORD LINECALLSTATE_DIALING = 0x00000010;
inline constexpr DWORD LINECALLSTATE_RINGBACK = 0x00000020;
inline constexpr DWORD LINECALLSTATE_BUSY = 0x00000040;
inline constexpr DWORD LINECALLSTATE_SPECIALINFO = 0x00000080;
inline constexpr DWORD LINECALLSTATE_CONNECTED = 0x00000100;
inline constexpr DWORD LINECALLSTATE_PROCEEDING = 0x00000200;
inline constexpr DWORD LINECALLSTATE_ONHOLD = 0x00000400;
inline constexpr DWORD LINECALLSTATE_DISCONNECTED = 0x00004000;
inline constexpr DWORD LINECALLSTATE_UNKNOWN = 0x00008000;

// Modes given with some states.
inline constexpr DWORD LINEBUSYMODE_STATION = 0x00000001;
inline constexpr DWORD LINEDISCONNECTMODE_NORMAL = 0x00000001;
inline constexpr DWORD LINERINGMODE_DEFAULT = 0x00000001;

// LINE_CALLINFO: what changed.
inline constexpr DWORD LINECALLINFOSTATE_CALLERID = 0x00008000;
// LINE_LINEDEVSTATE: what changed.
inline constexpr DWORD LINEDEVSTATE_RINGING = 0x00000002;

// LINECALLINFO::dwCallerIDFlags.
inline constexpr DWORD LINECALLPARTYID_BLOCKED = 0x00000001;
inline constexpr DWORD LINECALLPARTYID_ADDRESS = 0x00000008;
inline constexpr DWORD LINECALLPARTYID_UNKNOWN = 0x00000020;

// LINECALLINFO::dwOrigin.
inline constexpr DWORD LINECALLORIGIN_OUTBOUND = 0x00000001;
inline constexpr DWORD LINECALLORIGIN_INBOUND = 0x00000080;

inline constexpr DWORD LINESTRINGFORMAT_UNICODE = 0x00000002;

struct LINEINITIALIZEEXPARAMS {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwOptions;
    union {
        HANDLE hEvent;
        HANDLE hCompletionPort;
    } Handles;
    DWORD dwCompletionKey;
};

// What lineNegotiateAPIVersion says of the provider's extensions: none here (all zero).
struct LINEEXTENSIONID {
    DWORD dwExtensionID0;
    DWORD dwExtensionID1;
    DWORD dwExtensionID2;
    DWORD dwExtensionID3;
};

// The variable-size records below begin with their sizes: dwTotalSize (the caller's buffer),
// dwNeededSize (what the whole record takes) and dwUsedSize (what was filled). Texts lie behind the
// fixed part, found by their offset and size (bytes, UTF-16 with a terminating zero).
struct LINEDEVCAPS {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwProviderInfoSize;
    DWORD dwProviderInfoOffset;
    DWORD dwSwitchInfoSize;
    DWORD dwSwitchInfoOffset;
    DWORD dwPermanentLineID;
    DWORD dwLineNameSize;
    DWORD dwLineNameOffset;
    DWORD dwStringFormat;
    DWORD dwAddressModes;
    DWORD dwNumAddresses;
    DWORD dwBearerModes;
    DWORD dwMaxRate;
    DWORD dwMediaModes;
};

struct LINECALLINFO {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    HLINE hLine;
    DWORD dwLineDeviceID;
    DWORD dwAddressID;
    DWORD dwBearerMode;
    DWORD dwRate;
    DWORD dwMediaMode;
    DWORD dwAppSpecific;
    DWORD dwCallID;
    DWORD dwRelatedCallID;
    DWORD dwCallParamFlags;
    DWORD dwCallStates;
    DWORD dwOrigin;
    DWORD dwReason;
    DWORD dwCallerIDFlags;
    DWORD dwCallerIDSize;
    DWORD dwCallerIDOffset;
    DWORD dwCallerIDNameSize;
    DWORD dwCallerIDNameOffset;
};

// Initialises telephony for the calling thread: a hidden window of this thread delivers the events
// to `callback` (only LINEINITIALIZEEXOPTION_USEHIDDENWINDOW is offered). `api_version` holds the
// highest version the program speaks on entry and the version of this telephony on return.
// `params->dwTotalSize` must cover its first four fields.
LONG lineInitializeEx(HLINEAPP* line_app, HINSTANCE instance, LINECALLBACK callback,
                      LPCWSTR friendly_app_name, DWORD* num_devices, DWORD* api_version,
                      LINEINITIALIZEEXPARAMS* params);
// Closes the application's open lines (their calls go with them) and its hidden window. Events
// not yet delivered are dropped.
LONG lineShutdown(HLINEAPP line_app);

LONG lineNegotiateAPIVersion(HLINEAPP line_app, DWORD device_id, DWORD low_version,
                             DWORD high_version, DWORD* api_version, LINEEXTENSIONID* extension_id);

// LINEERR_STRUCTURETOOSMALL when dwTotalSize does not cover the fixed part. A buffer that holds
// the fixed part but not the texts gets the fixed part, with dwNeededSize telling what all takes.
LONG lineGetDevCaps(HLINEAPP line_app, DWORD device_id, DWORD api_version, DWORD ext_version,
                    LINEDEVCAPS* caps);

// Opens a line device for the application. `instance` comes back with every event of the line.
// Privileges: LINECALLPRIVILEGE_NONE (no calls), _MONITOR or _OWNER (incoming calls of the line's
// media modes are offered). Call parameters are not supported (must be null).
LONG lineOpen(HLINEAPP line_app, DWORD device_id, HLINE* line, DWORD api_version, DWORD ext_version,
              DWORD_PTR instance, DWORD privileges, DWORD media_modes, const void* call_params);
// Closes the line; its calls are deallocated and events still queued for it are dropped.
LONG lineClose(HLINE line);

// As lineGetDevCaps for a call: the caller id (number) is a text of the record.
LONG lineGetCallInfo(HCALL call, LINECALLINFO* call_info);
// Frees a call handle. A call in progress (not idle or disconnected) cannot be freed by its only
// owner: LINEERR_INVALCALLSTATE.
LONG lineDeallocateCall(HCALL call);

namespace ce {

// The versions this telephony speaks.
inline constexpr DWORD line_lowest_api_version = 0x00010004;
inline constexpr DWORD line_highest_api_version = 0x00020002;

// The class of the hidden windows that deliver line events: `ce-device` looks for it.
inline constexpr const char16_t* line_events_window_class = u"LineEventWindow";

// Open handles of this process, for tests that look for leaks.
struct LineHandleCounts {
    std::size_t apps = 0;
    std::size_t lines = 0;
    std::size_t calls = 0;
};
LineHandleCounts line_handle_counts();

} // namespace ce
