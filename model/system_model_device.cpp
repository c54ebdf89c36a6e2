// Device state readers, program paths and launch actions of the model. Nothing is cached: every
// reader asks the system at each call.
#include "model/system_model.h"

#include "ce/kernel/builtin_library.h"
#include "ce/kernel/memory_status.h"
#include "ce/kernel/power_status.h"
#include "ce/kernel/resource_module.h"
#include "ce/phone/phone.h"
#include "model/sound_functions.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/program_start.h"
#include "platform/registry.h"
#include "skin_ui/app/application.h"

#include <string>

namespace {

constexpr const char* email_unread_key =
    "HKEY_CURRENT_USER\\System\\State\\Messages\\TotalEmail\\Unread";
constexpr const char* sms_unread_key = "HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";
constexpr const char* user_phone_key = "HKEY_CURRENT_USER\\System\\State\\Phone";
constexpr const char* machine_phone_key = "HKEY_LOCAL_MACHINE\\System\\State\\Phone";
constexpr const char* network_key = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Network";
constexpr const char* bluetooth_key = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Bluetooth";
constexpr const char* desktop_key = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Desktop";

int dword_or(const char* key, const char16_t* name, DWORD fallback) {
    DWORD value = fallback;
    reg_get_dword(key, name, value);
    return static_cast<int>(value);
}

// A connection is up while it counts one or more and describes them.
bool connection_up(const char* key) {
    DWORD count = 0;
    std::u16string descriptions;
    reg_get_dword(key, u"Count", count);
    reg_get_string(key, u"Descriptions", descriptions);
    return count > 0 && !descriptions.empty();
}

// Used fraction of a memory; none in use when the system gives no total.
double used_fraction(std::size_t total, std::size_t available) {
    if (total == 0) {
        return 0.0;
    }
    return (static_cast<double>(total) - static_cast<double>(available)) /
           static_cast<double>(total);
}

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_year(int year) {
    return is_leap_year(year) ? 366 : 365;
}

// Lets the frame loop sleep until the next input, so that a started program gets the processor.
void suspend_shell() {
    if (Application* application = Application::instance()) {
        application->suspend_until_input();
    }
}

using PhoneMakeCallFunction = LONG (*)(PHONEMAKECALLINFO* info);

} // namespace

double SystemModel::battery_level() {
    SYSTEM_POWER_STATUS_EX2 status{};
    GetSystemPowerStatusEx2(&status, sizeof(status), TRUE);
    return status.BatteryLifePercent * 0.01;
}

double SystemModel::memory_load(double& physical, double& virtual_memory) {
    MEMORYSTATUS status{};
    status.dwLength = sizeof(status);
    GlobalMemoryStatus(&status);
    physical = used_fraction(status.dwTotalPhys, status.dwAvailPhys);
    virtual_memory = used_fraction(status.dwTotalVirtual, status.dwAvailVirtual);
    return virtual_memory;
}

int SystemModel::sound_mode() {
    const SndGetSoundFunction get_sound = snd_get_sound();
    if (!get_sound) {
        return 2;
    }
    SNDFILEINFO info{};
    get_sound(SND_EVENT_ALL, &info);
    get_log() << "SndGetSound " << static_cast<int>(info.sstType) << "\n";
    switch (info.sstType) {
    case SND_SOUNDTYPE_VIBRATE:
        return 1;
    case SND_SOUNDTYPE_NONE:
        return 2;
    default:
        return 0;
    }
}

void SystemModel::set_sound_mode(int mode) {
    const SndSetSoundFunction set_sound = snd_set_sound();
    if (!set_sound) {
        return;
    }
    SNDFILEINFO info{};
    info.sstType = mode == 0   ? SND_SOUNDTYPE_ON
                   : mode == 1 ? SND_SOUNDTYPE_VIBRATE
                               : SND_SOUNDTYPE_NONE;
    set_sound(SND_EVENT_ALL, &info, TRUE);
}

int SystemModel::day_of_week() {
    const DateFields today = DateTime::now().get_fields();
    return day_of_week(today.year, today.month, today.day);
}

// Days are counted from 1 January 2006, a Sunday.
int SystemModel::day_of_week(int year, int month, int day) {
    static constexpr int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    long long days = 0;
    for (int y = 2006; y < year; ++y) {
        days += days_in_year(y);
    }
    for (int y = year; y < 2006; ++y) {
        days -= days_in_year(y);
    }
    for (int m = 1; m < month && m <= 12; ++m) {
        days += month_days[m - 1] + (m == 2 && is_leap_year(year) ? 1 : 0);
    }
    days += day + 5;
    int result = static_cast<int>(days % 7);
    if (result < 0) {
        result += 7;
    }
    return result;
}

int SystemModel::unread_email_count() {
    return dword_or(email_unread_key, u"Count", 0);
}

int SystemModel::unread_sms_count() {
    return dword_or(sms_unread_key, u"Count", 0);
}

int SystemModel::missed_call_count() {
    return dword_or(user_phone_key, u"Missed Call Count", 0);
}

std::u16string SystemModel::operator_name(std::u16string& out, const std::u16string& fallback) {
    out = fallback;
    reg_get_string(machine_phone_key, u"Current Operator Name", out);
    return out;
}

double SystemModel::signal_strength() {
    DWORD raw = 0;
    reg_get_dword(machine_phone_key, u"Signal Strength Raw", raw);
    return raw * 0.01;
}

bool SystemModel::network_connected() {
    return connection_up(network_key);
}

bool SystemModel::bluetooth_connected() {
    return connection_up(bluetooth_key);
}

bool SystemModel::desktop_connected() {
    return connection_up(desktop_key);
}

bool SystemModel::calendar_path(std::u16string& out) {
    out = u"\\windows\\poutlook.exe";
    return true;
}

bool SystemModel::activesync_path(std::u16string& out) {
    out = u"\\windows\\repllog.exe";
    return true;
}

bool SystemModel::camera_path(std::u16string& out) {
    out = u"\\windows\\camera.exe";
    return true;
}

bool SystemModel::browser_path(std::u16string& out) {
    out = u"\\windows\\iexplore.exe";
    return true;
}

bool SystemModel::make_call(const std::u16string& number) {
    suspend_shell();
    return make_phone_call(number);
}

// The vendor's own chat program, when installed, takes the number without the shell sleeping.
void SystemModel::send_sms(const std::u16string& number) {
    std::u16string chat;
    if (find_installed_file(u"TALO Parleo", u"Parleo.exe", chat)) {
        execute_file(chat, u"open:" + number);
        return;
    }
    suspend_shell();
    compose_sms(number, u"");
}

void SystemModel::send_email(const std::u16string& address) {
    suspend_shell();
    run_mail_client(u"mailto:" + address);
}

void SystemModel::open_web_page(const std::u16string& address) {
    suspend_shell();
    open_url(address);
}

bool SystemModel::make_phone_call(const std::u16string& number) {
    LibraryHolder phone(load_library(u"phone.dll"));
    if (!phone.get()) {
        return false;
    }
    const auto make_call =
        reinterpret_cast<PhoneMakeCallFunction>(GetProcAddressW(phone.get(), u"PhoneMakeCall"));
    if (!make_call) {
        return false;
    }
    PHONEMAKECALLINFO info{};
    info.cbSize = sizeof(info);
    info.dwFlags = PMCF_DEFAULT;
    info.pszDestAddress = number.c_str();
    return make_call(&info) == 0;
}

HMODULE SystemModel::load_library(const std::u16string& path) {
    const std::u16string expanded = expand_path(path);
    return LoadLibraryW(expanded.c_str());
}
