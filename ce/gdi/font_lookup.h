// Where a font's outlines come from: a face name resolves through fontconfig to a font file, and
// DejaVu Sans stands in when nothing matches. The setting CE_FONT_FILE (environment, read at every
// lookup) pins every face to one font file, so that tests measure and draw with known outlines.
// Resolved faces are kept in a record in the runtime folder (font_face_cache.h): a start whose
// faces are all recorded, with nothing they depend on changed, does not load fontconfig at all.
#pragma once

#include "ce/gdi/font_face_cache.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ce {

struct FontFile {
    std::string path;
    // The face within a collection file.
    int index = 0;
    // Chosen by CE_FONT_FILE: no other file may stand in for it.
    bool pinned = false;
};

// The file that serves the face name with that weight and slant; the pinned file when
// CE_FONT_FILE is set and not empty. Fontconfig ranks the named family first and DejaVu Sans
// second; when it finds nothing at all the DejaVu Sans file of fonts-dejavu-core is taken.
FontFile find_font_file(std::u16string_view face, bool bold, bool italic);

// The DejaVu Sans file that serves when nothing else can be opened.
FontFile fallback_font_file();

class FontConfig;

// Resolves faces through fontconfig, loaded on first need, answering from its record file while
// that is trustworthy. Safe to share between threads. The process's own resolver keeps its record
// in the runtime folder; tests make others.
class FontResolver {
public:
    // record: the record file; empty keeps none. settle: an answer is recorded only when every
    // file it depends on was last changed at least this long before fontconfig was loaded, so
    // that a change made while it loaded cannot hide behind the record.
    explicit FontResolver(std::filesystem::path record,
                          std::chrono::nanoseconds settle = std::chrono::milliseconds(50));
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // The file fontconfig matches for the family (UTF-8), weight and slant; nothing when it
    // matches none.
    std::optional<FontFile> resolve(const std::string& family, bool bold, bool italic);

    // Whether this resolver has loaded fontconfig.
    bool loaded_fontconfig() const;

private:
    void read_record();
    void keep(const std::string& family, bool bold, bool italic, const FontFile& found);
    void write_record() const;

    mutable std::mutex mutex_;
    std::filesystem::path record_path_;
    std::chrono::nanoseconds settle_;
    bool record_read_ = false;
    // The record describes the configuration as it is now.
    bool trusted_ = false;
    FontFaceRecord record_;
    std::string context_;
    std::unique_ptr<FontConfig> config_;
    std::int64_t config_loaded_at_ns_ = 0;
    bool inputs_taken_ = false;
    // Nothing when the configuration cannot be recorded.
    std::optional<std::vector<StampedPath>> config_inputs_;
};

} // namespace ce
