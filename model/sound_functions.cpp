#include "model/sound_functions.h"

#include "ce/kernel/builtin_library.h"
#include "model/library_holder.h"
#include "model/system_model.h"

namespace {

// The library and what was found in it, for the whole process.
class SoundLibrary {
public:
    SoundLibrary()
        : library_(SystemModel::load_library(u"aygshell.dll")) {
        if (library_.get()) {
            set_sound_ = reinterpret_cast<SndSetSoundFunction>(
                GetProcAddressW(library_.get(), u"SndSetSound"));
            get_sound_ = reinterpret_cast<SndGetSoundFunction>(
                GetProcAddressW(library_.get(), u"SndGetSound"));
        }
    }

    SndGetSoundFunction get_sound() const { return get_sound_; }
    SndSetSoundFunction set_sound() const { return set_sound_; }

private:
    LibraryHolder library_;
    SndSetSoundFunction set_sound_ = nullptr;
    SndGetSoundFunction get_sound_ = nullptr;
};

// Bound among the program's static initialisers, as the device binds them at start.
const SoundLibrary sound_library;

} // namespace

SndGetSoundFunction snd_get_sound() {
    return sound_library.get_sound();
}

SndSetSoundFunction snd_set_sound() {
    return sound_library.set_sound();
}
