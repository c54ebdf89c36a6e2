/*
 * Turns a host locale name into a language id by splitting the name and scanning one constant
 * table. The name's language part is lowered and its territory raised to match the spelling of the
 * table, then the rows of that language are searched for the territory, with the row that has no
 * territory as the fallback. The same table also answers whether a primary language exists, so a
 * row added for a new language serves both lookups.
 */
#include "ce/locale/language_id.h"

#include <cctype>
#include <string>

namespace ce {
namespace {

// One row of the table. The language must be written in lower case and the territory in upper
// case, because names are normalised to that form and then compared exactly.
struct LanguageEntry {
    std::string_view language;
    // Empty: the language's default, used for territories not listed.
    std::string_view territory;
    // Rows may share an id, as "he" and "iw" do, and different languages may share a primary part:
    // 0x041A, 0x0C1A and 0x141A all have 0x1A in the low 10 bits.
    LANGID id;
};

// clang-format off
constexpr LanguageEntry entries[] = {
    {"ar", "", 0x0401}, {"ar", "SA", 0x0401}, {"ar", "IQ", 0x0801}, {"ar", "EG", 0x0C01},
    {"ar", "LY", 0x1001}, {"ar", "DZ", 0x1401}, {"ar", "MA", 0x1801}, {"ar", "TN", 0x1C01},
    {"ar", "OM", 0x2001}, {"ar", "YE", 0x2401}, {"ar", "SY", 0x2801}, {"ar", "JO", 0x2C01},
    {"ar", "LB", 0x3001}, {"ar", "KW", 0x3401}, {"ar", "AE", 0x3801}, {"ar", "BH", 0x3C01},
    {"ar", "QA", 0x4001},
    {"bg", "", 0x0402},
    {"ca", "", 0x0403},
    {"zh", "", 0x0804}, {"zh", "TW", 0x0404}, {"zh", "CN", 0x0804}, {"zh", "HK", 0x0C04},
    {"zh", "SG", 0x1004}, {"zh", "MO", 0x1404},
    {"cs", "", 0x0405},
    {"da", "", 0x0406},
    {"de", "", 0x0407}, {"de", "CH", 0x0807}, {"de", "AT", 0x0C07}, {"de", "LU", 0x1007},
    {"de", "LI", 0x1407},
    {"el", "", 0x0408},
    {"en", "", 0x0409}, {"en", "US", 0x0409}, {"en", "GB", 0x0809}, {"en", "AU", 0x0C09},
    {"en", "CA", 0x1009}, {"en", "NZ", 0x1409}, {"en", "IE", 0x1809}, {"en", "ZA", 0x1C09},
    {"en", "JM", 0x2009}, {"en", "BZ", 0x2809}, {"en", "TT", 0x2C09}, {"en", "ZW", 0x3009},
    {"en", "PH", 0x3409}, {"en", "IN", 0x4009}, {"en", "MY", 0x4409}, {"en", "SG", 0x4809},
    {"es", "", 0x040A}, {"es", "ES", 0x0C0A}, {"es", "MX", 0x080A}, {"es", "GT", 0x100A},
    {"es", "CR", 0x140A}, {"es", "PA", 0x180A}, {"es", "DO", 0x1C0A}, {"es", "VE", 0x200A},
    {"es", "CO", 0x240A}, {"es", "PE", 0x280A}, {"es", "AR", 0x2C0A}, {"es", "EC", 0x300A},
    {"es", "CL", 0x340A}, {"es", "UY", 0x380A}, {"es", "PY", 0x3C0A}, {"es", "BO", 0x400A},
    {"es", "SV", 0x440A}, {"es", "HN", 0x480A}, {"es", "NI", 0x4C0A}, {"es", "PR", 0x500A},
    {"es", "US", 0x540A},
    {"fi", "", 0x040B},
    {"fr", "", 0x040C}, {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C}, {"fr", "CH", 0x100C},
    {"fr", "LU", 0x140C}, {"fr", "MC", 0x180C},
    {"he", "", 0x040D}, {"iw", "", 0x040D},
    {"hu", "", 0x040E},
    {"is", "", 0x040F},
    {"it", "", 0x0410}, {"it", "CH", 0x0810},
    {"ja", "", 0x0411},
    {"ko", "", 0x0412},
    {"nl", "", 0x0413}, {"nl", "BE", 0x0813},
    {"nb", "", 0x0414}, {"no", "", 0x0414}, {"nn", "", 0x0814},
    {"pl", "", 0x0415},
    {"pt", "", 0x0416}, {"pt", "BR", 0x0416}, {"pt", "PT", 0x0816},
    {"rm", "", 0x0417},
    {"ro", "", 0x0418},
    {"ru", "", 0x0419}, {"ru", "MD", 0x0819},
    {"hr", "", 0x041A}, {"sr", "", 0x0C1A}, {"bs", "", 0x141A},
    {"sk", "", 0x041B},
    {"sq", "", 0x041C},
    {"sv", "", 0x041D}, {"sv", "FI", 0x081D},
    {"th", "", 0x041E},
    {"tr", "", 0x041F},
    {"ur", "", 0x0420},
    {"id", "", 0x0421}, {"in", "", 0x0421},
    {"uk", "", 0x0422},
    {"be", "", 0x0423},
    {"sl", "", 0x0424},
    {"et", "", 0x0425},
    {"lv", "", 0x0426},
    {"lt", "", 0x0427},
    {"tg", "", 0x0428},
    {"fa", "", 0x0429},
    {"vi", "", 0x042A},
    {"hy", "", 0x042B},
    {"az", "", 0x042C},
    {"eu", "", 0x042D},
    {"hsb", "", 0x042E}, {"dsb", "", 0x082E},
    {"mk", "", 0x042F},
    {"tn", "", 0x0432},
    {"xh", "", 0x0434},
    {"zu", "", 0x0435},
    {"af", "", 0x0436},
    {"ka", "", 0x0437},
    {"fo", "", 0x0438},
    {"hi", "", 0x0439},
    {"mt", "", 0x043A},
    {"se", "", 0x043B},
    {"ga", "", 0x083C},
    {"ms", "", 0x043E}, {"ms", "BN", 0x083E},
    {"kk", "", 0x043F},
    {"ky", "", 0x0440},
    {"sw", "", 0x0441},
    {"tk", "", 0x0442},
    {"uz", "", 0x0443},
    {"tt", "", 0x0444},
    {"bn", "", 0x0445},
    {"pa", "", 0x0446},
    {"gu", "", 0x0447},
    {"or", "", 0x0448},
    {"ta", "", 0x0449},
    {"te", "", 0x044A},
    {"kn", "", 0x044B},
    {"ml", "", 0x044C},
    {"as", "", 0x044D},
    {"mr", "", 0x044E},
    {"sa", "", 0x044F},
    {"mn", "", 0x0450},
    {"bo", "", 0x0451},
    {"cy", "", 0x0452},
    {"km", "", 0x0453},
    {"lo", "", 0x0454},
    {"gl", "", 0x0456},
    {"kok", "", 0x0457},
    {"sd", "", 0x0459},
    {"si", "", 0x045B},
    {"iu", "", 0x045D},
    {"am", "", 0x045E},
    {"ks", "", 0x0460},
    {"ne", "", 0x0461},
    {"fy", "", 0x0462},
    {"ps", "", 0x0463},
    {"fil", "", 0x0464},
    {"dv", "", 0x0465},
    {"ha", "", 0x0468},
    {"yo", "", 0x046A},
    {"nso", "", 0x046C},
    {"ba", "", 0x046D},
    {"lb", "", 0x046E},
    {"kl", "", 0x046F},
    {"ig", "", 0x0470},
    {"br", "", 0x047E},
    {"ug", "", 0x0480},
    {"mi", "", 0x0481},
    {"oc", "", 0x0482},
    {"co", "", 0x0483},
    {"sah", "", 0x0485},
    {"rw", "", 0x0487},
    {"wo", "", 0x0488},
    {"gd", "", 0x0491},
};
// clang-format on

std::string lowered(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, which a plain char above 0x7F can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string uppered(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        // The same cast as in lowered, for the same reason.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

// For "de_CH.UTF-8" the language is "de" and the territory "CH", which gives 0x0807. "ru_RU.UTF-8"
// has no row for "RU" and falls back to 0x0419. "C" becomes "c", matches no row and gives nothing.
std::optional<LANGID> language_id_of_locale(std::string_view name) {
    // Without any separator this is npos, and the substr below then takes the whole name.
    const std::size_t language_end = name.find_first_of("_.@");
    const std::string language = lowered(name.substr(0, language_end));
    std::string territory;
    // Only an underscore introduces a territory. In "de.UTF-8" or "de@euro" the language is
    // followed directly by another part, so the territory stays empty.
    if (language_end != std::string_view::npos && name[language_end] == '_') {
        const std::string_view rest = name.substr(language_end + 1);
        // The territory ends at the codeset or the modifier, or at the end of the name if there is
        // neither.
        territory = uppered(rest.substr(0, rest.find_first_of(".@")));
    }
    std::optional<LANGID> fallback;
    // The scan goes on after finding the default row, since a row for the exact territory may
    // still follow. The rows of a language therefore need no particular order.
    for (const auto& entry : entries) {
        if (entry.language != language) {
            continue;
        }
        // An empty territory must not match here; it is left to the fallback, which the default
        // row fills.
        if (!territory.empty() && entry.territory == territory) {
            return entry.id;
        }
        if (entry.territory.empty() && !fallback) {
            fallback = entry.id;
        }
    }
    return fallback;
}

// The sublanguage bits of each row are masked off before comparing. 0x19 is found through 0x0419,
// while 0 matches no row, so an id without a primary language is unknown.
bool is_known_primary_language(WORD primary) {
    for (const auto& entry : entries) {
        if ((entry.id & 0x3FF) == primary) {
            return true;
        }
    }
    return false;
}

} // namespace ce
