// The connection manager ("cellcore.dll", a built-in library): programs ask it for a connection to
// a destination network and poll its status. This device has no radios; the device setting
// CE_CONNECTION, read at every call, says what the manager reports:
//   "connected" (the default)  every connection is up at once;
//   "connecting:MS"            a connection waits MS milliseconds, then is up;
//   "connecting"               a connection waits for ever;
//   "disconnected"             every connection reports itself disconnected;
//   "absent"                   the library cannot be loaded.
#pragma once

#include "ce/com/guid.h"
#include "ce/kernel/win_types.h"

struct HWND__;
using HWND = HWND__*;

struct CONNMGR_CONNECTIONINFO {
    DWORD cbSize;
    DWORD dwParams;
    DWORD dwFlags;
    DWORD dwPriority;
    BOOL bExclusive;
    BOOL bDisabled;
    GUID guidDestNet;
    HWND hWnd;
    UINT uMsg;
    LPARAM lParam;
    ULONG ulMaxCost;
    ULONG ulMinRcvBw;
    ULONG ulMaxConnLatency;
};

inline constexpr DWORD CONNMGR_PARAM_GUIDDESTNET = 0x1;
inline constexpr DWORD CONNMGR_FLAG_PROXY_HTTP = 0x1;
inline constexpr DWORD CONNMGR_FLAG_PROXY_WAP = 0x2;
inline constexpr DWORD CONNMGR_FLAG_PROXY_SOCKS4 = 0x4;
inline constexpr DWORD CONNMGR_FLAG_PROXY_SOCKS5 = 0x8;
inline constexpr DWORD CONNMGR_PRIORITY_USERINTERACTIVE = 0x8000;

inline constexpr DWORD CONNMGR_STATUS_UNKNOWN = 0x00;
inline constexpr DWORD CONNMGR_STATUS_CONNECTED = 0x10;
inline constexpr DWORD CONNMGR_STATUS_DISCONNECTED = 0x20;
inline constexpr DWORD CONNMGR_STATUS_WAITINGCONNECTION = 0x40;

// {436EF144-B4FB-4863-A041-8F905A62C572}
inline constexpr GUID IID_DestNetInternet = {
    0x436EF144, 0xB4FB, 0x4863, {0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72}};

// The exports of "cellcore.dll", reached through GetProcAddressW.
HRESULT ConnMgrEstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection);
HRESULT ConnMgrConnectionStatus(HANDLE connection, DWORD* status);
HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG cache);

using ConnMgrEstablishConnectionFunction = HRESULT (*)(CONNMGR_CONNECTIONINFO*, HANDLE*);
using ConnMgrConnectionStatusFunction = HRESULT (*)(HANDLE, DWORD*);
using ConnMgrReleaseConnectionFunction = HRESULT (*)(HANDLE, LONG);

namespace ce {

// False while CE_CONNECTION says "absent".
bool connection_manager_present();

} // namespace ce
