// The sound entry points of the shell library "aygshell.dll", bound by name once while the
// program starts and kept for its life; each stays null when the library or its export is missing.
// The library's handle is freed when the program ends.
#pragma once

#include "ce/shell/sound.h"

using SndGetSoundFunction = HRESULT (*)(SND_EVENT event, SNDFILEINFO* info);
using SndSetSoundFunction = HRESULT (*)(SND_EVENT event, const SNDFILEINFO* info, BOOL suppress_ui);

// Null when the device has no such function.
SndGetSoundFunction snd_get_sound();
SndSetSoundFunction snd_set_sound();
