/*
 * Looks up the user's default language in a table indexed by primary language id and hands back
 * its English name and code. The sparse list of languages is spread at compile time into a dense
 * array, so that a lookup is one range check and one index. An empty name marks a row without a
 * language; an empty code does not, since two listed languages have a name only.
 */
#include "platform/system_language.h"

#include "ce/locale/locale.h"
#include "platform/wide_text.h"

#include <array>
#include <string_view>

namespace {

struct LanguageRow {
    std::string_view code;
    std::string_view name;
};

// One listed language with the index it gets in the table. The id must stay below table_size; the
// table is a constant expression, so a greater id does not compile.
struct ListedLanguage {
    unsigned id;
    std::string_view code;
    std::string_view name;
};

// clang-format off
constexpr ListedLanguage listed_languages[] = {
    {0x01, "AR", "ARABIC"},     {0x02, "BG", "BULGARIAN"},   {0x03, "CA", "CATALAN"},
    {0x04, "ZH", "CHINESE"},    {0x05, "CS", "CZECH"},       {0x06, "DA", "DANISH"},
    {0x07, "DE", "GERMAN"},     {0x08, "EL", "GREEK"},       {0x09, "EN", "ENGLISH"},
    {0x0A, "ES", "SPANISH"},    {0x0B, "FI", "FINNISH"},     {0x0C, "FR", "FRENCH"},
    {0x0D, "HE", "HEBREW"},     {0x0E, "HU", "HUNGARIAN"},   {0x0F, "IS", "ICELANDIC"},
    {0x10, "IT", "ITALIAN"},    {0x11, "JA", "JAPANESE"},    {0x12, "KO", "KOREAN"},
    {0x13, "NL", "DUTCH"},      {0x14, "NO", "NORWEGIAN"},   {0x15, "PL", "POLISH"},
    {0x16, "PT", "PORTUGUESE"}, {0x18, "RO", "ROMANIAN"},    {0x19, "RU", "RUSSIAN"},
    {0x1A, "HR", "CROATIAN"},   {0x1B, "SK", "SLOVAK"},      {0x1C, "SQ", "ALBANIAN"},
    {0x1D, "SV", "SWEDISH"},    {0x1E, "TH", "THAI"},        {0x1F, "TR", "TURKISH"},
    {0x20, "UR", "URDU"},       {0x21, "ID", "INDONESIAN"},  {0x22, "UK", "UKRAINIAN"},
    {0x23, "BE", "BYELORUSSIAN"}, {0x24, "SL", "SLOVENIAN"}, {0x25, "ET", "ESTONIAN"},
    {0x26, "", "LATVIAN"},      {0x27, "LT", "LITHUANIAN"},  {0x29, "FA", "PERSIAN"},
    {0x2A, "VI", "VIETNAMESE"}, {0x2B, "HY", "ARMENIAN"},    {0x2C, "AZ", "AZERBAIJANI"},
    {0x2D, "EU", "BASQUE"},     {0x2F, "MK", "MACEDONIAN"},  {0x36, "AF", "AFRIKAANS"},
    {0x37, "KA", "GEORGIAN"},   {0x38, "FO", "FAROESE"},     {0x39, "HI", "HINDI"},
    {0x3E, "MS", "MALAY"},      {0x3F, "KK", "KAZAKH"},      {0x41, "SW", "SWAHILI"},
    {0x43, "UZ", "UZBEK"},      {0x44, "TT", "TATAR"},       {0x45, "", "BENGALI"},
    {0x46, "PA", "PUNJABI"},    {0x47, "GU", "GUJARATI"},    {0x48, "OR", "ORIYA"},
    {0x49, "TA", "TAMIL"},      {0x4A, "TE", "TELUGU"},      {0x4B, "KN", "KANNADA"},
    {0x4C, "ML", "MALAYALAM"},  {0x4D, "AS", "ASSAMESE"},    {0x4E, "MR", "MARATHI"},
    {0x4F, "SA", "SANSKRIT"},   {0x59, "SD", "SINDHI"},      {0x60, "KS", "KASHMIRI"},
    {0x61, "NE", "NEPALI"},
};
// clang-format on

// Indexed by the primary language id; rows not listed stay empty.
constexpr std::size_t table_size = 98;

// The braces leave all rows with empty views before the listed ones are filled in, which marks
// gaps such as 0x17. Of two entries with the same id the later one would win.
constexpr std::array<LanguageRow, table_size> make_table() {
    std::array<LanguageRow, table_size> table{};
    for (const auto& language : listed_languages) {
        table[language.id] = {language.code, language.name};
    }
    return table;
}

constexpr std::array<LanguageRow, table_size> language_table = make_table();

} // namespace

void get_system_language(std::u16string& name, std::u16string* code) {
    // The low ten bits hold the primary language, the bits above them the regional variant: 0x0419
    // & 0x3FF is 0x19, the row of Russian.
    const unsigned id = GetUserDefaultLangID() & 0x3FF;
    // The range is tested first, because the masked id can be as high as 0x3FF while the last row
    // is 0x61.
    if (id < table_size && !language_table[id].name.empty()) {
        name = widened(language_table[id].name);
        if (code != nullptr) {
            *code = widened(language_table[id].code);
        }
        return;
    }
    name.clear();
    if (code != nullptr) {
        code->clear();
    }
}
