// The texts of the current language: key and text pairs read from a language file
// (%app_path%/<name>.lng). Every text the user reads is looked up here; a key the language lacks
// shows as itself, never as an empty label.
//
// The file is UTF-16 LE after the mark FF FE, else 8-bit text widened one byte to one unit. Lines
// end at CR or LF in any mix. A line is optional blanks, the key, then either "=" directly behind
// the key and the text, or blanks and the text. The text runs to the line end; nothing is trimmed
// from it, and "key = word" gives the text "= word". A later line with the same key wins.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

class LanguageTable {
public:
    using Texts = std::map<std::u16string, std::u16string, std::less<>>;

    LanguageTable() = default;
    virtual ~LanguageTable();

    // Reads the file (the path may begin with a path macro) into a fresh table; on success takes
    // its pairs in place of the current ones, keeps the path and returns true. Only a file that
    // does not open fails: the current pairs and path stay.
    bool load(const std::u16string& path);

    // The text of the key, or the key itself when the language lacks it.
    std::u16string translate(std::u16string_view key) const;
    // The text of the key, or `fallback` when the language lacks it.
    std::u16string translate(std::u16string_view key, std::u16string_view fallback) const;

    // The path of the last file loaded, as it was given; empty before the first.
    const std::u16string& path() const { return path_; }
    const Texts& texts() const { return texts_; }

private:
    Texts texts_;
    std::u16string path_;
};

// Adds the pairs of a language text to `texts` (a key already there takes the new text).
void parse_language_text(LanguageTable::Texts& texts, std::u16string_view text);
// Reads and parses the whole file into `texts`; false when it does not open.
bool parse_language_file(LanguageTable::Texts& texts, const std::u16string& path);
