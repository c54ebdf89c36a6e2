/*
 * Stores the ring setting with SndSetSound, reads it back with SndGetSound, and checks what
 * absent, odd or refused values lead to. The round trip reaches both functions by name through
 * aygshell.dll, while the test of wrong values calls them directly. CE_SOUND decides whether that
 * library can be loaded at all.
 */
#include "ce/shell/sound.h"

#include "ce/kernel/builtin_library.h"
#include "ce/kernel/resource_module.h"
#include "platform/registry.h"

#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using GetSound = HRESULT (*)(SND_EVENT, SNDFILEINFO*);
using SetSound = HRESULT (*)(SND_EVENT, const SNDFILEINFO*, BOOL);

// Written to directly by the tests, to plant values that do not come from SndSetSound.
constexpr const char* sounds = "HKEY_CURRENT_USER\\ControlPanel\\Sounds\\All";

// Both pointers stay null when the library cannot be loaded, and the last test relies on that.
struct Bound {
    GetSound get = nullptr;
    SetSound set = nullptr;
};

// Binds the two entry points by name, as programs do.
Bound bind() {
    Bound bound;
    HMODULE library = LoadLibraryW(u"aygshell.dll");
    if (library != nullptr) {
        bound.get = reinterpret_cast<GetSound>(GetProcAddressW(library, u"SndGetSound"));
        bound.set = reinterpret_cast<SetSound>(GetProcAddressW(library, u"SndSetSound"));
    }
    return bound;
}

TEST(Sound, EverySoundTypeIsStoredAndReadBack) {
    test::ScratchDevice device;
    test::ScopedEnv present("CE_SOUND", std::nullopt);
    const Bound sound = bind();
    ASSERT_NE(sound.get, nullptr);
    ASSERT_NE(sound.set, nullptr);

    SNDFILEINFO read{};
    ASSERT_EQ(sound.get(SND_EVENT_ALL, &read), S_OK);
    EXPECT_EQ(read.sstType, SND_SOUNDTYPE_ON) << "a device without the setting rings";

    for (SND_SOUNDTYPE type : {SND_SOUNDTYPE_VIBRATE, SND_SOUNDTYPE_NONE, SND_SOUNDTYPE_ON}) {
        SNDFILEINFO written{};
        written.sstType = type;
        ASSERT_EQ(sound.set(SND_EVENT_ALL, &written, TRUE), S_OK);
        // Cleared in each round, so a type left from the round before cannot pass for the one just
        // stored.
        read = SNDFILEINFO{};
        ASSERT_EQ(sound.get(SND_EVENT_ALL, &read), S_OK);
        EXPECT_EQ(read.sstType, type);
        EXPECT_EQ(read.szPathName[0], 0);
    }

    SNDFILEINFO file{};
    file.sstType = SND_SOUNDTYPE_FILE;
    // copy() writes no ending zero; the zeroed record supplies it, and MAX_PATH - 1 leaves room
    // for it.
    std::u16string(u"\\Windows\\Alarm1.wav").copy(file.szPathName, MAX_PATH - 1);
    ASSERT_EQ(sound.set(SND_EVENT_ALL, &file, TRUE), S_OK);
    read = SNDFILEINFO{};
    ASSERT_EQ(sound.get(SND_EVENT_ALL, &read), S_OK);
    EXPECT_EQ(read.sstType, SND_SOUNDTYPE_FILE);
    EXPECT_EQ(std::u16string(read.szPathName), u"\\Windows\\Alarm1.wav");
    // No display name was stored: it is the last part of the path.
    EXPECT_EQ(std::u16string(read.szDisplayName), u"Alarm1.wav");
}

TEST(Sound, WrongRequestsAndStoredValuesAreRefusedOrReadAsOn) {
    test::ScratchDevice device;
    SNDFILEINFO info{};
    EXPECT_EQ(SndGetSound(SND_EVENT_ALL, nullptr), E_INVALIDARG);
    EXPECT_EQ(SndGetSound(static_cast<SND_EVENT>(1), &info), E_INVALIDARG);
    info.sstType = static_cast<SND_SOUNDTYPE>(4);
    EXPECT_EQ(SndSetSound(SND_EVENT_ALL, &info, TRUE), E_INVALIDARG);

    // A number that is no sound type, and below it a string where a number belongs, both read as
    // ON and not as an error.
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 9));
    ASSERT_EQ(SndGetSound(SND_EVENT_ALL, &info), S_OK);
    EXPECT_EQ(info.sstType, SND_SOUNDTYPE_ON);
    ASSERT_TRUE(reg_set_string(sounds, u"SoundType", u"2"));
    ASSERT_EQ(SndGetSound(SND_EVENT_ALL, &info), S_OK);
    EXPECT_EQ(info.sstType, SND_SOUNDTYPE_ON);
}

TEST(Sound, TheSettingTakesTheLibraryAway) {
    test::ScratchDevice device;
    test::ScopedEnv absent("CE_SOUND", "absent");
    EXPECT_EQ(LoadLibraryW(u"aygshell.dll"), nullptr);
    // The full path in capitals and without the extension must not get round the setting.
    EXPECT_EQ(LoadLibraryW(u"\\Windows\\AYGSHELL"), nullptr);
    const Bound sound = bind();
    EXPECT_EQ(sound.get, nullptr);
    EXPECT_EQ(sound.set, nullptr);
}

} // namespace
