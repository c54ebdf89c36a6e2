/*
 * Reads a language file into a table of key and text pairs and looks texts up by key. Loading
 * parses into a separate table that replaces the current one only once the file has been opened
 * and parsed, so a file that can't be opened leaves the old texts and path in place.
 */
#include "skin_ui/skin/language_table.h"

#include "platform/file_stream.h"
#include "platform/text_file.h"
#include "platform/wide_text.h"

namespace {

bool is_line_end(char16_t unit) {
    return unit == u'\r' || unit == u'\n';
}

} // namespace

LanguageTable::~LanguageTable() = default;

bool LanguageTable::load(const std::u16string& path) {
    Texts fresh;
    if (!parse_language_file(fresh, path)) {
        return false;
    }
    texts_.swap(fresh);
    path_ = path;
    return true;
}

std::u16string LanguageTable::translate(std::u16string_view key) const {
    return translate(key, key);
}

std::u16string LanguageTable::translate(std::u16string_view key,
                                        std::u16string_view fallback) const {
    // The result is a copy, so it stays valid when a later load replaces the table.
    const auto found = texts_.find(key);
    return found != texts_.end() ? found->second : std::u16string(fallback);
}

void parse_language_text(LanguageTable::Texts& texts, std::u16string_view text) {
    const std::size_t end = text.size();
    std::size_t at = 0;
    while (at < end) {
        // Blanks before the key, line ends included.
        while (at < end && is_space(text[at])) {
            ++at;
        }
        const std::size_t key_start = at;
        while (at < end && !is_space(text[at]) && text[at] != u'=') {
            ++at;
        }
        const std::u16string_view key = text.substr(key_start, at - key_start);
        if (at < end) {
            // Exactly one equals sign is dropped and blanks after it stay in the text: "a= b"
            // gives " b", while "a  b c" gives "b c".
            if (text[at] == u'=') {
                ++at;
            } else {
                // The blanks between key and text, but not a line end: a key alone on its line
                // has an empty text.
                while (at < end && is_space(text[at]) && !is_line_end(text[at])) {
                    ++at;
                }
            }
        }
        const std::size_t text_start = at;
        while (at < end && !is_line_end(text[at])) {
            ++at;
        }
        // A line starting with an equals sign has an empty key and is read past without an entry.
        // When a key comes twice, the later text wins.
        if (!key.empty()) {
            texts.insert_or_assign(std::u16string(key),
                                   std::u16string(text.substr(text_start, at - text_start)));
        }
    }
}

// Entries are added to what texts already holds, replacing equal keys; on failure texts is
// untouched.
bool parse_language_file(LanguageTable::Texts& texts, const std::u16string& path) {
    FileStream file(path, FileStream::mode_read);
    if (!file.is_open()) {
        return false;
    }
    parse_language_text(texts, read_text_wide(file, file.size()));
    return true;
}
