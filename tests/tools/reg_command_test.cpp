#include "ce/kernel/last_error.h"
#include "ce/registry/registry.h"
#include "platform/registry.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";

struct Outcome {
    int exit_code;
    std::optional<std::string> line;
};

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
    EXPECT_EQ(reg({"set", talo, "Log", "--dword", "0xFFFFFFFF"}).exit_code, 0);
    EXPECT_EQ(reg({"get", "HKEY_CURRENT_USER\\software\\talo", "LOG"}).line, "4294967295");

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

    EXPECT_EQ(reg({"set", talo, "Blob", "--binary", "00FF10"}).exit_code, 0);
    EXPECT_EQ(reg({"get", talo, "Blob"}).line, "00ff10");

    // A value written by a program is printed by the tool.
    ASSERT_TRUE(reg_set_string(talo, u"Language", u"\u0420\u0423"));
    EXPECT_EQ(reg({"get", talo, "Language"}).line, "\xD0\xA0\xD0\xA3");
}

TEST(RegCommand, GetOfAMissingValueOrKeyExitsWithOneAndCreatesNothing) {
    test::ScratchDevice device;
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 1));
    const Outcome missing_value = reg({"get", talo, "Nothing"});
    EXPECT_EQ(missing_value.exit_code, 1);
    EXPECT_FALSE(missing_value.line.has_value());
    EXPECT_EQ(reg({"get", "HKEY_CURRENT_USER\\No\\Such\\Key", "Log"}).exit_code, 1);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"No", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST(RegCommand, WordsThatAreOffAreUsageErrors) {
    test::ScratchDevice device;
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

} // namespace
