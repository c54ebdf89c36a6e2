#include "skin_ui/skin/skin_choice.h"

#include "ce/locale/utf8.h"
#include "platform/directory_walk.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/string_ops.h"
#include "platform/system_language.h"
#include "platform/wide_text.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/skin/properties.h"
#include "skin_ui/skin/skin_file_collector.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

const std::u16string app_path = u"%app_path%";
const std::u16string skin_folder = u"/skins/bin";
// A folder pattern that matches no folder: the walks list the files of one folder only.
const std::u16string no_folders = u"do_not_search";

std::string registry_key(std::u16string_view key) {
    return "HKEY_CURRENT_USER\\Software\\TALO\\" + ce::to_utf8(std::u16string(key));
}

// The registry value, empty when absent.
std::u16string read_choice(std::u16string_view key, std::u16string_view value) {
    std::u16string name;
    reg_get_string(registry_key(key), value, name);
    return name;
}

// A name that, joined to its folder, names a file of that folder: no folder part, no drive, and
// no leading '%' that a path macro could be taken from.
bool is_plain_name(std::u16string_view name) {
    return name.find_first_of(u"\\/:") == std::u16string_view::npos && !(name.starts_with(u'%'));
}

bool load_skin_file(Properties& properties, const std::u16string& path) {
    return properties.load_skin(path, read_screen_info());
}

std::vector<std::u16string> list_skins(const std::u16string& folder) {
    SkinFileCollector skins;
    walk_directory(skins, folder, u"*.skin", no_folders, false);
    return skins.paths;
}

std::vector<std::u16string> list_languages() {
    FileCollector languages;
    walk_directory(languages, app_path, u"*.lng", no_folders, false);
    return languages.files;
}

// What the skin menu and the language menu differ in.
struct ChoiceKind {
    std::u16string_view command;   // "Skin"
    std::u16string_view value;     // the registry value
    std::u16string folder;         // of the files
    std::u16string_view extension; // ".skin"
    bool names_as_text;            // entries show the base names
    std::vector<std::u16string> (*list)();
    const std::u16string& (*loaded)(const Properties&);
    bool (*load)(Properties&, const std::u16string&);
};

const ChoiceKind skin_kind{
    u"Skin",
    u"Skin",
    app_path + skin_folder,
    u".skin",
    false,
    [] { return list_skins(app_path + skin_folder); },
    [](const Properties& properties) -> const std::u16string& { return properties.skin_path(); },
    load_skin_file};

const ChoiceKind language_kind{
    u"Language",
    u"Language",
    app_path,
    u".lng",
    true,
    list_languages,
    [](const Properties& properties) -> const std::u16string& { return properties.path(); },
    [](Properties& properties, const std::u16string& path) { return properties.load(path); }};

bool open_menu(const ChoiceKind& kind, Properties& properties, std::u16string_view key,
               std::u16string_view command, std::vector<MenuEntry>& entries,
               const std::u16string& cancel_style) {
    if (command == kind.command) {
        std::vector<std::u16string> paths = kind.list();
        std::sort(paths.begin(), paths.end());
        const std::u16string current = to_upper(get_base_name(kind.loaded(properties)));
        for (const std::u16string& path : paths) {
            const std::u16string name = get_base_name(path);
            MenuEntry entry(std::u16string(kind.command) + u"#" + name,
                            kind.names_as_text ? name : std::u16string());
            entry.checked = to_upper(name) == current;
            entries.push_back(std::move(entry));
        }
        MenuEntry cancel(u"Cancel", u"");
        cancel.style = cancel_style;
        entries.push_back(std::move(cancel));
    }
    std::u16string name;
    if (!strip_prefix(command, std::u16string(kind.command) + u"#", name) || !is_plain_name(name)) {
        return false;
    }
    const std::u16string path = kind.folder + u"/" + name + std::u16string(kind.extension);
    if (path == kind.loaded(properties) || !kind.load(properties, path)) {
        return false;
    }
    reg_set_string(registry_key(key), kind.value, name);
    return true;
}

} // namespace

bool load_startup_skin(Properties& properties, std::u16string_view key,
                       const std::u16string& base) {
    const std::u16string name = read_choice(key, u"Skin");
    const std::u16string folder = (base.empty() ? app_path : base) + skin_folder;
    if (is_plain_name(name) && load_skin_file(properties, folder + u"/" + name + u".skin")) {
        return true;
    }
    if (load_skin_file(properties, folder + u"/default.skin")) {
        return true;
    }
    for (const std::u16string& path : list_skins(folder)) {
        if (load_skin_file(properties, path)) {
            return true;
        }
    }
    return false;
}

bool load_startup_language(Properties& properties, std::u16string_view key) {
    const std::u16string chosen = read_choice(key, u"Language");
    if (is_plain_name(chosen) && properties.load(app_path + u"/" + chosen + u".lng")) {
        return true;
    }
    std::u16string system;
    get_system_language(system);
    if (properties.load(app_path + u"/" + system + u".lng")) {
        return true;
    }
    if (properties.load(app_path + u"/english.lng")) {
        return true;
    }
    const std::vector<std::u16string> files = list_languages();
    return std::any_of(files.begin(), files.end(),
                       [&](const std::u16string& path) { return properties.load(path); });
}

SkinChoice current_skin_choice(const Properties& properties, std::u16string_view key) {
    return SkinChoice{properties.skin_path(), read_choice(key, skin_kind.value)};
}

bool return_to_skin(Properties& properties, std::u16string_view key, const SkinChoice& choice) {
    if (!load_skin_file(properties, choice.path)) {
        return false;
    }
    reg_set_string(registry_key(key), skin_kind.value, choice.name);
    return true;
}

bool has_several_skins() {
    return list_skins(app_path + skin_folder).size() > 1;
}

bool has_several_languages() {
    return list_languages().size() > 1;
}

bool open_skin_menu(Properties& properties, std::u16string_view key, std::u16string_view command,
                    std::vector<MenuEntry>& entries, const std::u16string& cancel_style) {
    return open_menu(skin_kind, properties, key, command, entries, cancel_style);
}

bool open_language_menu(Properties& properties, std::u16string_view key,
                        std::u16string_view command, std::vector<MenuEntry>& entries,
                        const std::u16string& cancel_style) {
    return open_menu(language_kind, properties, key, command, entries, cancel_style);
}
