/*
 * Checks the record that lets a FontResolver answer without loading fontconfig. The first tests
 * turn a FontFaceRecord into text and back, and require damaged text to be refused whole. The
 * others run resolvers one after another on the same record file: an earlier one resolves and
 * records, a later one reads, and loaded_fontconfig() tells whether the record was enough. Answers
 * are compared with those of a resolver without a record, so a stale or damaged record shows up as
 * a different path or index.
 */
#include "ce/gdi/font_face_cache.h"
#include "ce/gdi/font_lookup.h"

#include "tests/support/host_file.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

ce::FontFaceRecord sample_record() {
    ce::FontFaceRecord record;
    // The strings hold line breaks, spaces and colons, the very characters the format uses around
    // its fields, so only the length written before each string can tell where it ends.
    record.context = "fontconfig 21401\nLANG=5:C.UTF8\n";
    record.inputs.push_back({"/etc/fonts/fonts.conf", {true, 2049, 77, 2940, -5, 1700000000}});
    // An input whose stamp holds nothing but default values must survive the round trip too.
    record.inputs.push_back({"/home/x/.fonts.conf", {}});
    record.faces.push_back(
        {"Two Words: 1 ", true, false, "/usr/share/fonts/a b.ttc", 3, {true, 1, 2, 3, 4, 5}});
    return record;
}

TEST(FontFaceRecord, ReadsBackWhatWasWritten) {
    const ce::FontFaceRecord record = sample_record();
    const auto read = ce::parse_font_face_record(ce::format_font_face_record(record));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, record);
}

TEST(FontFaceRecord, DamagedRecordsAreRefusedWhole) {
    const std::string good = ce::format_font_face_record(sample_record());
    // Replaces the first occurrence in the good text. The expectation names a pattern that is not
    // there before replace throws on npos.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each case breaks one thing and leaves the rest valid. The context is 31 bytes long, so "C 3"
    // to "C 9" claims 91; the twenty nines exceed the largest 64-bit number; and the path with the
    // zero byte keeps its 7 characters, so its length still fits and only the byte itself is
    // wrong. The explicit 7 is needed because the literal would otherwise end at that byte.
    const std::string cases[] = {
        "",
        good.substr(0, good.size() - 1), // the last line unended
        good.substr(0, good.size() / 2), // cut in the middle
        replaced("hp-font-faces 1", "hp-font-faces 2"),
        replaced("C 3", "C 9"), // a length beyond its text
        replaced("21:/etc/fonts/fonts.conf", "99999999999999999999:/etc"),
        replaced(" 1 0 24:", " 2 0 24:"),  // a flag that is neither 0 nor 1
        replaced(" 3 1 1 2", " -1 1 1 2"), // a negative face index
        replaced("a b.ttc", std::string("a\0b.ttc", 7)),
        good + "I 1:/ 0 0 0 0 0 0 \n", // an input after the faces
        good + "X \n",
        replaced("2940", "29x0"),
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(ce::parse_font_face_record(text)) << text;
    }
}

// A fontconfig configuration of its own (the system's, and an include that is missing at first),
// so that a test can change what the faces resolve to.
class FontResolverTest : public testing::Test {
protected:
    // CE_FONT_FILE is unset because a file pinned there serves find_font_file whatever the face.
    FontResolverTest()
        : config_(device_.host("Temp/fonts.conf"))
        , extra_(device_.host("Temp/extra.conf"))
        , record_(device_.host("Temp/font-faces"))
        , file_("FONTCONFIG_FILE", config_.string())
        , unpinned_("CE_FONT_FILE", std::nullopt) {
        // ignore_missing lets the configuration load while extra_ does not exist. Tests that
        // create extra_ later thus change the configuration without touching this file.
        test::put_file(config_, "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                "  <include>/etc/fonts/fonts.conf</include>\n"
                                "  <include ignore_missing=\"yes\">" +
                                    extra_.string() + "</include>\n</fontconfig>\n");
    }

    // What the faces resolve to through `resolver`, beside a fresh resolution without a record.
    void expect_fresh_answers(ce::FontResolver& resolver) {
        ce::FontResolver fresh({});
        for (const auto& [family, bold] : {std::pair("Tahoma", false), std::pair("Tahoma", true),
                                           std::pair("DejaVu Serif", true)}) {
            const auto expected = fresh.resolve(family, bold, false);
            const auto got = resolver.resolve(family, bold, false);
            // A failed ASSERT leaves only this helper, not the test that called it; it also guards
            // the dereferences below.
            ASSERT_TRUE(expected && got) << family;
            EXPECT_EQ(got->path, expected->path) << family << " bold " << bold;
            EXPECT_EQ(got->index, expected->index) << family;
        }
    }

    // The bare file name, or an empty string when nothing was found, so that a failed lookup shows
    // as a plain mismatch.
    std::string tahoma_file(ce::FontResolver& resolver) {
        const auto found = resolver.resolve("Tahoma", false, false);
        return found ? fs::path(found->path).filename().string() : std::string();
    }

    // The order of these members matters: the paths are built from device_, and file_ takes its
    // value from config_, so each must be declared after what it uses.
    test::ScratchDevice device_;
    fs::path config_;
    fs::path extra_;
    fs::path record_;
    test::ScopedEnv file_;
    test::ScopedEnv unpinned_;
};

TEST_F(FontResolverTest, AStartWithEveryFaceRecordedDoesNotLoadFontconfig) {
    {
        // The empty second argument is a settling time of zero. The fixture wrote the
        // configuration moments ago, so with a longer time nothing would be recorded.
        ce::FontResolver first(record_, {});
        expect_fresh_answers(first);
        EXPECT_TRUE(first.loaded_fontconfig());
    }
    ASSERT_TRUE(fs::exists(record_));
    ce::FontResolver second(record_, {});
    expect_fresh_answers(second);
    // The flag belongs to this resolver; the fresh one that expect_fresh_answers creates for
    // comparison does not affect it.
    EXPECT_FALSE(second.loaded_fontconfig());

    // A face not asked for before needs fontconfig once, and is recorded beside the others.
    ce::FontResolver third(record_, {});
    EXPECT_TRUE(third.resolve("DejaVu Sans Mono", false, false));
    EXPECT_TRUE(third.loaded_fontconfig());
    // The third resolver asked for one face only. That the fourth needs no fontconfig for all four
    // shows that adding a face kept the three recorded earlier.
    ce::FontResolver fourth(record_, {});
    expect_fresh_answers(fourth);
    EXPECT_TRUE(fourth.resolve("DejaVu Sans Mono", false, false));
    EXPECT_FALSE(fourth.loaded_fontconfig());
}

TEST_F(FontResolverTest, AChangedConfigurationIsNotAnsweredFromTheRecord) {
    {
        ce::FontResolver first(record_, {});
        EXPECT_EQ(tahoma_file(first), "DejaVuSans.ttf");
    }
    // The include that was missing appears and maps the face elsewhere.
    test::put_file(extra_, "<?xml version=\"1.0\"?>\n<fontconfig><match>"
                           "<test name=\"family\"><string>Tahoma</string></test>"
                           "<edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
                           "<string>DejaVu Serif</string></edit></match></fontconfig>\n");
    {
        ce::FontResolver second(record_, {});
        EXPECT_EQ(tahoma_file(second), "DejaVuSerif.ttf");
        EXPECT_TRUE(second.loaded_fontconfig());
        // Also records the faces that tahoma_file did not ask for. Without this call the third
        // resolver would have to load fontconfig for them.
        expect_fresh_answers(second);
    }
    // The record now describes the new configuration and serves it.
    ce::FontResolver third(record_, {});
    expect_fresh_answers(third);
    EXPECT_FALSE(third.loaded_fontconfig());

    // Another environment (here the languages fontconfig reads) is another context.
    test::ScopedEnv language("FC_LANG", "de");
    ce::FontResolver fourth(record_, {});
    expect_fresh_answers(fourth);
    EXPECT_TRUE(fourth.loaded_fontconfig());
}

TEST_F(FontResolverTest, ADamagedRecordIsIgnoredAndWrittenAnew) {
    // The F line maps Tahoma to /dev/zero, so a reader that kept the legible part of the damaged
    // record would give a path that differs from the fresh one.
    test::put_file(record_,
                   "hp-font-faces 1\nC 5:fonts\nF 6:Tahoma 0 0 9:/dev/zero 0 1 0 0 0 0 0 \n"
                   "garbage");
    {
        ce::FontResolver damaged(record_, {});
        expect_fresh_answers(damaged);
        EXPECT_TRUE(damaged.loaded_fontconfig());
    }
    // The damaged text has been replaced by a record that parses.
    EXPECT_TRUE(ce::parse_font_face_record(test::file_contents(record_)));
    ce::FontResolver next(record_, {});
    expect_fresh_answers(next);
    EXPECT_FALSE(next.loaded_fontconfig());
}

TEST_F(FontResolverTest, NothingIsRecordedWhileTheConfigurationIsFreshlyChanged) {
    // The configuration file was written just now: within the settling time of an hour.
    ce::FontResolver resolver(record_, std::chrono::hours(1));
    // Holding back the record must not change the answers.
    expect_fresh_answers(resolver);
    EXPECT_FALSE(fs::exists(record_));
}

TEST_F(FontResolverTest, NothingIsRecordedForAConfigurationThatReadsTheWorkingFolder) {
    // Every element names a relative path, whose target depends on the folder the process runs in;
    // a recorded answer could be wrong for a process started elsewhere.
    for (const char* element :
         {"<dir prefix=\"cwd\">fonts</dir>", "<dir>fonts</dir>", "<cachedir>cache</cachedir>",
          "<include prefix='cwd' ignore_missing=\"yes\">x.conf</include>"}) {
        test::put_file(extra_, std::string("<?xml version=\"1.0\"?>\n<fontconfig>") + element +
                                   "</fontconfig>\n");
        ce::FontResolver resolver(record_, {});
        expect_fresh_answers(resolver);
        EXPECT_FALSE(fs::exists(record_)) << element;
    }
    // Here the relative name is in the variable itself and not in an element of the configuration.
    test::ScopedEnv relative("FONTCONFIG_FILE", "fonts.conf");
    ce::FontResolver resolver(record_, {});
    EXPECT_TRUE(resolver.resolve("Tahoma", false, false));
    EXPECT_FALSE(fs::exists(record_));
}

TEST_F(FontResolverTest, ThreadsShareOneResolver) {
    ce::FontResolver fresh({});
    const auto expected = fresh.resolve("DejaVu Serif", true, false);
    ASSERT_TRUE(expected);
    // No record exists yet, so the threads meet in the first load and in the recording, not just
    // in finished answers.
    ce::FontResolver shared(record_, {});
    // One slot per thread: each writes only its own element, so the vector needs no lock.
    std::vector<std::string> found(4);
    {
        // The jthreads join when this block ends, before found is read.
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < found.size(); ++i) {
            threads.emplace_back([&, i] {
                for (int round = 0; round < 20; ++round) {
                    // Alternating two faces makes lookups of different faces overlap; only the
                    // bold one is kept for comparison.
                    const bool bold = round % 2 == 0;
                    const auto file = shared.resolve(bold ? "DejaVu Serif" : "Tahoma", bold, false);
                    if (file && bold) {
                        found[i] = file->path;
                    }
                }
            });
        }
    }
    for (const std::string& path : found) {
        EXPECT_EQ(path, expected->path);
    }
}

} // namespace
