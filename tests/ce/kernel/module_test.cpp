/*
 * Checks the module path and instance handle that the program is given, including how a path is
 * cut to fit a small buffer. The path is state of the whole process, so a test that sets another
 * one holds a guard that puts it back.
 */
#include "ce/kernel/module.h"

#include "ce/kernel/last_error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Restores the program's own module path when a test that set another one ends.
struct ModulePathOverride {
    explicit ModulePathOverride(std::u16string_view path) { ce::set_module_path(path); }
    // An empty path brings back the program's own.
    ~ModulePathOverride() { ce::set_module_path(u""); }
};

TEST(Module, AProgramOutsideTheRootCountsAsOneOfTheProgramFolder) {
    char16_t buffer[1024];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, 1024);
    EXPECT_EQ(std::u16string(buffer, length), u"\\Program Files\\Hearthpane\\ce_tests");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST(Module, CopiesAndTruncatesAsThePlatformDoes) {
    // Needs its name: an unnamed guard would end with this statement and undo the path at once.
    ModulePathOverride module(u"\\Program Files\\X\\X.exe"); // 22 units
    char16_t buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), u'#');

    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 32), 22u);
    EXPECT_EQ(std::u16string(buffer), u"\\Program Files\\X\\X.exe");
    // The smallest buffer that holds everything: 22 units and the terminator.
    EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), buffer, 23), 22u);

    // One unit short: the result is the size, the text is cut and still terminated.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 22), 22u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // 21 units of text remain, as the terminator takes the last place.
    EXPECT_EQ(std::u16string(buffer), u"\\Program Files\\X\\X.ex");
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 1), 1u);
    EXPECT_EQ(buffer[0], u'\0');
    // With no room even for a terminator the result is 0.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    // The address of a local serves as a handle that belongs to no module.
    int other_module = 0;
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(&other_module), buffer, 32), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Module, TheInstanceHandleIsStable) {
    HMODULE instance = GetModuleHandleW(nullptr);
    EXPECT_NE(instance, nullptr);
    EXPECT_NE(instance, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetModuleHandleW(nullptr), instance);
    EXPECT_EQ(GetModuleHandleW(u"coredll.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

} // namespace
