/*
 * Picks the font file for a family, weight and slant: a file pinned by the environment first, then
 * the resolver's answer, then a fixed fallback path. The resolver answers from a record kept on
 * disk while its context and inputs still match, and loads fontconfig at the first request the
 * record cannot serve. An answer from fontconfig is added to the record, and the file rewritten,
 * when all it depended on can be followed and has not changed too recently. The resolver's state
 * is guarded by one mutex, which resolve holds throughout; the steps it calls to read, extend and
 * write the record rely on that.
 */
#include "ce/gdi/font_lookup.h"

#include "ce/device/device_root.h"
#include "ce/kernel/fd_io.h"
#include "ce/kernel/owned_fd.h"
#include "ce/locale/utf8.h"

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace ce {
namespace {

constexpr char fallback_family[] = "DejaVu Sans";
constexpr char fallback_path[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* fc_text(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

// Wall-clock time, because it is compared with the change times of files.
std::int64_t realtime_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The file name of the running program.
std::string program_name() {
    char target[4096];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
    if (length <= 0) {
        return {};
    }
    const std::string path(target, static_cast<std::size_t>(length));
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

// What fontconfig's answers depend on beyond its files: its version, the settings it reads from
// the environment (configuration, home and XDG folders, languages, desktop) and the program's name,
// which its rules may test.
std::string fontconfig_context() {
    std::string context = "fontconfig " + std::to_string(FcGetVersion()) + "\n";
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "HOME", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CURRENT_DESKTOP", "FC_LANG",
                             "LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE"}) {
        context += name;
        // Unset and empty stay distinct: LANG unset adds "LANG", empty adds "LANG=0:" and C adds
        // "LANG=1:C". The length keeps a value that holds a newline from passing for further
        // settings.
        if (const char* value = std::getenv(name)) {
            context += '=' + std::to_string(std::strlen(value)) + ':' + value;
        }
        context += '\n';
    }
    context += "program " + program_name() + "\n";
    // This name comes from argv[0] and can differ from the executable's file name, for instance
    // when the program is started through a symbolic link.
    context += std::string("invoked ") + program_invocation_short_name + "\n";
    return context;
}

// Takes over the list and ends it. The strings are copied first, since they belong to the list.
std::vector<std::string> strings_of(FcStrList* list) {
    std::vector<std::string> strings;
    if (list == nullptr) {
        return strings;
    }
    while (FcChar8* text = FcStrListNext(list)) {
        strings.emplace_back(reinterpret_cast<const char*>(text));
    }
    FcStrListDone(list);
    return strings;
}

std::optional<std::string> read_small_file(const std::string& path) {
    OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    // Type and size are asked of the open descriptor, so they describe the very file that is then
    // read, even if the path is replaced meanwhile.
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > max_font_face_record_bytes) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    if (!read_all_at(fd.get(), text.data(), text.size(), 0)) {
        return std::nullopt;
    }
    return text;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    // A file directly under the root gives an empty folder, which still joins correctly: "" + "/"
    // + "a.conf" is "/a.conf".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Calls `visit` with the attributes and the trimmed text of every <name ...>text</name> element of
// the configuration text, comments included (which only adds places to watch). False when
// `visit` does.
template <typename Visit>
bool for_each_element(std::string_view text, std::string_view name, Visit visit) {
    // A plain text search, not an XML parser. The character after the name must be white space or
    // '>', so a search for dir does not stop at an element called directory.
    const std::string open = "<" + std::string(name);
    const std::string close = "</" + std::string(name) + ">";
    for (std::size_t at = text.find(open); at != std::string_view::npos; at = text.find(open, at)) {
        at += open.size();
        if (at >= text.size() || (text[at] != ' ' && text[at] != '>' && text[at] != '\t' &&
                                  text[at] != '\n' && text[at] != '\r')) {
            continue;
        }
        const auto tag_end = text.find('>', at);
        // A self-closing element has no text to visit. The npos test has to come first, as tag_end
        // is used as an index right after it.
        if (tag_end == std::string_view::npos || text[tag_end - 1] == '/') {
            continue;
        }
        const auto end = text.find(close, tag_end);
        // With no closing tag after this point, no later element of this name can be complete
        // either, so the scan is over.
        if (end == std::string_view::npos) {
            return true;
        }
        if (!visit(text.substr(at, tag_end - at),
                   trimmed(text.substr(tag_end + 1, end - tag_end - 1)))) {
            return false;
        }
        // Goes on from the closing tag, so an opening tag inside the element's text is not visited
        // by itself.
        at = end;
    }
    return true;
}

bool has_prefix(std::string_view attributes, std::string_view prefix) {
    const std::string quoted = "prefix=\"" + std::string(prefix) + "\"";
    const std::string single = "prefix='" + std::string(prefix) + "'";
    return attributes.find(quoted) != std::string_view::npos ||
           attributes.find(single) != std::string_view::npos;
}

// Adds every place an <include> of the configuration file may name, whether or not anything is
// there now: a file created there later changes the configuration. More places than fontconfig
// would try are harmless; they only make the record give way sooner. False when the file names
// places from the working folder, which a record cannot follow.
bool add_include_targets(const std::string& file, const std::string& main_folder,
                         std::set<std::string>& paths) {
    const auto text = read_small_file(file);
    if (!text) {
        return true;
    }
    const std::string home = environment("HOME");
    std::string config_home = environment("XDG_CONFIG_HOME");
    if (config_home.empty() && !home.empty()) {
        config_home = home + "/.config";
    }
    std::vector<std::string> folders = {folder_of(file), main_folder};
    const std::string search_text = environment("FONTCONFIG_PATH");
    // Splits the list at ':' and drops empty entries: "/a::/b" gives "/a" and "/b". With no colon
    // left, substr(0, npos) takes the rest as the last entry.
    for (std::string_view rest = search_text; !rest.empty();) {
        const auto colon = rest.find(':');
        if (auto folder = rest.substr(0, colon); !folder.empty()) {
            folders.emplace_back(folder);
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }

    const auto include = [&](std::string_view attributes, std::string_view target_text) {
        const std::string target(target_text);
        if (has_prefix(attributes, "cwd")) {
            return false;
        }
        if (target.empty()) {
            return true;
        }
        if (target[0] == '/') {
            paths.insert(target);
        } else if (target[0] == '~') {
            if (!home.empty()) {
                // The '~' alone is replaced: "~/x.conf" with HOME at "/root" becomes
                // "/root/x.conf".
                paths.insert(home + target.substr(1));
            }
        } else {
            if (!config_home.empty()) {
                paths.insert(config_home + "/" + target);
            }
            // For "conf.d" named in the main file /etc/fonts/fonts.conf, the file's folder and the
            // main folder both give /etc/fonts/conf.d, and the set keeps it once.
            for (const std::string& folder : folders) {
                paths.insert(folder + "/" + target);
            }
        }
        return true;
    };
    // Font and cache folders given relative without a prefix are taken from the working folder.
    const auto folder = [](std::string_view attributes, std::string_view path) {
        // This visitor adds no paths, as the caller asks fontconfig for the resolved folders; it
        // just rejects those tied to the working folder.
        if (has_prefix(attributes, "cwd")) {
            return false;
        }
        const bool prefixed = attributes.find("prefix=") != std::string_view::npos;
        return prefixed || path.empty() || path[0] == '/' || path[0] == '~';
    };
    return for_each_element(*text, "include", include) && for_each_element(*text, "dir", folder) &&
           for_each_element(*text, "cachedir", folder);
}

// The files and folders the configuration was made from, and the folders of its font caches, with
// their identity now.
// Nothing when the configuration depends on the working folder.
std::optional<std::vector<StampedPath>> configuration_inputs(FcConfig* config) {
    // A set gives sorted paths without duplicates, so the list can be compared as a whole with the
    // recorded one, whatever order fontconfig names them in.
    std::set<std::string> paths;
    Dl_info library{};
    // Looking up one of fontconfig's functions yields the path of the object that holds it, so
    // that replacing the library makes the record give way.
    if (::dladdr(reinterpret_cast<void*>(&FcFontMatch), &library) != 0 &&
        library.dli_fname != nullptr) {
        paths.insert(library.dli_fname);
    }
    const std::vector<std::string> files = strings_of(FcConfigGetConfigFiles(config));
    // The first file listed is taken as the main one; its folder is a further place where relative
    // includes are looked for.
    const std::string main_folder = files.empty() ? std::string() : folder_of(files.front());
    for (const std::string& file : files) {
        paths.insert(file);
        if (!add_include_targets(file, main_folder, paths)) {
            return std::nullopt;
        }
    }
    for (const std::string& folder : strings_of(FcConfigGetConfigDirs(config))) {
        paths.insert(folder);
    }
    for (const std::string& folder : strings_of(FcConfigGetFontDirs(config))) {
        paths.insert(folder);
    }
    // A rebuilt font cache (new font data without a change of the font folders) is renamed into
    // one of these.
    for (const std::string& folder : strings_of(FcConfigGetCacheDirs(config))) {
        paths.insert(folder);
    }
    std::vector<StampedPath> inputs;
    for (const std::string& path : paths) {
        inputs.push_back({path, identity_of(path)});
    }
    return inputs;
}

// Whether a path setting (one path, or a list with ':') holds a path relative to the working
// folder.
bool names_working_folder(std::string_view setting) {
    // "/etc/fonts:conf" is true because of its second entry; "~/fonts" is false, and empty entries
    // are passed over.
    for (std::string_view rest = setting; !rest.empty();) {
        const auto colon = rest.find(':');
        const auto path = rest.substr(0, colon);
        if (!path.empty() && path[0] != '/' && path[0] != '~') {
            return true;
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

std::filesystem::path process_record_path() {
    auto folder = runtime_dir();
    if (!folder) {
        // An empty path turns the record off: nothing is read, and resolve keeps nothing.
        return {};
    }
    std::string name = program_name();
    // Makes the name fit for a single file name: "my app" becomes "font-faces.my_app". Two
    // programs may end up with the same file, but the context holds the unaltered name, so neither
    // trusts the other's record. The cast is needed because isalnum is undefined for negative
    // values.
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-'; },
        '_');
    return *folder / ("font-faces." + name);
}

} // namespace

// The process's own fontconfig configuration with the fonts it lists.
class FontConfig {
public:
    // Loading may give null; match then finds nothing and the destructor has nothing to release.
    FontConfig()
        : config_(FcInitLoadConfigAndFonts()) {}
    ~FontConfig() {
        if (config_ != nullptr) {
            FcConfigDestroy(config_);
        }
    }
    FontConfig(const FontConfig&) = delete;
    FontConfig& operator=(const FontConfig&) = delete;

    FcConfig* get() const { return config_; }

    std::optional<FontFile> match(const std::string& family, bool bold, bool italic) {
        if (config_ == nullptr) {
            return std::nullopt;
        }
        Pattern pattern(FcPatternCreate());
        if (!pattern) {
            return std::nullopt;
        }
        // Families rank in the order given: the named one, then the stand-in.
        if (!family.empty()) {
            FcPatternAddString(pattern.get(), FC_FAMILY, fc_text(family.c_str()));
        }
        FcPatternAddString(pattern.get(), FC_FAMILY, fc_text(fallback_family));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        // The configuration's rules are applied first and the defaults fill in what is still
        // unset; FcFontMatch expects both to have been done.
        FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());

        FcResult result = FcResultNoMatch;
        // Gives the nearest font, not an exact one: the file found may be of another family,
        // weight or slant than was asked.
        Pattern found(FcFontMatch(config_, pattern.get(), &result));
        if (!found) {
            return std::nullopt;
        }
        // The string belongs to the found pattern: it is not freed here and is valid only while
        // that pattern lives.
        FcChar8* file = nullptr;
        if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch ||
            file == nullptr) {
            return std::nullopt;
        }
        int index = 0;
        if (FcPatternGetInteger(found.get(), FC_INDEX, 0, &index) != FcResultMatch) {
            index = 0;
        }
        return FontFile{reinterpret_cast<const char*>(file), index, false};
    }

private:
    FcConfig* config_;
};

// Touches no file; the record is read at the first resolve. settle is how long before the load of
// fontconfig a file must last have changed for an answer to be recorded.
FontResolver::FontResolver(std::filesystem::path record, std::chrono::nanoseconds settle)
    : record_path_(std::move(record))
    , settle_(settle) {}

// Defined here because FontConfig, which the resolver owns, is a complete type only in this file.
FontResolver::~FontResolver() = default;

// Tells whether a load was attempted: the object exists even when fontconfig gave no
// configuration.
bool FontResolver::loaded_fontconfig() const {
    std::lock_guard lock(mutex_);
    return config_ != nullptr;
}

std::optional<FontFile> FontResolver::resolve(const std::string& family, bool bold, bool italic) {
    // Held through the load and the writing of the record, so requests from several threads wait
    // for each other and the configuration is loaded once.
    std::lock_guard lock(mutex_);
    if (!record_read_) {
        // Set before the read, so a missing or refused record is not tried again at each request.
        record_read_ = true;
        read_record();
    }
    if (trusted_) {
        for (const CachedFace& face : record_.faces) {
            if (face.family == family && face.bold == bold && face.italic == italic) {
                // The inputs were checked once when the record was read, but the font file is
                // checked at each request. If it has changed, the search ends and fontconfig is
                // asked, which lets keep replace the entry.
                if (identity_of(face.path) == face.file) {
                    return FontFile{face.path, face.index, false};
                }
                break;
            }
        }
    }
    if (!config_) {
        // Taken before the load, so that a file changed while fontconfig is reading counts as
        // changed after this time and keeps the answer out of the record.
        config_loaded_at_ns_ = realtime_ns();
        config_ = std::make_unique<FontConfig>();
    }
    auto found = config_->match(family, bold, italic);
    if (found && !record_path_.empty()) {
        keep(family, bold, italic, *found);
    }
    return found;
}

void FontResolver::read_record() {
    // A configuration moved under another root or found from the working folder is not followed:
    // no record then.
    if (record_path_.empty() || std::getenv("FONTCONFIG_SYSROOT") != nullptr ||
        names_working_folder(environment("FONTCONFIG_FILE")) ||
        names_working_folder(environment("FONTCONFIG_PATH"))) {
        // Clearing the path also stops resolve from calling keep, so nothing is written for the
        // life of this resolver.
        record_path_.clear();
        return;
    }
    // Set even if no record can be read, because keep puts it into the new one.
    context_ = fontconfig_context();
    const auto text = read_small_file(record_path_.string());
    if (!text) {
        return;
    }
    auto record = parse_font_face_record(*text);
    // The text comparison comes before the check that calls stat() for the inputs. If any of the
    // three fails, record_ stays empty and trusted_ false, and the first answer kept starts a new
    // record.
    if (record && record->context == context_ && inputs_unchanged(*record)) {
        record_ = std::move(*record);
        trusted_ = true;
    }
}

void FontResolver::keep(const std::string& family, bool bold, bool italic, const FontFile& found) {
    // Collected once, after the first successful match, so the configuration is not null here. If
    // it depends on the working folder the result stays empty, and no later answer is kept either.
    if (!inputs_taken_) {
        inputs_taken_ = true;
        config_inputs_ = configuration_inputs(config_->get());
    }
    if (!config_inputs_) {
        return;
    }
    // Loaded at 100 s with a settle time of 2 s, the limit is 98 s: a path changed at 97 s is
    // accepted, one changed at 98 s or later is not. A path changed after the load may hold
    // something the configuration has not seen, and stamping it would vouch for an old answer. An
    // absent path has no change time and passes.
    const std::int64_t settled_before = config_loaded_at_ns_ - settle_.count();
    const auto unsettled = [&](const FileIdentity& identity) {
        return identity.present && identity.changed_ns >= settled_before;
    };
    if (std::any_of(config_inputs_->begin(), config_inputs_->end(),
                    [&](const StampedPath& input) { return unsettled(input.identity); })) {
        return;
    }
    const FileIdentity file = identity_of(found.path);
    // Concerns this face alone; others can still be kept.
    if (!file.present || unsettled(file)) {
        return;
    }
    // Faces already recorded stay only if they rest on the same context and inputs as this
    // configuration. Otherwise all of them are dropped, since they were answers to an older state.
    if (!trusted_ || record_.context != context_ || record_.inputs != *config_inputs_) {
        record_ = FontFaceRecord{context_, *config_inputs_, {}};
        trusted_ = true;
    }
    // Removes an earlier entry for the same request, such as one whose font file has changed;
    // resolve looks no further than the first that matches.
    std::erase_if(record_.faces, [&](const CachedFace& face) {
        return face.family == family && face.bold == bold && face.italic == italic;
    });
    record_.faces.push_back({family, bold, italic, found.path, found.index, file});
    write_record();
}

// Written whole beside the record and renamed over it, so that a reader sees the old or the new.
void FontResolver::write_record() const {
    const std::string text = format_font_face_record(record_);
    // Reading would refuse a larger file, so the record on disk is left as it is; the faces in
    // memory go on serving this process.
    if (text.size() > max_font_face_record_bytes) {
        return;
    }
    // The process id keeps programs that write at the same time apart, and the shared folder lets
    // rename replace the record in one step.
    const std::string temporary = record_path_.string() + "." + std::to_string(::getpid()) + ".new";
    OwnedFd fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
        return;
    }
    const bool written = write_all(fd.get(), text);
    fd.reset();
    // On failure the temporary file is removed and the old record stays in place. No error is
    // reported, as the record only saves time.
    if (!written || ::rename(temporary.c_str(), record_path_.c_str()) != 0) {
        ::unlink(temporary.c_str());
    }
}

FontFile fallback_font_file() {
    return FontFile{fallback_path, 0, false};
}

FontFile find_font_file(std::u16string_view face, bool bold, bool italic) {
    // A pinned file answers every request, whatever the family, weight or slant, and neither the
    // record nor fontconfig is touched. An empty value counts as unset.
    if (const char* pinned = std::getenv("CE_FONT_FILE"); pinned != nullptr && *pinned != '\0') {
        return FontFile{pinned, 0, true};
    }
    // Made once, at the first call that gets this far, and shared by all threads; the record's
    // path is fixed from then on.
    static FontResolver resolver(process_record_path());
    if (auto found = resolver.resolve(to_utf8(face), bold, italic)) {
        return *found;
    }
    // Reached when fontconfig could not be loaded or matched nothing. The path is returned without
    // a check that a file is there.
    return fallback_font_file();
}

} // namespace ce
