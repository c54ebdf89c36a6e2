/*
 * Tests the vCard reader without the store around it. Text goes through read_vcards, which gives
 * one entry for each outermost card, empty when the card is not whole. contact_record_of then
 * turns a whole card into string properties and photo bytes. The cases cover the differing
 * spellings of versions 2.1, 3.0 and 4.0, damaged input, and photos written inline.
 */
#include "ce/contacts/contact_folder.h"
#include "ce/contacts/contact_properties.h"
#include "ce/contacts/vcard.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Texts = std::map<CEPROPID, std::u16string>;

// One card and what must come of it. The name is used for the failure trace, and expected is the
// complete set of string properties, so a value that should be dropped fails the case if it
// appears.
struct FormatCase {
    const char* name;
    const char* text;
    Texts expected;
};

// Cards as address books write them, each read into the store's string properties.
const FormatCase format_cases[] = {
    {"2.1 quoted-printable UTF-8 with a soft break, bare types",
     "BEGIN:VCARD\r\nVERSION:2.1\r\n"
     "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller-L=C3=BC=\r\ndenscheid;J=C3=B6rg\r\n"
     "TEL;CELL;VOICE:+49 170 1111\r\nTEL;WORK;FAX:+49 30 2222\r\nTEL;HOME;FAX:+49 30 3333\r\n"
     "TEL;HOME:+49 30 4444\r\nTEL;HOME:+49 30 5555\r\nTEL;HOME:+49 30 6666\r\n"
     "END:VCARD\r\n",
     {{PIMPR_LAST_NAME, u"Müller-Lüdenscheid"},
      {PIMPR_FIRST_NAME, u"Jörg"},
      {PIMPR_MOBILE_TELEPHONE_NUMBER, u"+49 170 1111"},
      {PIMPR_BUSINESS_FAX_NUMBER, u"+49 30 2222"},
      {PIMPR_HOME_FAX_NUMBER, u"+49 30 3333"},
      {PIMPR_HOME_TELEPHONE_NUMBER, u"+49 30 4444"},
      {PIMPR_HOME2_TELEPHONE_NUMBER, u"+49 30 5555"}}},
    {"2.1 ISO-8859-1 and Windows-1252 charsets, bare QUOTED-PRINTABLE",
     "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:Fran=E7ois;Ren=E9\n"
     "ORG;CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:=80uro=99 Ltd\nEND:VCARD\n",
     {{PIMPR_LAST_NAME, u"François"},
      {PIMPR_FIRST_NAME, u"René"},
      {PIMPR_COMPANY_NAME, u"€uro™ Ltd"}}},
    {"3.0 types by commas and repeated, any case, grouped lines, folded line",
     "begin:vcard\r\nversion:3.0\r\nN:Lopez;Anna;Maria;Dr.;Jr.\r\nFN:Anna Maria\r\n  Lopez\r\n"
     "TEL;TYPE=WORK,VOICE:555-0101\r\nTEL;type=work;type=voice:555-0102\r\n"
     "TEL;TYPE=CAR:555-0103\r\nitem1.EMAIL;type=INTERNET;type=pref:anna@example.org\r\n"
     "EMAIL:a2@example.org\r\nEMAIL:a3@example.org\r\nEMAIL:a4@example.org\r\n"
     "URL:https://example.org/anna\r\nTITLE:Engineer\r\nNICKNAME:Annie\r\nend:vcard\r\n",
     {{PIMPR_LAST_NAME, u"Lopez"},
      {PIMPR_FIRST_NAME, u"Anna"},
      {PIMPR_MIDDLE_NAME, u"Maria"},
      {PIMPR_SUFFIX, u"Jr."},
      {PIMPR_FILEAS, u"Anna Maria Lopez"},
      {PIMPR_BUSINESS_TELEPHONE_NUMBER, u"555-0101"},
      {PIMPR_BUSINESS2_TELEPHONE_NUMBER, u"555-0102"},
      {PIMPR_CAR_TELEPHONE_NUMBER, u"555-0103"},
      {PIMPR_EMAIL1_ADDRESS, u"anna@example.org"},
      {PIMPR_EMAIL2_ADDRESS, u"a2@example.org"},
      {PIMPR_EMAIL3_ADDRESS, u"a3@example.org"},
      {PIMPR_WEB_PAGE, u"https://example.org/anna"},
      {PIMPR_JOB_TITLE, u"Engineer"},
      {PIMPR_NICKNAME, u"Annie"}}},
    {"3.0 escaped commas, semicolons, backslashes and new lines",
     "BEGIN:VCARD\nVERSION:3.0\nN:O\\;Brien;Se\\,an\nORG:Smith\\, Jones\\; Co;R\\\\D\\nLab\n"
     "END:VCARD\n",
     {{PIMPR_LAST_NAME, u"O;Brien"},
      {PIMPR_FIRST_NAME, u"Se,an"},
      {PIMPR_COMPANY_NAME, u"Smith, Jones; Co"},
      {PIMPR_DEPARTMENT, u"R\\D\nLab"}}},
    {"4.0 UTF-8 names, quoted type lists, tel URIs, a name only in FN",
     "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:山田 太郎\r\n"
     "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+81-90-1234\r\nTEL;TYPE=pager:+81-3-9999\r\n"
     "END:VCARD\r\n",
     {{PIMPR_FILEAS, u"山田 太郎"},
      {PIMPR_FIRST_NAME, u"山田 太郎"},
      {PIMPR_MOBILE_TELEPHONE_NUMBER, u"+81-90-1234"},
      {PIMPR_PAGER_NUMBER, u"+81-3-9999"}}},
    {"only a pager number",
     "BEGIN:VCARD\nVERSION:3.0\nTEL;TYPE=PAGER:123\nEND:VCARD\n",
     {{PIMPR_PAGER_NUMBER, u"123"}}},
    {"numbers without a type fill mobile, then home",
     "BEGIN:VCARD\nVERSION:3.0\nN:Roe;Jo\nTEL:1\nTEL:2\nEND:VCARD\n",
     {{PIMPR_LAST_NAME, u"Roe"},
      {PIMPR_FIRST_NAME, u"Jo"},
      {PIMPR_MOBILE_TELEPHONE_NUMBER, u"1"},
      {PIMPR_HOME_TELEPHONE_NUMBER, u"2"}}},
    {"a nested 2.1 agent card is passed over",
     "BEGIN:VCARD\nVERSION:2.1\nN:Boss;Bea\nAGENT:\nBEGIN:VCARD\nN:Helper;Hal\nTEL:9\n"
     "END:VCARD\nTEL;CELL:7\nEND:VCARD\n",
     {{PIMPR_LAST_NAME, u"Boss"},
      {PIMPR_FIRST_NAME, u"Bea"},
      {PIMPR_MOBILE_TELEPHONE_NUMBER, u"7"}}},
};

// The cases also fix what happens when numbers outrun their places. In the first, three plain HOME
// numbers arrive: 4444 fills home, 5555 fills the second home number and 6666 is dropped. Likewise
// the fourth address of the Lopez card is dropped after three e-mail places.
TEST(VCardReader, ReadsTheFormatsAddressBooksWrite) {
    for (const FormatCase& each : format_cases) {
        SCOPED_TRACE(each.name);
        const std::vector<std::optional<ce::VCard>> cards = ce::read_vcards(each.text);
        // This holds for the agent case too: the inner BEGIN and END belong to the outer card and
        // do not make a second entry.
        ASSERT_EQ(cards.size(), 1u);
        ASSERT_TRUE(cards[0].has_value());
        const ce::ContactRecord record = ce::contact_record_of(*cards[0]);
        EXPECT_TRUE(record.readable);
        EXPECT_EQ(record.texts, each.expected);
        // None of the cases has a PHOTO line, so bytes here would have come from some other
        // property.
        EXPECT_TRUE(record.photo.empty());
    }
}

// Text before the first BEGIN is skipped. The second card lacks its END, yet it keeps its place as
// an empty entry, so a caller can count it and report its read as failed.
TEST(VCardReader, SplitsCardsAndMarksOneThatIsNotWhole) {
    const auto cards = ce::read_vcards("junk before\nBEGIN:VCARD\nVERSION:3.0\nN:A;B\nEND:VCARD\n"
                                       "BEGIN:VCARD\nVERSION:4.0\nN:C;D\n");
    ASSERT_EQ(cards.size(), 2u);
    ASSERT_TRUE(cards[0].has_value());
    EXPECT_EQ(cards[0]->version, "3.0");
    EXPECT_FALSE(cards[1].has_value());
    // Without a BEGIN there is no entry at all, which differs from an entry that is empty.
    EXPECT_TRUE(ce::read_vcards("no card at all\n").empty());
}

// The four spellings are a value starting on a folded line, bare type words with a fold inside the
// base64, the short encoding name "b", and a data URI. They must give the same four bytes.
TEST(VCardReader, DecodesInlinePhotosInEachSpelling) {
    // "PNG" with its magic bytes, base64 of 89 50 4E 47.
    const char* texts[] = {
        "BEGIN:VCARD\nVERSION:2.1\nPHOTO;ENCODING=BASE64;TYPE=PNG:\n iVBORw==\n\nEND:VCARD\n",
        "BEGIN:VCARD\nVERSION:2.1\nPHOTO;PNG;BASE64:iVBO\n Rw==\nEND:VCARD\n",
        "BEGIN:VCARD\nVERSION:3.0\nPHOTO;ENCODING=b;TYPE=image/png:iVBORw==\nEND:VCARD\n",
        "BEGIN:VCARD\nVERSION:4.0\nPHOTO:data:image/png;base64,iVBORw==\nEND:VCARD\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto cards = ce::read_vcards(text);
        ASSERT_EQ(cards.size(), 1u);
        ASSERT_TRUE(cards[0].has_value());
        // Four bytes are no complete picture, so this also shows that the record carries the
        // decoded bytes without checking that they form an image.
        EXPECT_EQ(ce::contact_record_of(*cards[0]).photo,
                  (std::vector<std::uint8_t>{0x89, 0x50, 0x4E, 0x47}));
    }
    // A photo that is a link, or base64 that does not decode, is no photo.
    for (const char* text : {"BEGIN:VCARD\nPHOTO;VALUE=uri:http://example.org/a.jpg\nEND:VCARD\n",
                             "BEGIN:VCARD\nPHOTO;ENCODING=b:iV*ORw==\nEND:VCARD\n",
                             "BEGIN:VCARD\nPHOTO;ENCODING=b:\nEND:VCARD\n"}) {
        const auto cards = ce::read_vcards(text);
        ASSERT_EQ(cards.size(), 1u);
        // The card itself must still be read, with just its photo left out. In the second text the
        // '*' is outside the base64 alphabet; in the third the value is empty.
        EXPECT_TRUE(ce::contact_record_of(*cards[0]).photo.empty()) << text;
    }
}

} // namespace
