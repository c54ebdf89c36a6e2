// The component runtime's per-thread initialisation. Each thread joins it in one threading model;
// every successful CoInitializeEx is matched by one CoUninitialize.
#pragma once

#include "ce/kernel/win_types.h"

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;
inline constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;

// The thread asked for another threading model than the one it joined with.
inline constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106);

// S_OK for the thread's first initialisation, S_FALSE for each further one in the same model
// (both counted), RPC_E_CHANGED_MODE for another model (not counted), E_INVALIDARG for a
// reserved pointer that is not null.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coinit);
// Undoes one counted initialisation of the calling thread; ignored when there is none left.
void CoUninitialize();

namespace ce {

// True while the calling thread holds an initialisation.
bool com_joined();

} // namespace ce
