#include "ce/shell/sound.h"

#include "ce/kernel/last_error.h"
#include "ce/registry/registry.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char16_t* sounds_key = u"ControlPanel\\Sounds\\All";

void copy_text(std::u16string_view text, WCHAR (&out)[MAX_PATH]) {
    const auto count = std::min<std::size_t>(text.size(), MAX_PATH - 1);
    std::copy_n(text.begin(), count, out);
    out[count] = 0;
}

std::u16string read_string(HKEY key, const char16_t* name) {
    WCHAR buffer[MAX_PATH] = {};
    DWORD type = 0;
    DWORD size = sizeof(buffer) - sizeof(WCHAR);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    return std::u16string(buffer, std::char_traits<char16_t>::length(buffer));
}

} // namespace

HRESULT SndGetSound(SND_EVENT event, SNDFILEINFO* info) {
    if (info == nullptr || event != SND_EVENT_ALL) {
        return E_INVALIDARG;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, sounds_key, 0, nullptr, 0, KEY_READ, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return E_FAIL;
    }
    DWORD stored = SND_SOUNDTYPE_ON;
    DWORD type = 0;
    DWORD size = sizeof(stored);
    if (RegQueryValueExW(key, u"SoundType", nullptr, &type, reinterpret_cast<LPBYTE>(&stored),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || stored > SND_SOUNDTYPE_NONE) {
        stored = SND_SOUNDTYPE_ON;
    }
    *info = SNDFILEINFO{};
    info->sstType = static_cast<SND_SOUNDTYPE>(stored);
    if (stored == SND_SOUNDTYPE_FILE) {
        const std::u16string path = read_string(key, u"Sound");
        copy_text(path, info->szPathName);
        copy_text(std::u16string_view(path).substr(path.find_last_of(u"\\/") + 1),
                  info->szDisplayName);
    }
    RegCloseKey(key);
    return S_OK;
}

HRESULT SndSetSound(SND_EVENT event, const SNDFILEINFO* info, BOOL) {
    if (info == nullptr || event != SND_EVENT_ALL || info->sstType > SND_SOUNDTYPE_NONE) {
        return E_INVALIDARG;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, sounds_key, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return E_FAIL;
    }
    const DWORD stored = info->sstType;
    LONG result = RegSetValueExW(key, u"SoundType", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&stored), sizeof(stored));
    if (result == ERROR_SUCCESS && stored == SND_SOUNDTYPE_FILE) {
        const std::size_t length =
            std::find(info->szPathName, info->szPathName + MAX_PATH - 1, 0) - info->szPathName;
        result = RegSetValueExW(key, u"Sound", 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(info->szPathName),
                                static_cast<DWORD>((length + 1) * sizeof(WCHAR)));
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? S_OK : E_FAIL;
}

namespace ce {

bool sound_library_present() {
    const char* value = std::getenv("CE_SOUND");
    return value == nullptr || std::string_view(value) != "absent";
}

} // namespace ce
