// A record of resolved font faces kept between starts, so that a program whose every face is
// already known need not load the font configuration. It holds what was asked (family, weight,
// slant) with the file that served it, and the identity of everything the answer depended on: the
// configuration files and folders, the font folders and the folders of the font caches, the
// configuration's includes (present or not), the configuration library itself, and a context of
// settings (library version, environment, program name). The record is trusted only while all of
// these are as recorded; a record that cannot be read is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

// What stat() tells of a path (links followed), or that nothing is there.
struct FileIdentity {
    bool present = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identity_of(const std::string& path);

struct StampedPath {
    std::string path;
    FileIdentity identity;

    bool operator==(const StampedPath&) const = default;
};

struct CachedFace {
    std::string family;
    bool bold = false;
    bool italic = false;
    std::string path;
    int index = 0;
    FileIdentity file;

    bool operator==(const CachedFace&) const = default;
};

struct FontFaceRecord {
    std::string context;
    std::vector<StampedPath> inputs;
    std::vector<CachedFace> faces;

    bool operator==(const FontFaceRecord&) const = default;
};

// The largest record file that is read.
inline constexpr std::size_t max_font_face_record_bytes = 1u << 20;

std::string format_font_face_record(const FontFaceRecord& record);
// Nothing when the text is not a whole, well-formed record.
std::optional<FontFaceRecord> parse_font_face_record(std::string_view text);

// True when every input still has its recorded identity.
bool inputs_unchanged(const FontFaceRecord& record);

} // namespace ce
