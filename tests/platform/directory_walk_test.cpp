/*
 * Walks small folder trees and a set of storage cards on a scratch device and compares the exact
 * sequence of visitor calls with the expected one. The visitors record each path and can answer
 * false, which shows how far a refusal reaches. Links that lead back up the tree test that a walk
 * ends. The card tests also read the log file back, since the skipped card shows up only there.
 */
#include "platform/directory_walk.h"

#include "ce/device/device_root.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::u16string>;

// Records every call in order and answers false to one chosen path.
class Recorder : public FileVisitor {
public:
    // With the default empty path nothing is refused, as no reported path is empty.
    explicit Recorder(std::u16string refuse = {})
        : refuse_(std::move(refuse)) {}
    bool on_file(const std::u16string& path) override {
        // The call is recorded before it is answered, so the refused path itself appears in the
        // events.
        events.push_back(u"file " + path);
        return path != refuse_;
    }
    bool on_folder(const std::u16string& path) override {
        events.push_back(u"folder " + path);
        return path != refuse_;
    }

    Events events;

private:
    std::u16string refuse_;
};

// \My Documents\W with files and nested folders.
class WalkTree : public testing::Test {
protected:
    WalkTree() {
        for (const char* folder : {"W/A/Deep", "W/B"}) {
            std::filesystem::create_directories(
                device_.host("My Documents/" + std::string(folder)));
        }
        // "b.lnk" is created before "a.lnk", so the expected order is not simply the order of
        // creation. "readme.txt" is there to be left out by the "*.lnk" pattern.
        for (const char* file :
             {"W/b.lnk", "W/a.lnk", "W/readme.txt", "W/A/x.lnk", "W/A/Deep/y.lnk", "W/B/z.lnk"}) {
            std::ofstream(device_.host("My Documents/" + std::string(file))) << "x";
        }
    }

    Events walk(Recorder& recorder, bool recurse) {
        // The walk must return true in every test that uses this helper, including those where the
        // visitor answers false: a refusal is not a failure.
        EXPECT_TRUE(walk_directory(recorder, u"\\My Documents\\W", u"*.lnk", u"*", recurse));
        return recorder.events;
    }

    test::ScratchDevice device_;
};

TEST_F(WalkTree, FilesFirstThenEachFolderWithItsWholeTreeBeforeTheNext) {
    Recorder recorder;
    EXPECT_EQ(walk(recorder, true), (Events{
                                        u"file \\My Documents\\W\\a.lnk",
                                        u"file \\My Documents\\W\\b.lnk",
                                        u"folder \\My Documents\\W\\A",
                                        u"file \\My Documents\\W\\A\\x.lnk",
                                        u"folder \\My Documents\\W\\A\\Deep",
                                        u"file \\My Documents\\W\\A\\Deep\\y.lnk",
                                        u"folder \\My Documents\\W\\B",
                                        u"file \\My Documents\\W\\B\\z.lnk",
                                    }));
    // Without recursion the direct subfolders are still reported, but nothing inside them is.
    Recorder flat;
    EXPECT_EQ(walk(flat, false), (Events{
                                     u"file \\My Documents\\W\\a.lnk",
                                     u"file \\My Documents\\W\\b.lnk",
                                     u"folder \\My Documents\\W\\A",
                                     u"folder \\My Documents\\W\\B",
                                 }));
}

TEST_F(WalkTree, AFalseAnswerEndsOnlyTheFolderWhereItWasGiven) {
    // Refusing the first file drops the rest of W: "b.lnk" and both folders go unreported.
    Recorder first_file(u"\\My Documents\\W\\a.lnk");
    EXPECT_EQ(walk(first_file, true), (Events{u"file \\My Documents\\W\\a.lnk"}));

    // A refused folder is not entered, and its sibling B is not reported either, because the
    // refusal ends the listing of W.
    Recorder first_folder(u"\\My Documents\\W\\A");
    EXPECT_EQ(walk(first_folder, true), (Events{
                                            u"file \\My Documents\\W\\a.lnk",
                                            u"file \\My Documents\\W\\b.lnk",
                                            u"folder \\My Documents\\W\\A",
                                        }));

    // Here the refusal comes from inside A. It costs A its subfolder Deep, while W goes on with B.
    Recorder in_subfolder(u"\\My Documents\\W\\A\\x.lnk");
    EXPECT_EQ(walk(in_subfolder, true), (Events{
                                            u"file \\My Documents\\W\\a.lnk",
                                            u"file \\My Documents\\W\\b.lnk",
                                            u"folder \\My Documents\\W\\A",
                                            u"file \\My Documents\\W\\A\\x.lnk",
                                            u"folder \\My Documents\\W\\B",
                                            u"file \\My Documents\\W\\B\\z.lnk",
                                        }));
}

// Answers false to everything once it has seen `limit` calls, so that a walk that would never end
// unwinds.
class BoundedRecorder : public Recorder {
public:
    bool on_file(const std::u16string& path) override {
        // The base call stands first, so that the path is recorded even when the answer is false.
        // The 100th call is the first refused for the limit, and so is every later one, which
        // closes the open folders one after another.
        return Recorder::on_file(path) && events.size() < limit;
    }
    bool on_folder(const std::u16string& path) override {
        return Recorder::on_folder(path) && events.size() < limit;
    }
    static constexpr std::size_t limit = 100;
};

// Up and Again lead to W, which is already being walked, and C leads to A, which was entered
// earlier under its own name. Each link is reported once, and none of the files behind it appear a
// second time.
TEST_F(WalkTree, AFolderReachedAgainThroughALinkIsReportedButEnteredOnce) {
    const auto w = device_.host("My Documents/W");
    std::filesystem::create_directory_symlink("..", w / "A/Up");         // back to W
    std::filesystem::create_directory_symlink("../../W", w / "B/Again"); // W once more
    std::filesystem::create_directory_symlink("A", w / "C");             // A a second time
    BoundedRecorder recorder;
    EXPECT_EQ(walk(recorder, true), (Events{
                                        u"file \\My Documents\\W\\a.lnk",
                                        u"file \\My Documents\\W\\b.lnk",
                                        u"folder \\My Documents\\W\\A",
                                        u"file \\My Documents\\W\\A\\x.lnk",
                                        u"folder \\My Documents\\W\\A\\Deep",
                                        u"file \\My Documents\\W\\A\\Deep\\y.lnk",
                                        u"folder \\My Documents\\W\\A\\Up",
                                        u"folder \\My Documents\\W\\B",
                                        u"file \\My Documents\\W\\B\\z.lnk",
                                        u"folder \\My Documents\\W\\B\\Again",
                                        u"folder \\My Documents\\W\\C",
                                    }));
}

TEST_F(WalkTree, PathsKeepTheFolderAsGivenAndPatternsChooseWhatIsListed) {
    FileCollector collector;
    // The macro and the slashes come back as they were given; only the final slash gives way to
    // the backslash before the name. No folder here matches "do_not_search", so none is reported.
    EXPECT_TRUE(walk_directory(collector, u"%my_documents%/W/", u"*.txt", u"do_not_search", true));
    EXPECT_EQ(collector.files, (Events{u"%my_documents%/W\\readme.txt"}));
    EXPECT_TRUE(collector.folders.empty());

    // The file pattern "*" matches every file, yet this collector ends up with folders only.
    PathCollector folders;
    EXPECT_TRUE(walk_directory(folders, u"%my_documents%/W", u"*", u"*", true));
    EXPECT_EQ(folders.paths, (Events{u"%my_documents%/W\\A", u"%my_documents%/W\\A\\Deep",
                                     u"%my_documents%/W\\B"}));

    FileCollector nothing;
    // A folder that does not exist counts as an empty one: the walk succeeds without a call.
    EXPECT_TRUE(walk_directory(nothing, u"\\Missing", u"*", u"*", true));
    EXPECT_TRUE(nothing.files.empty());
    EXPECT_TRUE(nothing.folders.empty());
}

std::u16string read_log() {
    const auto path = ce::host_path(u"\\Temp\\" + expand_path(u"%app_name%.txt"));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    const std::string bytes = out.str();
    std::u16string text;
    // Each character is two bytes, low byte first: 41 00 becomes 0x0041, "A". Reading starts at
    // offset 2, where UTF-16 text has its byte order mark, and a single byte left at the end is
    // dropped. The casts to unsigned char keep bytes from 0x80 up from being sign-extended into
    // the other half.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
}

// Storage cards from CE_STORAGE_CARDS, with the log on in a fresh file.
class Cards : public testing::Test {
protected:
    Cards() {
        // "My" is the beginning of "My Documents" and must still count as another card. "Missing"
        // is listed below but gets no folder.
        for (const char* card : {"SD", "My", "Card2"}) {
            std::filesystem::create_directory(device_.host(card));
        }
        ::setenv("CE_STORAGE_CARDS", "My Documents;SD;Missing;My;Card2", 1);
        // get_log() is called while the value is 0, and only then is logging turned on. The tests
        // compare the whole file, so lines from an earlier test would break them.
        reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 0);
        get_log();
        reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1);
    }
    ~Cards() override {
        ::unsetenv("CE_STORAGE_CARDS");
        // This runs before device_ is destroyed, so logging is switched off while the scratch
        // device still exists.
        reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 0);
        get_log();
    }

    test::ScratchDevice device_;
};

TEST_F(Cards, EveryCardButTheOneHoldingMyDocuments) {
    PathCollector collector;
    EXPECT_TRUE(find_drives(collector));
    // The cards come in the order in which they are listed, not by name, and "Missing" is left out
    // without a line in the log.
    EXPECT_EQ(collector.paths, (Events{u"\\SD", u"\\My", u"\\Card2"}));
    EXPECT_EQ(read_log(), u"find_drives: mydoc={\\My Documents}\n"
                          u"skipping result={\\My Documents}\n"
                          u"returning result={\\SD}\n"
                          u"returning result={\\My}\n"
                          u"returning result={\\Card2}\n");
}

TEST_F(Cards, AFalseAnswerEndsTheEnumeration) {
    Recorder recorder(u"\\SD");
    // The enumeration returns true although the visitor stopped it, and the log ends with the
    // refused card.
    EXPECT_TRUE(find_drives(recorder));
    EXPECT_EQ(recorder.events, (Events{u"folder \\SD"}));
    EXPECT_EQ(read_log(), u"find_drives: mydoc={\\My Documents}\n"
                          u"skipping result={\\My Documents}\n"
                          u"returning result={\\SD}\n");
}

} // namespace
