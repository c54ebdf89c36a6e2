// The device's sound settings ("aygshell.dll"): whether events ring, vibrate or stay silent.
// Programs bind SndGetSound and SndSetSound by name from the built-in library "aygshell.dll",
// which the device setting CE_SOUND=absent takes away (LoadLibraryW then fails), as on a device
// without them. The setting for all events lives in the registry under
// HKEY_CURRENT_USER\ControlPanel\Sounds\All: DWORD "SoundType" (the sound type, 0 when missing)
// and, for a sound file, the string "Sound" (its path).
#pragma once

#include "ce/kernel/win_types.h"

enum SND_SOUNDTYPE : DWORD {
    SND_SOUNDTYPE_ON = 0,
    SND_SOUNDTYPE_FILE = 1,
    SND_SOUNDTYPE_VIBRATE = 2,
    SND_SOUNDTYPE_NONE = 3,
};

// Only the setting of all events together is kept.
enum SND_EVENT : DWORD {
    SND_EVENT_ALL = 0,
};

struct SNDFILEINFO {
    WCHAR szPathName[MAX_PATH];
    WCHAR szDisplayName[MAX_PATH];
    SND_SOUNDTYPE sstType;
};

// Fills the record: the sound type, and for a sound file its path and its file name without
// folder as the display name (both empty otherwise). A stored type outside 0..3 reads as on.
// E_INVALIDARG for a null record or another event than SND_EVENT_ALL; E_FAIL when the registry
// cannot be read.
HRESULT SndGetSound(SND_EVENT event, SNDFILEINFO* info);

// Stores the record's sound type (and for a sound file its path). There is no user interface to
// suppress. E_INVALIDARG for a null record, another event or a type outside 0..3; E_FAIL when the
// registry cannot be written.
HRESULT SndSetSound(SND_EVENT event, const SNDFILEINFO* info, BOOL suppress_ui);

namespace ce {

// False while CE_SOUND says "absent".
bool sound_library_present();

} // namespace ce
