/*
 * Checks the reg command of ce-device from both sides: what the tool writes is read back through
 * the registry API in the test process, and the other way round. The exit code carries the
 * verdict: 0 for success, 1 for a missing value or key, 2 for words that are refused, 3 for a
 * registry that is damaged or locked. Refused calls are followed by a look into the registry,
 * since a right exit code alone would not show that nothing was stored.
 */
#include "ce/kernel/last_error.h"
#include "ce/registry/registry.h"
#include "platform/registry.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";

// The line is empty (nullopt) when the tool printed none, which differs from an empty line.
struct Outcome {
    int exit_code;
    std::optional<std::string> line;
};

// Keeps only the first line of output. The start is checked with EXPECT because gtest's ASSERT
// macros cannot be used in a function that returns a value.
Outcome reg(const std::vector<std::string>& words) {
    std::vector<std::string> args{"reg"};
    args.insert(args.end(), words.begin(), words.end());
    test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device", args);
    EXPECT_TRUE(tool.started());
    auto line = tool.read_line(30s);
    return {tool.wait(30s), line};
}

TEST(RegCommand, SetValuesAreWhatTheProgramsReadAndGetPrintsThem) {
    test::ScratchDevice device;
    EXPECT_EQ(reg({"set", talo, "Log", "--dword", "1"}).exit_code, 0);
    DWORD value = 0;
    EXPECT_TRUE(reg_get_dword(talo, u"Log", value));
    EXPECT_EQ(value, 1u);
    // The largest DWORD comes back as unsigned decimal, not as -1, and is found under a key and
    // value name in other case.
    EXPECT_EQ(reg({"set", talo, "Log", "--dword", "0xFFFFFFFF"}).exit_code, 0);
    EXPECT_EQ(reg({"get", "HKEY_CURRENT_USER\\software\\talo", "LOG"}).line, "4294967295");

    // The literal is split before the "e", which would otherwise be read as a further hex digit of
    // \x9F.
    EXPECT_EQ(reg({"set", talo, "Skin",
                   "Gr\xC3\xBC\xC3\x9F"
                   "e"})
                  .exit_code,
              0);
    std::u16string text;
    EXPECT_TRUE(reg_get_string(talo, u"Skin", text));
    EXPECT_EQ(text, u"Gr\u00FC\u00DFe");
    EXPECT_EQ(reg({"get", talo, "Skin"}).line, "Gr\xC3\xBC\xC3\x9F"
                                               "e");

    // Hex digits go in as capitals and come out in lower case, with the leading zero byte kept.
    EXPECT_EQ(reg({"set", talo, "Blob", "--binary", "00FF10"}).exit_code, 0);
    EXPECT_EQ(reg({"get", talo, "Blob"}).line, "00ff10");

    // A value written by a program is printed by the tool.
    ASSERT_TRUE(reg_set_string(talo, u"Language", u"\u0420\u0423"));
    EXPECT_EQ(reg({"get", talo, "Language"}).line, "\xD0\xA0\xD0\xA3");
}

TEST(RegCommand, GetOfAMissingValueOrKeyExitsWithOneAndCreatesNothing) {
    test::ScratchDevice device;
    // Creates the key, so that the first get misses the value alone and the second one the key.
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 1));
    const Outcome missing_value = reg({"get", talo, "Nothing"});
    EXPECT_EQ(missing_value.exit_code, 1);
    EXPECT_FALSE(missing_value.line.has_value());
    EXPECT_EQ(reg({"get", "HKEY_CURRENT_USER\\No\\Such\\Key", "Log"}).exit_code, 1);
    HKEY key = nullptr;
    // Opens only the first part of the path, so a partly created path would be noticed too.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"No", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST(RegCommand, WordsThatAreOffAreUsageErrors) {
    test::ScratchDevice device;
    // In order: no value name, an unknown verb, a root that is not accepted, no root, a negative
    // number, 2^32 (one past the largest DWORD), trailing letters, a letter that is no hex digit,
    // an odd number of digits, an unknown type.
    const std::vector<std::vector<std::string>> calls = {
        {"get", talo},
        {"frob", talo, "x"},
        {"set", "HKEY_CURRENT_CONFIG\\Software", "x", "1"},
        {"get", "Software\\TALO", "x"},
        {"set", talo, "Log", "--dword", "-1"},
        {"set", talo, "Log", "--dword", "4294967296"},
        {"set", talo, "Log", "--dword", "12abc"},
        {"set", talo, "Blob", "--binary", "0g"},
        {"set", talo, "Blob", "--binary", "abc"},
        {"set", talo, "Log", "--qword", "1"},
    };
    for (const auto& call : calls) {
        EXPECT_EQ(reg(call).exit_code, 2) << call[0] << " " << call[1] << " " << call.back();
    }
    std::u16string text;
    EXPECT_FALSE(reg_get_string(talo, u"Blob", text));
    DWORD value = 0;
    EXPECT_FALSE(reg_get_dword(talo, u"Log", value));
    EXPECT_EQ(reg({"--help"}).exit_code, 0);
}

TEST(RegCommand, MalformedWordsAreRefusedAndNothingIsWritten) {
    test::ScratchDevice device;
    // The byte cases are not valid UTF-8: a stray FF, a lone E9, the overlong form C0 AF of a
    // slash, and ED A0 80, which encodes U+D800. Each row needs at least three words, as the
    // failure message prints call[2].
    const std::vector<std::vector<std::string>> calls = {
        {"set", talo, "Log", "--dword"}, // the value forgotten
        {"set", talo, "Log", "--string"},
        {"set", talo, "Log", "--dword", "0x"},
        {"set", talo, "Log", "--dword", "1e3"},
        {"set", talo, "Bad\xFF", "x"},
        {"set", talo, "Log", "caf\xE9"},
        {"set", "HKEY_CURRENT_USER\\Software\\T\xC0\xAF", "Log", "x"},
        {"get", talo, "\xED\xA0\x80"}, // an encoded surrogate
    };
    for (const auto& call : calls) {
        EXPECT_EQ(reg(call).exit_code, 2) << call[1] << " " << call[2] << " " << call.back();
    }
    // Not even the key may exist: a set that created it before checking its words would fail here.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\TALO", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    // A string that begins with "--" is stored when it is said to be one.
    EXPECT_EQ(reg({"set", talo, "Skin", "--string", "--dword"}).exit_code, 0);
    std::u16string text;
    EXPECT_TRUE(reg_get_string(talo, u"Skin", text));
    EXPECT_EQ(text, u"--dword");
}

TEST(RegCommand, DwordsAreDecimalOrHexAndRootNamesMatchInAnyCase) {
    test::ScratchDevice device;
    struct Case {
        const char* root;
        const char* word;
        DWORD value;
    };
    // "010" is ten, not octal eight, and the hex prefix and digits may be of either case.
    const Case cases[] = {
        {"HKEY_CURRENT_USER", "010", 10},
        {"hkey_current_user", "0x10", 16},
        {"Hkey_Current_User", "0XfF", 255},
        {"HKEY_current_USER", "0", 0},
    };
    for (const Case& c : cases) {
        const std::string key = std::string(c.root) + "\\Software\\TALO";
        EXPECT_EQ(reg({"set", key, "Log", "--dword", c.word}).exit_code, 0) << c.word;
        // No case expects 12345, so a read that leaves the variable untouched cannot pass.
        DWORD value = 12345;
        EXPECT_TRUE(reg_get_dword(talo, u"Log", value));
        EXPECT_EQ(value, c.value) << c.word;
        EXPECT_EQ(reg({"get", key, "log"}).line, std::to_string(c.value));
    }
}

TEST(RegCommand, AnUnusableRegistryIsToldApartFromAMissingValue) {
    test::ScratchDevice device;
    EXPECT_EQ(reg({"get", talo, "Log"}).exit_code, 1);
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the tool runs.
    std::ofstream(device.host("registry.db"), std::ios::trunc)
        << "this is not a database, just some text";
    EXPECT_EQ(reg({"get", talo, "Log"}).exit_code, 3);
    EXPECT_EQ(reg({"set", talo, "Log", "--dword", "1"}).exit_code, 3);
}

TEST(RegCommand, ARegistryLockedByAnotherProgramIsToldApartToo) {
    test::ScratchDevice device;
    // Makes sure the database and its value exist before the lock is taken.
    ASSERT_EQ(reg({"set", talo, "Log", "--dword", "1"}).exit_code, 0);
    // A hand edit that keeps the file to itself until it is done.
    sqlite3* edit = nullptr;
    ASSERT_EQ(sqlite3_open(device.host("registry.db").c_str(), &edit), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once. In WAL mode it would still let readers in; the
    // exclusive locking mode keeps them out as well.
    ASSERT_EQ(sqlite3_exec(edit, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    EXPECT_EQ(reg({"get", talo, "Log"}).exit_code, 3);
    // In exclusive locking mode the end of a transaction does not release the file; closing the
    // connection does. The value must then read as before.
    sqlite3_exec(edit, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(edit);
    EXPECT_EQ(reg({"get", talo, "Log"}).line, "1");
}

} // namespace
