// Control-panel items of the model: the applets of the "*.cpl" libraries in the Windows folder,
// each kept in the settings map under its key ("cplmain.cpl,3") with its icon in the icon cache.
// Libraries, records and icons stay for the life of the model.
#include "model/system_model.h"

#include "ce/kernel/builtin_library.h"
#include "ce/shell/control_panel.h"
#include "platform/directory_walk.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/wide_text.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace {

template <std::size_t N>
std::u16string bounded_text(const WCHAR (&text)[N]) {
    return std::u16string(text, std::find(text, text + N, u'\0'));
}

std::u16string decimal(long long value) {
    return widened(std::to_string(value));
}

std::u16string key_of(const std::u16string& base, long long index) {
    return base + u"," + decimal(index);
}

// Keys come from stored pages, so a key loads a library only by a bare "*.cpl" name (also once
// its macro is expanded), which the platform takes from the Windows folder: a folder, or a
// library of another kind, loads nothing.
bool is_bare_applet_library_name(const std::u16string& file_part) {
    const std::u16string expanded = expand_path(file_part);
    if (expanded.find_first_of(u"\\/") != std::u16string::npos) {
        return false;
    }
    const std::u16string lowered = to_lower(expanded);
    return lowered.size() > 4 && lowered.ends_with(u".cpl");
}

struct AppletAnswer {
    HICON icon = nullptr;
    std::u16string name;
    std::u16string description;
};

AppletAnswer inquire(APPLET_PROC applet, long long index) {
    NEWCPLINFOW info{};
    info.dwSize = sizeof(info);
    applet(nullptr, CPL_NEWINQUIRE, static_cast<LPARAM>(index), reinterpret_cast<LPARAM>(&info));
    return {info.hIcon, bounded_text(info.szName), bounded_text(info.szInfo)};
}

void log_answer(const AppletAnswer& answer) {
    get_log() << "Name {" << answer.name << "} "
              << "Info {" << answer.description << "} ";
}

APPLET_PROC applet_entry(const LibraryHolder& library) {
    if (!library.get()) {
        return nullptr;
    }
    return reinterpret_cast<APPLET_PROC>(GetProcAddressW(library.get(), u"CPlApplet"));
}

AppletInfo setting_record(const std::u16string& key, const std::u16string& name) {
    AppletInfo record;
    record.type = u"setting";
    record.cpl_key = key;
    record.name = name;
    return record;
}

} // namespace

void SystemModel::load_settings() {
    FileCollector found;
    walk_directory(found, expand_path(u"%windows%"), u"*.cpl", u"donotsearchfolders", false);
    for (const auto& library_path : found.files) {
        load_cpl(library_path);
    }
    AppletInfo profile;
    profile.type = u"profile";
    profile.name = u"Profile";
    settings_[u"AppletProfile"] = profile;
}

void SystemModel::load_cpl(const std::u16string& library_path) {
    get_log() << "library_path: " << library_path << "\n";
    const std::u16string base = to_lower(get_file_name(library_path));
    get_log() << "cpl: " << base << "\n";
    auto& library = libraries_[library_path];
    if (!library) {
        library = std::make_unique<LibraryHolder>(load_library(library_path));
    }
    const APPLET_PROC applet = applet_entry(*library);
    if (!applet) {
        get_log() << "applet_fun is null\n";
        return;
    }
    if (applet(nullptr, CPL_INIT, 0, 0) == 0) {
        get_log() << "Initialization of library " << library_path << "failed\n";
        return;
    }
    const LONG count = applet(nullptr, CPL_GETCOUNT, 0, 0);
    get_log() << "library_path: " << library_path << " Cpl: " << base << "\n";
    for (LONG i = 0; i < count; ++i) {
        const std::u16string key = key_of(base, i);
        if (settings_.contains(key)) {
            continue;
        }
        const AppletAnswer answer = inquire(applet, i);
        log_answer(answer);
        get_log() << " i=" << static_cast<int>(i) << " Icon="
                  << decimal(static_cast<long long>(reinterpret_cast<std::uintptr_t>(answer.icon)))
                  << "\n";
        // An applet without an icon is asked again at the next scan.
        if (answer.icon) {
            icon_cache_.add(answer.icon, key);
            settings_[key] = setting_record(key, answer.name);
        }
    }
}

AppletInfo SystemModel::setting(AppletInfo& out, const std::u16string& key, HICON& icon) {
    if (const auto known = settings_.find(key); known != settings_.end()) {
        icon = icon_cache_.get(key);
        if (icon) {
            out = known->second;
            return out;
        }
    }
    out = AppletInfo{};
    const auto comma = key.find(u',');
    if (comma == std::u16string::npos) {
        return out;
    }
    const std::u16string file_part = key.substr(0, comma);
    int index = 0;
    if (!parse_int(std::u16string_view(key).substr(comma + 1), index) ||
        !is_bare_applet_library_name(file_part)) {
        return out;
    }
    get_log() << "library_path: " << key << "\n";
    const std::u16string base = to_lower(get_file_name(file_part));
    get_log() << "cpl: " << base << "\n";
    auto& library = libraries_[file_part];
    if (!library) {
        library = std::make_unique<LibraryHolder>(load_library(file_part));
    }
    const APPLET_PROC applet = applet_entry(*library);
    if (!applet) {
        get_log() << "applet_fun is null\n";
        return out;
    }
    if (applet(nullptr, CPL_INIT, 0, 0) == 0) {
        get_log() << "Initialization of library " << file_part << "failed\n";
        return out;
    }
    const LONG count = applet(nullptr, CPL_GETCOUNT, 0, 0);
    get_log() << "library_path: " << file_part << " Cpl: " << base << "\n";
    // The index comes from a stored key: a library is never asked for an applet it lacks.
    if (index < 0 || index >= count) {
        return out;
    }
    const AppletAnswer answer = inquire(applet, index);
    log_answer(answer);
    if (!answer.icon) {
        return out;
    }
    const std::u16string normalised = key_of(base, index);
    icon = icon_cache_.add(answer.icon, normalised);
    out = setting_record(normalised, answer.name);
    settings_[normalised] = out;
    return out;
}

namespace {

constexpr std::u16string_view power_candidates[] = {u"cplmain.cpl,3", u"powerg.cpl,0",
                                                    u"powerapplet.cpl,0", u"htccpl.cpl,7"};
constexpr std::u16string_view memory_candidates[] = {u"cplmain.cpl,4"};
constexpr std::u16string_view clock_candidates[] = {u"cplmain.cpl,16"};

// First a candidate already known, then the first that can be loaded.
bool find_applet(SystemModel& model, std::span<const std::u16string_view> candidates,
                 std::u16string& key) {
    for (const auto candidate : candidates) {
        if (model.settings().contains(std::u16string(candidate))) {
            key = candidate;
            return true;
        }
    }
    for (const auto candidate : candidates) {
        AppletInfo record;
        HICON icon = nullptr;
        if (!model.setting(record, std::u16string(candidate), icon).cpl_key.empty()) {
            key = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

bool SystemModel::power_applet(std::u16string& key) {
    return find_applet(*this, power_candidates, key);
}

bool SystemModel::memory_applet(std::u16string& key) {
    return find_applet(*this, memory_candidates, key);
}

bool SystemModel::clock_applet(std::u16string& key) {
    return find_applet(*this, clock_candidates, key);
}
