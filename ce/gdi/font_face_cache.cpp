#include "ce/gdi/font_face_cache.h"

#include <sys/stat.h>

#include <charconv>

namespace ce {
namespace {

constexpr std::string_view magic = "hp-font-faces 1\n";
// Bounds that parsing enforces: a longer text, or an entry past either count, makes it refuse the
// record instead of cutting it short.
constexpr std::size_t max_text = 4096;
constexpr std::size_t max_inputs = 4096;
constexpr std::size_t max_faces = 1024;
constexpr int max_index = 0xFFFF;

std::int64_t nanoseconds(const timespec& time) {
    // Widened before the multiplication, so the product is made in 64 bits: 2 s and 5 ns give
    // 2'000'000'005.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Every token is followed by one blank; a text is its length, ':' and its bytes.
class Writer {
public:
    void tag(char letter) {
        text_ += letter;
        text_ += ' ';
    }
    void number(std::int64_t value) { text_ += std::to_string(value) + ' '; }
    void unsigned_number(std::uint64_t value) { text_ += std::to_string(value) + ' '; }
    // The length comes first, so the bytes need no escaping and may hold blanks, colons or
    // newlines, as the context does. "DejaVu Sans" is written as "11:DejaVu Sans " with its
    // closing blank.
    void text(std::string_view value) {
        text_ += std::to_string(value.size()) + ':';
        text_ += value;
        text_ += ' ';
    }
    void identity(const FileIdentity& identity) {
        number(identity.present ? 1 : 0);
        unsigned_number(identity.device);
        unsigned_number(identity.inode);
        unsigned_number(identity.size);
        number(identity.modified_ns);
        number(identity.changed_ns);
    }
    void end() { text_ += '\n'; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// Takes tokens off the front of a view, so the text must outlive the reader. After a failed read
// part of an entry may already be consumed; the caller has to give up, not try another field.
class Reader {
public:
    explicit Reader(std::string_view text)
        : rest_(text) {}

    bool at_end() const { return rest_.empty(); }
    std::optional<char> tag() {
        if (rest_.size() < 2 || rest_[1] != ' ') {
            return std::nullopt;
        }
        const char letter = rest_[0];
        rest_.remove_prefix(2);
        return letter;
    }
    template <typename Integer>
    std::optional<Integer> number() {
        Integer value{};
        auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        // The end is tested before it is looked at. "12 " gives 12 and drops the blank as well;
        // "12" at the very end of the text is refused, as is a value too large for the type, or a
        // minus sign when the type is unsigned.
        if (error != std::errc() || end == rest_.data() + rest_.size() || *end != ' ') {
            return std::nullopt;
        }
        rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()) + 1);
        return value;
    }
    std::optional<bool> flag() {
        auto value = number<int>();
        if (!value || (*value != 0 && *value != 1)) {
            return std::nullopt;
        }
        return *value == 1;
    }
    // A text without NUL bytes (paths and names go to calls that end at the first).
    std::optional<std::string> text() {
        std::size_t length = 0;
        auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), length);
        if (error != std::errc() || end == rest_.data() + rest_.size() || *end != ':' ||
            length > max_text) {
            return std::nullopt;
        }
        const std::size_t start = static_cast<std::size_t>(end - rest_.data()) + 1;
        // The subtraction cannot wrap, because the ':' was found inside the text and start is at
        // most its size. The 1 added to length is the closing blank, which must be there too.
        if (rest_.size() - start < length + 1 || rest_[start + length] != ' ') {
            return std::nullopt;
        }
        std::string value(rest_.substr(start, length));
        if (value.find('\0') != std::string::npos) {
            return std::nullopt;
        }
        rest_.remove_prefix(start + length + 1);
        return value;
    }
    std::optional<FileIdentity> identity() {
        FileIdentity identity;
        // Read in separate statements because the order of the reads is the order in the text; as
        // function arguments their order would not be fixed.
        auto present = flag();
        auto device = number<std::uint64_t>();
        auto inode = number<std::uint64_t>();
        auto size = number<std::uint64_t>();
        auto modified = number<std::int64_t>();
        auto changed = number<std::int64_t>();
        if (!present || !device || !inode || !size || !modified || !changed) {
            return std::nullopt;
        }
        identity = {*present, *device, *inode, *size, *modified, *changed};
        return identity;
    }
    bool end() {
        if (rest_.empty() || rest_[0] != '\n') {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }

private:
    std::string_view rest_;
};

} // namespace

// Any failure of stat(), not just a missing file, gives the default identity with present false.
// Two such identities are equal, so a path that was absent when recorded and is still absent
// counts as unchanged.
FileIdentity identity_of(const std::string& path) {
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        return {};
    }
    return FileIdentity{true,
                        static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino),
                        static_cast<std::uint64_t>(status.st_size),
                        nanoseconds(status.st_mtim),
                        nanoseconds(status.st_ctim)};
}

std::string format_font_face_record(const FontFaceRecord& record) {
    Writer writer;
    writer.tag('C');
    writer.text(record.context);
    writer.end();
    for (const StampedPath& input : record.inputs) {
        writer.tag('I');
        writer.text(input.path);
        writer.identity(input.identity);
        writer.end();
    }
    for (const CachedFace& face : record.faces) {
        writer.tag('F');
        writer.text(face.family);
        writer.number(face.bold ? 1 : 0);
        writer.number(face.italic ? 1 : 0);
        writer.text(face.path);
        writer.number(face.index);
        writer.identity(face.file);
        writer.end();
    }
    return std::string(magic) + writer.take();
}

std::optional<FontFaceRecord> parse_font_face_record(std::string_view text) {
    if (text.size() > max_font_face_record_bytes || !text.starts_with(magic)) {
        return std::nullopt;
    }
    Reader reader(text.substr(magic.size()));
    FontFaceRecord record;
    // The context comes first and once.
    if (reader.tag() != 'C') {
        return std::nullopt;
    }
    auto context = reader.text();
    if (!context || !reader.end()) {
        return std::nullopt;
    }
    record.context = std::move(*context);
    while (!reader.at_end()) {
        const auto tag = reader.tag();
        // Inputs must all stand before the first face. An input after a face, an unknown letter or
        // an entry over the limit falls through to the last branch and ends the parse.
        if (tag == 'I' && record.faces.empty() && record.inputs.size() < max_inputs) {
            auto path = reader.text();
            auto identity = reader.identity();
            if (!path || path->empty() || !identity || !reader.end()) {
                return std::nullopt;
            }
            record.inputs.push_back({std::move(*path), *identity});
        } else if (tag == 'F' && record.faces.size() < max_faces) {
            CachedFace face;
            auto family = reader.text();
            auto bold = reader.flag();
            auto italic = reader.flag();
            auto path = reader.text();
            auto index = reader.number<int>();
            auto file = reader.identity();
            // Each optional is tested before it is dereferenced, so the order within this
            // condition matters. A face needs a file that was present, while an input may be
            // recorded as absent.
            if (!family || !bold || !italic || !path || path->empty() || !index || *index < 0 ||
                *index > max_index || !file || !file->present || !reader.end()) {
                return std::nullopt;
            }
            record.faces.push_back(
                {std::move(*family), *bold, *italic, std::move(*path), *index, *file});
        } else {
            return std::nullopt;
        }
    }
    return record;
}

// Costs one stat() per input and stops at the first difference; a record without inputs passes.
bool inputs_unchanged(const FontFaceRecord& record) {
    for (const StampedPath& input : record.inputs) {
        if (identity_of(input.path) != input.identity) {
            return false;
        }
    }
    return true;
}

} // namespace ce
