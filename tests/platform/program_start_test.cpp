/*
 * Starts programs on a scratch device and checks the command lines they receive. The fixture puts
 * a recorder in the place of the browser, the mail client and the application, so a start leaves a
 * record instead of opening anything. A test calls the start functions, waits until the expected
 * number of launches is recorded, and compares them. Starts are not waited for by the caller, so a
 * test must wait before it looks.
 */
#include "platform/program_start.h"

#include "platform/message_store_names.h"
#include "platform/registry.h"

#include "tests/support/device_log.h"
#include "tests/support/launch_record.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using test::Launch;

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";

class ProgramStartTest : public ::testing::Test {
protected:
    ProgramStartTest() {
        for (const char* program :
             {"Windows/iexplore.exe", "Windows/Tmail.exe", "Program Files/Hearthpane/x.exe"}) {
            test::install_recorder(device, program);
        }
    }

    test::ScratchDevice device;
};

TEST_F(ProgramStartTest, ExecuteFileExpandsLogsAndHandsTheParametersOverAsGiven) {
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 1));
    EXPECT_TRUE(execute_file(u"%app_path%/x.exe", u"lock"));
    EXPECT_TRUE(execute_file(u"%app_path%/x.exe", u"-a \"b c\"; rm x"));
    EXPECT_FALSE(execute_file(u"%app_path%/missing.exe", u"lock"));
    // The starts are not waited for, so they may record in either order.
    auto launches = test::wait_for_launches(device, 2);
    // Launch sorts by program and then by text; '-' comes before 'l', so the parameters with the
    // dash stand first.
    std::sort(launches.begin(), launches.end());
    EXPECT_EQ(launches, (std::vector<Launch>{{"x.exe", "-a \"b c\"; rm x"}, {"x.exe", "lock"}}));
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 0));
    // The start that failed is logged too, so three lines stand against two launches. %app_path%
    // is already expanded here, and the lines keep the order of the calls.
    EXPECT_EQ(test::log_text(device, "platform_tests"),
              "execute_file(\\Program Files\\Hearthpane\\x.exe} {lock)\n"
              "execute_file(\\Program Files\\Hearthpane\\x.exe} {-a \"b c\"; rm x)\n"
              "execute_file(\\Program Files\\Hearthpane\\missing.exe} {lock)\n");
}

TEST_F(ProgramStartTest, TheBrowserAndTheMailClientGetTheirTextAsOneArgument) {
    // Spaces, & and $(id) must arrive untouched: a command line passed through a shell would split
    // it or run parts of it.
    open_url(u"http://example.com/a b?x=1&y=$(id)");
    run_mail_client(u"mailto:ann smith@example.com");
    const auto launches = test::wait_for_launches(device, 2);
    ASSERT_EQ(launches.size(), 2u);
    // The two starts do not wait for each other.
    EXPECT_TRUE(std::find(launches.begin(), launches.end(),
                          Launch{"iexplore.exe", "http://example.com/a b?x=1&y=$(id)"}) !=
                launches.end());
    EXPECT_TRUE(std::find(launches.begin(), launches.end(),
                          Launch{"Tmail.exe", "mailto:ann smith@example.com"}) != launches.end());
}

TEST_F(ProgramStartTest, OnlyWebPagesOpenInTheBrowser) {
    // These schemes are refused, FTP in capitals included, so no launch may come from them.
    for (const char16_t* refused :
         {u"file:\\Windows\\x.exe", u"javascript:alert(1)", u"FTP://example.com", u"tel:123"}) {
        open_url(refused);
    }
    open_url(u"www.example.com/-kiosk");
    open_url(u"-kiosk");
    open_url(u"HTTPS://example.com");
    auto launches = test::wait_for_launches(device, 3);
    std::sort(launches.begin(), launches.end());
    EXPECT_EQ(launches, (std::vector<Launch>{{"iexplore.exe", "HTTPS://example.com"},
                                             {"iexplore.exe", "http://-kiosk"},
                                             {"iexplore.exe", "http://www.example.com/-kiosk"}}));
}

TEST_F(ProgramStartTest, FindInstalledFileLooksInTheInstallFolder) {
    const char* apps = "HKEY_LOCAL_MACHINE\\Software\\Apps\\TALO Parleo";
    std::u16string path = u"unchanged";
    // Without an InstallDir value there is no path to build, so the out keeps its text.
    EXPECT_FALSE(find_installed_file(u"TALO Parleo", u"Parleo.exe", path));
    EXPECT_EQ(path, u"unchanged");

    ASSERT_TRUE(reg_set_string(apps, u"InstallDir", u"\\Program Files\\Chat"));
    // The value is there but the file is not: the result is false, yet the path has been written.
    // Only the result tells whether the file exists.
    EXPECT_FALSE(find_installed_file(u"TALO Parleo", u"Parleo.exe", path));
    EXPECT_EQ(path, u"\\Program Files\\Chat\\Parleo.exe");

    std::filesystem::create_directories(device.host("Program Files/Chat"));
    std::ofstream(device.host("Program Files/Chat/Parleo.exe")) << "x";
    path.clear();
    EXPECT_TRUE(find_installed_file(u"TALO Parleo", u"Parleo.exe", path));
    EXPECT_EQ(path, u"\\Program Files\\Chat\\Parleo.exe");
}

TEST_F(ProgramStartTest, TheSmsComposerOpensOnTheSmsStoreWithEachValueQuoted) {
    test::ScopedEnv stores("CE_MESSAGE_STORES", "ActiveSync,SMS=4");
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 1));
    EXPECT_EQ(get_message_store_names(), (std::vector<std::u16string>{u"ActiveSync", u"SMS"}));
    EXPECT_TRUE(has_sms_store());
    compose_sms(u"123", u"");
    // Waiting for the first composer here fixes the order of the records, so the list below needs
    // no sorting. The count includes earlier launches, hence 1 here and 2 below.
    ASSERT_EQ(test::wait_for_launches(device, 1).size(), 1u);
    // Quotes inside a value are dropped, since the value itself is put in quotes: +1 "555" 0100
    // becomes "+1 555 0100".
    compose_sms(u"+1 \"555\" 0100", u"see \"you\" ; at 5");
    EXPECT_EQ(test::wait_for_launches(device, 2),
              (std::vector<Launch>{
                  {"Tmail.exe", "-service \"SMS\" -to \"123\" -body \"\""},
                  {"Tmail.exe", "-service \"SMS\" -to \"+1 555 0100\" -body \"see you ; at 5\""},
              }));
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 0));
    const std::string log = test::log_text(device, "platform_tests");
    EXPECT_NE(log.find("Store name: ActiveSync\nStore name: SMS\n"), std::string::npos) << log;
    EXPECT_NE(log.find("cmd_line = -service \"SMS\" -to \"123\" -body \"\"\n"), std::string::npos)
        << log;
}

TEST_F(ProgramStartTest, WithoutAnSmsStoreOrMessagingNothingIsComposed) {
    // Store names are compared with case, so sms does not count as SMS.
    for (const char* setting : {"ActiveSync,Outlook,sms", "none", "absent"}) {
        test::ScopedEnv stores("CE_MESSAGE_STORES", setting);
        EXPECT_FALSE(has_sms_store()) << setting;
        compose_sms(u"123", u"x");
    }
    test::ScopedEnv absent("CE_MESSAGE_STORES", "absent");
    EXPECT_TRUE(get_message_store_names().empty());
    // The marker start bounds the wait: a composer started above would most likely be recorded
    // by then.
    run_mail_client(u"marker");
    EXPECT_EQ(test::wait_for_launches(device, 1), (std::vector<Launch>{{"Tmail.exe", "marker"}}));
}

} // namespace
