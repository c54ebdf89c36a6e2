/*
 * Places calls through PhoneMakeCall, looked up in phone.dll, and checks what follows in two
 * places: the events on a monitored line and the log file on the scratch device. The line callback
 * is a plain function, so it reaches the running test's list through the global events pointer,
 * which the Phone fixture sets and clears. Events arrive only while this thread dispatches
 * messages, so a test calls pump or drain before it looks at the list.
 */
#include "ce/phone/phone.h"

#include "ce/kernel/builtin_library.h"
#include "ce/kernel/resource_module.h"
#include "ce/tapi/line.h"
#include "ce/user/messages.h"

#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using MakeCall = LONG (*)(PHONEMAKECALLINFO*);

struct Event {
    DWORD device, message;
    DWORD_PTR param1, param3;
};

// Set only while a Phone fixture exists. record_event uses it without a check, so no line may
// outlive the fixture.
std::vector<Event>* events = nullptr;

void record_event(DWORD device, DWORD message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR,
                  DWORD_PTR param3) {
    events->push_back({device, message, param1, param3});
}

// Gives null if the library cannot be loaded. The handle is not freed, so the library stays loaded
// while the pointer is in use.
MakeCall bound_make_call() {
    HMODULE phone = LoadLibraryW(u"phone.dll");
    return phone ? reinterpret_cast<MakeCall>(GetProcAddressW(phone, u"PhoneMakeCall")) : nullptr;
}

LONG call(MakeCall make_call, const char16_t* number) {
    PHONEMAKECALLINFO info{};
    info.cbSize = sizeof(info);
    info.dwFlags = PMCF_DEFAULT;
    info.pszDestAddress = number;
    return make_call(&info);
}

class Phone : public testing::Test {
protected:
    Phone() { events = &received; }
    // The lines are shut down while the pointer and the list are still valid, since a callback
    // after the reset would write through null. A test that opened no line has app at 0 and skips
    // the shutdown.
    ~Phone() override {
        if (app) {
            lineShutdown(app);
        }
        events = nullptr;
    }

    void open_voice_line() {
        LINEINITIALIZEEXPARAMS params{};
        params.dwTotalSize = sizeof params;
        // With a hidden window, events come as window messages to the thread that made this call,
        // which is why pump and drain run on the test's own thread.
        params.dwOptions = LINEINITIALIZEEXOPTION_USEHIDDENWINDOW;
        DWORD version = 0x20002;
        DWORD devices = 0;
        ASSERT_EQ(
            lineInitializeEx(&app, nullptr, record_event, u"test", &devices, &version, &params), 0);
        // Monitor privilege only lets the test watch calls that others make; it comes back as
        // param3 of the event.
        ASSERT_EQ(lineOpen(app, 0, &line, 0x20002, 0, 1, LINECALLPRIVILEGE_MONITOR,
                           LINEMEDIAMODE_INTERACTIVEVOICE, nullptr),
                  0);
    }

    // Returns once enough events have arrived or five seconds have passed. Running out of time is
    // not reported, so callers check the number of events themselves.
    void pump(std::size_t count) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        MSG message{};
        while (std::chrono::steady_clock::now() < until && received.size() < count) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            std::this_thread::sleep_for(2ms);
        }
    }

    // Delivers the events already queued.
    void drain() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }

    std::string call_log() const {
        // A missing file reads as an empty string, so "" means that nothing was logged, whether or
        // not the file exists.
        std::ifstream in(device.host("Temp/phone_calls.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::ScratchDevice device;
    // Set when the fixture is built, so the voice line is configured before open_voice_line looks
    // for it.
    test::ScopedEnv lines{"CE_LINES", "voice"};
    test::ScopedEnv present{"CE_PHONE", std::nullopt};
    std::vector<Event> received;
    HLINEAPP app = 0;
    HLINE line = 0;
};

TEST_F(Phone, ACallIsLoggedAndDialsOutOnTheLines) {
    open_voice_line();
    const MakeCall make_call = bound_make_call();
    ASSERT_NE(make_call, nullptr);
    EXPECT_EQ(call(make_call, u"+1 (555) 010-9999"), 0);
    pump(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, LINE_CALLSTATE);
    EXPECT_EQ(received[0].param1, LINECALLSTATE_DIALING);
    EXPECT_EQ(received[0].param3, LINECALLPRIVILEGE_MONITOR);
    const HCALL dialled = received[0].device;
    // 250 DWORDs are the 1000 bytes announced below. The size leaves room for the variable data
    // behind the structure, and the element type keeps it aligned.
    std::vector<DWORD> buffer(250);
    auto* info = reinterpret_cast<LINECALLINFO*>(buffer.data());
    info->dwTotalSize = 1000;
    ASSERT_EQ(lineGetCallInfo(dialled, info), 0);
    EXPECT_EQ(info->dwOrigin, LINECALLORIGIN_OUTBOUND);
    EXPECT_EQ(info->dwCallerIDSize, sizeof(u"")); // an empty caller id

    // One call at a time: a second one is logged but finds the line taken.
    EXPECT_EQ(call(make_call, u"112"), 0);
    drain();
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(call_log(), "+1 (555) 010-9999\n112\n");
}

TEST_F(Phone, WhatIsNoPhoneNumberIsNotDialled) {
    open_voice_line();
    const MakeCall make_call = bound_make_call();
    ASSERT_NE(make_call, nullptr);
    // The last entry has 33 digits and is refused for its length alone. A line break inside a
    // number would also split its log entry in two.
    for (const char16_t* number : {u"", u"123; reboot", u"tel:123", u"1\n2", u"$(id)",
                                   u"123456789012345678901234567890123"}) {
        EXPECT_EQ(call(make_call, number), E_INVALIDARG);
    }
    PHONEMAKECALLINFO wrong_size{};
    // The number is a good one, so only the size can be the cause of the refusal.
    wrong_size.cbSize = 24 + 1;
    wrong_size.pszDestAddress = u"123";
    EXPECT_EQ(make_call(&wrong_size), E_INVALIDARG);
    EXPECT_EQ(make_call(nullptr), E_INVALIDARG);
    // Any event a refused call had queued would be delivered here, so the empty list below means
    // something.
    drain();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(call_log(), "");
}

// Runs without the fixture, which leaves CE_PHONE without a value. With "absent" the library does
// not load, so there is no function to look up either.
TEST(PhoneLibrary, TheSettingTakesItAway) {
    test::ScratchDevice device;
    test::ScopedEnv absent("CE_PHONE", "absent");
    EXPECT_EQ(LoadLibraryW(u"phone.dll"), nullptr);
    EXPECT_EQ(bound_make_call(), nullptr);
}

} // namespace
