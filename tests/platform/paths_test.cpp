/*
 * Checks how device paths are split, joined, compared and expanded, and how folders are created
 * and disks measured. Cases that are only text run through tables in this process. Macros that
 * depend on the running module need a program inside the device, so a probe is copied into the
 * scratch device and run as a child, and its output lines are compared. The steps of
 * create_directories are read back from the log, which LogFile switches on.
 */
#include "platform/paths.h"

#include "ce/device/device_root.h"
#include "ce/locale/utf8.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string utf8(const std::u16string& text) {
    return ce::to_utf8(text);
}

TEST(Paths, TextOperationsTakeBothSeparators) {
    // dot is an index into the whole path, or -1 when the last component has no dot. In
    // "a/b\\c.txt" it is 5.
    struct Case {
        const char16_t* path;
        const char16_t* file_name;
        const char16_t* directory;
        const char16_t* parent;
        int dot;
        const char16_t* without_extension;
        const char16_t* base_name;
    };
    // A dot before the last separator does not count, and of several dots the last one wins.
    // get_parent_directory differs from get_directory only when the path ends in a separator,
    // which it drops first: "\\Temp\\" gives "\\". In ".hidden" the whole name is the extension,
    // so the base name is empty.
    const Case cases[] = {
        {u"a/b\\c.txt", u"c.txt", u"a/b\\", u"a/b\\", 5, u"a/b\\c", u"c"},
        {u"c.txt", u"c.txt", u"", u"", 1, u"c", u"c"},
        {u"a.b\\c", u"c", u"a.b\\", u"a.b\\", -1, u"a.b\\c", u"c"},
        {u"x.tar.gz", u"x.tar.gz", u"", u"", 5, u"x.tar", u"x.tar"},
        {u"\\Temp\\", u"", u"\\Temp\\", u"\\", -1, u"\\Temp\\", u""},
        {u"\\Temp\\\\", u"", u"\\Temp\\\\", u"\\Temp\\", -1, u"\\Temp\\\\", u""},
        {u"\\", u"", u"\\", u"", -1, u"\\", u""},
        {u"", u"", u"", u"", -1, u"", u""},
        {u"/Windows/.hidden", u".hidden", u"/Windows/", u"/Windows/", 9, u"/Windows/", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.path));
        EXPECT_EQ(get_file_name(c.path), c.file_name);
        EXPECT_EQ(get_directory(c.path), c.directory);
        EXPECT_EQ(get_parent_directory(c.path), c.parent);
        EXPECT_EQ(find_extension_dot(c.path), c.dot);
        EXPECT_EQ(strip_extension(c.path), c.without_extension);
        EXPECT_EQ(get_base_name(c.path), c.base_name);
    }
    EXPECT_EQ(strip_trailing_separator(u"\\Temp//"), u"\\Temp/"); // only one is removed
    EXPECT_EQ(join_path(u"\\Temp\\", u"f"), u"\\Temp\\f");
    // A forward slash at the end of the folder is replaced by a backslash, and an empty folder
    // adds no separator at all.
    EXPECT_EQ(join_path(u"\\Temp/", u"f"), u"\\Temp\\f");
    EXPECT_EQ(join_path(u"", u"f"), u"f");
    EXPECT_EQ(join_path(u"\\", u"Storage Card"), u"\\Storage Card");
}

TEST(Paths, ComparisonsAreExpandedAndIgnoreCaseAndOneTrailingSeparator) {
    EXPECT_TRUE(paths_equal(u"\\Windows\\", u"\\WINDOWS"));
    EXPECT_TRUE(paths_equal(u"%windows%/start menu", u"\\Windows\\Start Menu\\"));
    EXPECT_FALSE(paths_equal(u"\\Windows", u"\\Windows2"));
    // The normal form has its macros expanded, its separators turned to backslashes, its letters
    // in lower case and one trailing separator removed.
    EXPECT_EQ(normalize_path(u"%my_documents%/Contacts/"), u"\\my documents\\contacts");

    EXPECT_TRUE(is_path_under(u"\\Storage Card", u"\\storage card\\My Documents"));
    // A folder counts as being under itself.
    EXPECT_TRUE(is_path_under(u"\\Storage Card", u"\\Storage Card"));
    EXPECT_TRUE(is_path_under(u"\\Storage Card\\", u"\\Storage Card\\x"));
    EXPECT_FALSE(is_path_under(u"\\Storage Card", u"\\Storage"));
    // A folder holds only what lies behind a separator after it.
    EXPECT_FALSE(is_path_under(u"\\My", u"\\My Documents"));
}

TEST(Paths, MacrosOnlyAtTheVeryStartAndCaseSensitive) {
    test::ScratchDevice device;
    struct Case {
        const char16_t* path;
        const char16_t* expanded;
    };
    // Slashes turn into backslashes even where no macro is expanded. Only one macro is taken, so
    // in "%windows%%windows%" the second stays as text, as does a name without its closing percent
    // sign.
    const Case cases[] = {
        {u"/Temp/x.txt", u"\\Temp\\x.txt"},
        {u"%windows%/x", u"\\Windows\\x"},
        {u"%my_documents%", u"\\My Documents"},
        {u"%startup%\\a.lnk", u"\\Windows\\StartUp\\a.lnk"},
        {u"%programs%/Games", u"\\Windows\\Start Menu\\Programs\\Games"},
        {u"%start_menu%", u"\\Windows\\Start Menu"},
        {u"%program_files%/Hearthpane", u"\\Program Files\\Hearthpane"},
        {u"a/%app_path%", u"a\\%app_path%"},
        {u"%APP_PATH%/x", u"%APP_PATH%\\x"},
        {u"%windows%%windows%", u"\\Windows%windows%"},
        {u"%windows", u"%windows"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.path));
        EXPECT_EQ(expand_path(c.path), c.expanded);
        EXPECT_EQ(expand_path_macros(c.path), c.expanded);
    }
    // An unknown folder number gives an empty text.
    EXPECT_EQ(get_special_folder(0x1234), u"");
}

// The probe program installed in the scratch device as \Program Files\X\X.exe.
std::filesystem::path install_probe(const test::ScratchDevice& device) {
    const auto program = device.host("Program Files/X/X.exe");
    // The folder X must be made first, since copy_file creates no folders. It also throws if the
    // target exists, so the probe can be installed once per device.
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(test::test_program("path_probe"), program);
    return program;
}

// Collects the child's output lines until read_line has no more, and only then waits for the exit
// code, which is passed on if the caller wants it.
std::vector<std::string> run(const std::filesystem::path& program,
                             const std::vector<std::string>& args, int* exit_code = nullptr) {
    test::SpawnedProcess process(program, args);
    // EXPECT and not ASSERT, because the fatal form works only in functions that return void.
    EXPECT_TRUE(process.started());
    std::vector<std::string> lines;
    while (auto line = process.read_line(10s)) {
        lines.push_back(*line);
    }
    const int code = process.wait(10s);
    if (exit_code) {
        *exit_code = code;
    }
    return lines;
}

TEST(Paths, ModuleMacrosInAProgramOfTheDevice) {
    test::ScratchDevice device;
    const auto program = install_probe(device);
    // Starts at -1 so that a 0 can only have come from the child.
    int exit_code = -1;
    // %app_name% keeps the extension, so "%app_name%.txt" becomes "X.exe.txt". Nothing is put
    // between a macro and the text after it: "%app_path%x" ends in "Xx".
    const auto lines = run(program,
                           {"--app-path", "%app_name%.txt", "%app_path%", "%app_full_name%",
                            "%app_path%/skins/bin", "%app_path%x", "/Temp/%app_name%"},
                           &exit_code);
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"\\Program Files\\X\\X.exe", "X.exe.txt",
                                               "\\Program Files\\X", "\\Program Files\\X\\X.exe",
                                               "\\Program Files\\X\\skins\\bin",
                                               "\\Program Files\\Xx", "\\Temp\\%app_name%"}));

    // The same when the device root is named through a link.
    const auto link = device.root().string() + "-link";
    // The probe is started by its real path while CE_ROOT names the link, so the two must be
    // resolved to the same folder before the device path can be cut out.
    std::filesystem::create_directory_symlink(device.root(), link);
    ::setenv("CE_ROOT", link.c_str(), 1);
    EXPECT_EQ(run(program, {"%app_full_name%"}),
              (std::vector<std::string>{"\\Program Files\\X\\X.exe"}));
    ::setenv("CE_ROOT", device.root().c_str(), 1);
    // Removes the link itself, not the device behind it. CE_ROOT already names the real root
    // again.
    std::filesystem::remove(link);
}

// Turns a log file back into text. A missing file or mark gives a text of its own, which then
// shows up in the failed comparison.
std::u16string read_utf16_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    const std::string bytes = out.str();
    std::u16string text;
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') {
        return u"(no byte-order mark)";
    }
    // Starts after the two bytes of the mark and joins pairs, low byte first: 41 00 is "A".
    // Without the unsigned casts a byte such as E9 would be sign-extended to FFE9. An odd last
    // byte is left out.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
}

TEST(Paths, AModulePathTooLongForItsBufferEndsTheProgram) {
    test::ScratchDevice device;
    const auto program = install_probe(device);
    int exit_code = -1;
    // The exit code is 0 here as well, so the missing output is what shows that the program ended
    // early.
    EXPECT_TRUE(run(program, {"--long-module"}, &exit_code).empty()); // never "survived"
    EXPECT_EQ(exit_code, 0);

    // With the log on, the broken invariant is its last line. (The module values are kept from the
    // first expansion, so the log file keeps the program's own name.)
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    exit_code = -1;
    // The first argument expands a module macro before the long path is tried, and its line
    // "X.exe" is still printed.
    EXPECT_EQ(run(program, {"%app_name%", "--long-module"}, &exit_code),
              (std::vector<std::string>{"X.exe"}));
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(read_utf16_file(device.host("Temp/X.exe.txt")),
              u"Gluck: path is more then MAX_PATH long @ get_app_path()\n");

    // When the log's own file name is the first expansion, the broken invariant still ends the
    // program instead of waiting on the log it is being logged through.
    exit_code = -1;
    // The switch is still on in this device's registry from above.
    EXPECT_TRUE(run(program, {"--long-module"}, &exit_code).empty());
    EXPECT_EQ(exit_code, 0);
}

// Switches the log on in the scratch device with a fresh file, and reads it back.
class LogFile {
public:
    // Each value needs its own get_log() call to be noticed: the first closes any earlier log, the
    // second starts a fresh file in the current device. Create this object after the
    // ScratchDevice, so that it is destroyed before it and its destructor still finds the device.
    LogFile() {
        reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 0);
        get_log();
        reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1);
        get_log();
        file_ = ce::host_path(u"\\Temp\\" + expand_path(u"%app_name%.txt"));
    }
    // Leaves the log off, so that the next user begins from a closed file.
    ~LogFile() {
        reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 0);
        get_log();
    }
    std::u16string text() const { return read_utf16_file(file_); }

private:
    std::filesystem::path file_;
};

TEST(Paths, CreateDirectoriesMakesEachMissingFolderFromTheTop) {
    test::ScratchDevice device;
    LogFile log;
    create_directories(u"%my_documents%/A/b/");
    EXPECT_TRUE(std::filesystem::is_directory(device.host("My Documents/A/b")));
    // One call is logged for each prefix that ends at a separator, and one for the full path. The
    // leading backslash yields the empty prefix, which fails, as does a folder that exists.
    // Neither stops the walk, and the trailing slash adds no further call.
    EXPECT_EQ(log.text(), u"CreateDirectoryW {} result=false\n"
                          u"CreateDirectoryW {\\My Documents} result=false\n"
                          u"CreateDirectoryW {\\My Documents\\A} result=true\n"
                          u"CreateDirectoryW {\\My Documents\\A\\b} result=true\n");
}

TEST(Paths, CreateDirectoriesOfARelativePathStartsBelowTheRoot) {
    test::ScratchDevice device;
    LogFile log;
    create_directories(u"Temp/x");
    EXPECT_TRUE(std::filesystem::is_directory(device.host("Temp/x")));
    // Without a leading separator there is no empty prefix, so the first try is Temp, which exists
    // already.
    EXPECT_EQ(log.text(), u"CreateDirectoryW {Temp} result=false\n"
                          u"CreateDirectoryW {Temp\\x} result=true\n");
}

TEST(Paths, DiskSizeIsTheVolumesTotal) {
    test::ScratchDevice device;
    // The true total depends on the host's disk, so only a low bound is checked. A missing folder
    // gives 0.
    EXPECT_GT(get_disk_size(u"%my_documents%"), 1000000u);
    EXPECT_EQ(get_disk_size(u"\\Missing"), 0u);
}

} // namespace
