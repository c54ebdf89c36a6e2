/*
 * Tests the registry helpers: splitting a path into root and subkey, and reading and writing
 * DWORD, bool and string values below it. Values go in through the reg_set functions or, where a
 * test needs other bytes or types, through set_raw; they are read back with the reg_get functions
 * or looked at directly with type_and_size and key_exists. Tests that use the registry make their
 * ScratchDevice first. A failed read must leave its out as it was, so outs start with marks such
 * as 77 or kept.
 */
#include "platform/registry.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";

// Stores the given bytes under any type without adding a NUL, and creates the key when it is
// missing. Returns the error of the call that failed; tests assert it, since a failed write would
// otherwise look like a refused read.
LONG set_raw(const char16_t* subkey, const char16_t* name, DWORD type,
             const std::vector<BYTE>& data) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr);
    if (result == ERROR_SUCCESS) {
        result = RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
        RegCloseKey(key);
    }
    return result;
}

// The type and size of a value under HKEY_CURRENT_USER; nothing when it cannot be read.
std::optional<std::pair<DWORD, DWORD>> type_and_size(const char16_t* subkey, const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = REG_NONE;
    DWORD size = 0;
    // With a null data pointer the call only reports type and size, so no buffer is needed.
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    // Closed before the result is looked at, so that a missing value leaks no handle; the test
    // that counts handles calls this too.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::make_pair(type, size);
}

bool key_exists(const char16_t* subkey) {
    HKEY key = nullptr;
    // Opens and does not create, for the check would otherwise make the key it asks about.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

TEST(RegistryPath, SplitsAtTheRootNameAndTheOneCharacterBehindIt) {
    struct Case {
        const char* path;
        HKEY root;
        std::u16string subkey;
    };
    const std::vector<Case> cases = {
        {"HKEY_CURRENT_USER\\Software\\TALO", HKEY_CURRENT_USER, u"Software\\TALO"},
        {"HKEY_LOCAL_MACHINE\\System\\State", HKEY_LOCAL_MACHINE, u"System\\State"},
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT, u""},
        {"HKEY_USERS\\", HKEY_USERS, u""},
        // Only the prefix is tested, and whatever character follows it is dropped.
        {"HKEY_USERSX\\a", HKEY_USERS, u"\\a"},
        {"HKEY_CURRENT_USER/a/b", HKEY_CURRENT_USER, u"a/b"},
        // Each byte becomes one unit, through the code page as all 8-bit text.
        {"HKEY_CURRENT_USER\\\xC4", HKEY_CURRENT_USER, u"\u00C4"},
        {"HKEY_CURRENT_USER\\\x80\x9F", HKEY_CURRENT_USER, u"\u20AC\u0178"},
    };
    for (const auto& c : cases) {
        const auto split = split_registry_path(c.path);
        ASSERT_TRUE(split.has_value()) << c.path;
        EXPECT_EQ(split->root, c.root) << c.path;
        EXPECT_EQ(split->subkey, c.subkey) << c.path;
    }
    // Root names are matched with case and from the first character, so a small-letter name or a
    // leading backslash gives no root.
    for (const char* rootless : {"HKEY_CURRENT_CONFIG\\Software", "hkey_current_user\\Software",
                                 "Software\\TALO", "\\HKEY_CURRENT_USER\\x", "HKEY_", ""}) {
        EXPECT_FALSE(split_registry_path(rootless).has_value()) << rootless;
    }
}

TEST(RegistrySettings, AReadOfAMissingValueFailsButLeavesItsKeyBehindAndNoKeyOpen) {
    test::ScratchDevice device;
    // Taken before the first read; the helpers here close their keys, so a difference at the end
    // would come from a read that failed.
    const std::size_t handles = ce::open_handle_count();
    DWORD value = 77;
    EXPECT_FALSE(reg_get_dword(talo, u"Log", value));
    EXPECT_EQ(value, 77u);
    // A read creates its key when it is missing, which is why a mere question leaves Software\TALO
    // behind without a Log value.
    EXPECT_TRUE(key_exists(u"Software\\TALO"));
    EXPECT_FALSE(type_and_size(u"Software\\TALO", u"Log").has_value());
    std::u16string text = u"kept";
    EXPECT_FALSE(reg_get_string("HKEY_CURRENT_USER\\Software\\Other", u"Skin", text));
    EXPECT_EQ(text, u"kept");
    EXPECT_TRUE(key_exists(u"Software\\Other"));
    EXPECT_EQ(ce::open_handle_count(), handles);
}

TEST(RegistrySettings, DwordsAndBoolsRoundTrip) {
    test::ScratchDevice device;
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 0xDEADBEEF));
    DWORD value = 0;
    // Log is found as log: value names ignore case, as Windows registry names do.
    EXPECT_TRUE(reg_get_dword(talo, u"log", value));
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(type_and_size(u"Software\\TALO", u"Log"), std::make_pair(REG_DWORD, DWORD{4}));

    bool on = false;
    // 0xDEADBEEF reads as true, so the test is against zero and not against 1.
    EXPECT_TRUE(reg_get_bool(talo, u"Log", &on));
    EXPECT_TRUE(on);
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 0));
    EXPECT_TRUE(reg_get_bool(talo, u"Log", &on));
    EXPECT_FALSE(on);
    // Without an out the result still tells whether a DWORD is there.
    EXPECT_TRUE(reg_get_bool(talo, u"Log"));
    EXPECT_FALSE(reg_get_bool(talo, u"Missing"));
    on = true;
    EXPECT_FALSE(reg_get_bool(talo, u"Missing", &on));
    EXPECT_TRUE(on);
}

TEST(RegistrySettings, StringsAreStoredWithTheirNulAndReadUpToTheFirstNul) {
    test::ScratchDevice device;
    ASSERT_TRUE(reg_set_string(talo, u"Skin", u"abc"));
    // Three units and the NUL make four, at two bytes each 8.
    EXPECT_EQ(type_and_size(u"Software\\TALO", u"Skin"), std::make_pair(REG_SZ, DWORD{8}));
    std::u16string text;
    EXPECT_TRUE(reg_get_string(talo, u"SKIN", text));
    EXPECT_EQ(text, u"abc");

    ASSERT_TRUE(reg_set_string(talo, u"Language", u"\u0420\u0423\u0421\u0421\u041A\u0418\u0419"));
    EXPECT_TRUE(reg_get_string(talo, u"Language", text));
    EXPECT_EQ(text, u"\u0420\u0423\u0421\u0421\u041A\u0418\u0419");

    // Written by others: without a terminating NUL, and with one inside.
    ASSERT_EQ(set_raw(u"Software\\TALO", u"Bare", REG_SZ, {'x', 0, 'y', 0}), ERROR_SUCCESS);
    // Four bytes without a NUL are two units, so the text must end with the stored size; a reader
    // that looked for a NUL would run past it.
    EXPECT_TRUE(reg_get_string(talo, u"Bare", text));
    EXPECT_EQ(text, u"xy");
    ASSERT_EQ(set_raw(u"Software\\TALO", u"Inner", REG_SZ, {'x', 0, 0, 0, 'y', 0, 0, 0}),
              ERROR_SUCCESS);
    EXPECT_TRUE(reg_get_string(talo, u"Inner", text));
    EXPECT_EQ(text, u"x");
}

TEST(RegistrySettings, AValueOfTheWrongTypeIsRefusedAndItsOutKept) {
    test::ScratchDevice device;
    ASSERT_TRUE(reg_set_string(talo, u"Digit", u"1"));
    ASSERT_TRUE(reg_set_dword(talo, u"Number", 5));
    // The bytes are a proper text with its NUL, so the type alone gets REG_EXPAND_SZ refused.
    ASSERT_EQ(set_raw(u"Software\\TALO", u"Expand", REG_EXPAND_SZ, {'x', 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(set_raw(u"Software\\TALO", u"Short", REG_DWORD, {1, 0}), ERROR_SUCCESS);

    DWORD value = 77;
    EXPECT_FALSE(reg_get_dword(talo, u"Digit", value));
    // A REG_DWORD of two bytes is no DWORD: it would fill only half of the out.
    EXPECT_FALSE(reg_get_dword(talo, u"Short", value));
    EXPECT_EQ(value, 77u);
    EXPECT_FALSE(reg_get_bool(talo, u"Digit"));

    std::u16string text = u"kept";
    EXPECT_FALSE(reg_get_string(talo, u"Number", text));
    EXPECT_FALSE(reg_get_string(talo, u"Expand", text));
    EXPECT_EQ(text, u"kept");
}

// One byte cannot hold a UTF-16 unit, so such a value reads as empty before its type matters: even
// REG_BINARY succeeds.
TEST(RegistrySettings, AnyValueOfAtMostOneByteReadsAsTheEmptyString) {
    test::ScratchDevice device;
    ASSERT_EQ(set_raw(u"Software\\TALO", u"Empty", REG_SZ, {}), ERROR_SUCCESS);
    ASSERT_EQ(set_raw(u"Software\\TALO", u"Byte", REG_BINARY, {9}), ERROR_SUCCESS);
    ASSERT_TRUE(reg_set_string(talo, u"Nul", u""));
    for (const char16_t* name : {u"Empty", u"Byte"}) {
        std::u16string text = u"kept";
        EXPECT_TRUE(reg_get_string(talo, name, text));
        EXPECT_EQ(text, u"");
    }
    // The empty text as written by reg_set_string is its NUL: two bytes, read through REG_SZ.
    std::u16string text = u"kept";
    EXPECT_TRUE(reg_get_string(talo, u"Nul", text));
    EXPECT_EQ(text, u"");
    // The rule is for strings only: the same one-byte value is no DWORD.
    DWORD value = 77;
    EXPECT_FALSE(reg_get_dword(talo, u"Byte", value));
}

TEST(RegistrySettings, PathsWithoutAKnownRootFailWithoutTouchingTheRegistry) {
    test::ScratchDevice device;
    for (const char* path : {"HKEY_CURRENT_CONFIG\\Software\\TALO", "Software\\TALO"}) {
        DWORD value = 77;
        bool on = true;
        std::u16string text = u"kept";
        EXPECT_FALSE(reg_set_dword(path, u"Log", 1)) << path;
        EXPECT_FALSE(reg_set_string(path, u"Skin", u"x")) << path;
        EXPECT_FALSE(reg_get_dword(path, u"Log", value)) << path;
        EXPECT_FALSE(reg_get_string(path, u"Skin", text)) << path;
        EXPECT_FALSE(reg_get_bool(path, u"Log", &on)) << path;
        EXPECT_EQ(value, 77u);
        EXPECT_TRUE(on);
        EXPECT_EQ(text, u"kept");
    }
    // A read through a known root leaves a key behind, so a missing registry file shows that these
    // calls stopped at the path.
    EXPECT_FALSE(std::filesystem::exists(device.host("registry.db")));
}

} // namespace
