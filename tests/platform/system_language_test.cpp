/*
 * Sets the user's language for the length of a case and checks the English name and the two-letter
 * code that get_system_language gives for it. The lookup goes by the language and not by the
 * country. Three outcomes are told apart: a language in the table, an unknown environment that
 * falls back to English, and a known language without a row, which gives empty texts.
 */
#include "platform/system_language.h"

#include "tests/support/user_language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One environment and the texts expected for it. lang goes without its encoding, which the loop
// adds; an empty code means that the row has a name and no code, as for Latvian and Bengali.
struct LanguageCase {
    const char* lang;
    const char16_t* name;
    const char16_t* code;
};

TEST(SystemLanguage, NamesEveryLanguageOfTheTable) {
    // es_MX, fr_CA and pt_BR give the plain language, and both forms of Norwegian give NO. Serbian
    // comes out as CROATIAN because Windows gives the two one primary language number.
    const LanguageCase cases[] = {
        {"ar_EG", u"ARABIC", u"AR"},
        {"bg_BG", u"BULGARIAN", u"BG"},
        {"ca_ES", u"CATALAN", u"CA"},
        {"zh_CN", u"CHINESE", u"ZH"},
        {"cs_CZ", u"CZECH", u"CS"},
        {"da_DK", u"DANISH", u"DA"},
        {"de_DE", u"GERMAN", u"DE"},
        {"el_GR", u"GREEK", u"EL"},
        {"en_GB", u"ENGLISH", u"EN"},
        {"es_MX", u"SPANISH", u"ES"},
        {"fi_FI", u"FINNISH", u"FI"},
        {"fr_CA", u"FRENCH", u"FR"},
        {"he_IL", u"HEBREW", u"HE"},
        {"hu_HU", u"HUNGARIAN", u"HU"},
        {"is_IS", u"ICELANDIC", u"IS"},
        {"it_IT", u"ITALIAN", u"IT"},
        {"ja_JP", u"JAPANESE", u"JA"},
        {"ko_KR", u"KOREAN", u"KO"},
        {"nl_NL", u"DUTCH", u"NL"},
        {"nb_NO", u"NORWEGIAN", u"NO"},
        {"nn_NO", u"NORWEGIAN", u"NO"},
        {"pl_PL", u"POLISH", u"PL"},
        {"pt_BR", u"PORTUGUESE", u"PT"},
        {"ro_RO", u"ROMANIAN", u"RO"},
        {"ru_RU", u"RUSSIAN", u"RU"},
        {"hr_HR", u"CROATIAN", u"HR"},
        {"sr_RS", u"CROATIAN", u"HR"},
        {"sk_SK", u"SLOVAK", u"SK"},
        {"sq_AL", u"ALBANIAN", u"SQ"},
        {"sv_SE", u"SWEDISH", u"SV"},
        {"th_TH", u"THAI", u"TH"},
        {"tr_TR", u"TURKISH", u"TR"},
        {"ur_PK", u"URDU", u"UR"},
        {"id_ID", u"INDONESIAN", u"ID"},
        {"uk_UA", u"UKRAINIAN", u"UK"},
        {"be_BY", u"BYELORUSSIAN", u"BE"},
        {"sl_SI", u"SLOVENIAN", u"SL"},
        {"et_EE", u"ESTONIAN", u"ET"},
        {"lv_LV", u"LATVIAN", u""},
        {"lt_LT", u"LITHUANIAN", u"LT"},
        {"fa_IR", u"PERSIAN", u"FA"},
        {"vi_VN", u"VIETNAMESE", u"VI"},
        {"hy_AM", u"ARMENIAN", u"HY"},
        {"az_AZ", u"AZERBAIJANI", u"AZ"},
        {"eu_ES", u"BASQUE", u"EU"},
        {"mk_MK", u"MACEDONIAN", u"MK"},
        {"af_ZA", u"AFRIKAANS", u"AF"},
        {"ka_GE", u"GEORGIAN", u"KA"},
        {"fo_FO", u"FAROESE", u"FO"},
        {"hi_IN", u"HINDI", u"HI"},
        {"ms_MY", u"MALAY", u"MS"},
        {"kk_KZ", u"KAZAKH", u"KK"},
        {"sw_KE", u"SWAHILI", u"SW"},
        {"uz_UZ", u"UZBEK", u"UZ"},
        {"tt_RU", u"TATAR", u"TT"},
        {"bn_BD", u"BENGALI", u""},
        {"pa_IN", u"PUNJABI", u"PA"},
        {"gu_IN", u"GUJARATI", u"GU"},
        {"or_IN", u"ORIYA", u"OR"},
        {"ta_IN", u"TAMIL", u"TA"},
        {"te_IN", u"TELUGU", u"TE"},
        {"kn_IN", u"KANNADA", u"KN"},
        {"ml_IN", u"MALAYALAM", u"ML"},
        {"as_IN", u"ASSAMESE", u"AS"},
        {"mr_IN", u"MARATHI", u"MR"},
        {"sa_IN", u"SANSKRIT", u"SA"},
        {"sd_IN", u"SINDHI", u"SD"},
        {"ks_IN", u"KASHMIRI", u"KS"},
        {"ne_NP", u"NEPALI", u"NE"},
        // Unknown and neutral environments are US English.
        {"C", u"ENGLISH", u"EN"},
        {"xx_YY", u"ENGLISH", u"EN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // Lives for one pass of the loop, so the language is in force during the call and each
        // case sets its own.
        test::UserLanguage language(std::string(c.lang) + ".UTF-8");
        std::u16string name = u"old";
        std::u16string code = u"old";
        get_system_language(name, &code);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(code, c.code);
    }
}

// Differs from xx_YY above, which gives English: these languages are known, but there is no text
// for them.
TEST(SystemLanguage, LanguagesWithoutARowGiveEmptyTexts) {
    // Romansh (0x17) and Tajik (0x28) have empty rows; Frisian (0x62) lies past the table.
    for (const char* lang : {"rm_CH.UTF-8", "tg_TJ.UTF-8", "fy_NL.UTF-8", "gd_GB.UTF-8"}) {
        SCOPED_TRACE(lang);
        test::UserLanguage language(lang);
        std::u16string name = u"old";
        std::u16string code = u"old";
        get_system_language(name, &code);
        // Both outs are overwritten with nothing, so a caller cannot keep a default in them.
        EXPECT_EQ(name, u"");
        EXPECT_EQ(code, u"");
    }
}

TEST(SystemLanguage, CodeMayBeLeftOut) {
    test::UserLanguage language("ru_RU.UTF-8");
    std::u16string name;
    // Without a second argument only the name is asked for, and no code may be written.
    get_system_language(name);
    EXPECT_EQ(name, u"RUSSIAN");
}

} // namespace
