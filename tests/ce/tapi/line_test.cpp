/*
 * Tests the line devices, the calls on them and the events that drive both. send() plays the
 * outside tool: it passes an encoded event as WM_COPYDATA to the hidden window, which is found by
 * its class name. What changed is queued and reaches record_event only when the initialising
 * thread runs its message loop, which pump() does. The callback is a plain function, so it finds
 * the test's list through the global `events`, which the fixture sets and clears. A test must
 * initialise first, then open a line, and only then send a ring.
 */
#include "ce/tapi/line.h"

#include "ce/kernel/process.h"
#include "ce/kernel/threads.h"
#include "ce/tapi/line_devices.h"
#include "ce/tapi/line_event_record.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(LineDevices, SettingNamesEachLinesMediaModes) {
    struct Case {
        const char* text;
        std::vector<DWORD> modes; // empty with `readable` false: refused
        bool readable;
    };
    // A comma separates lines and a plus joins the modes of one line, so "voice+data,fax" gives
    // two lines, the first with both bits set. "none" is readable and gives no lines, whereas an
    // empty text is refused.
    const Case cases[] = {
        {"voice", {LINEMEDIAMODE_INTERACTIVEVOICE}, true},
        {"none", {}, true},
        {"voice+data,fax",
         {LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM, LINEMEDIAMODE_G3FAX},
         true},
        {"automatedvoice", {LINEMEDIAMODE_AUTOMATEDVOICE}, true},
        {"", {}, false},
        {"voice,", {}, false},
        {"Voice", {}, false},
        {"voice++data", {}, false},
        {"voice,voice,voice,voice,voice,voice,voice,voice,voice,voice,voice,voice,voice,voice,"
         "voice,voice,voice",
         {},
         false}, // 17 lines
    };
    for (const auto& c : cases) {
        auto lines = ce::parse_line_devices(c.text);
        ASSERT_EQ(lines.has_value(), c.readable) << c.text;
        if (lines) {
            std::vector<DWORD> modes;
            for (const auto& line : *lines) {
                modes.push_back(line.media_modes);
            }
            EXPECT_EQ(modes, c.modes) << c.text;
        }
    }
    // An unreadable setting falls back to the default and does not leave the device without lines.
    test::ScopedEnv unreadable("CE_LINES", "modem");
    ASSERT_EQ(ce::line_devices().size(), 1u); // the default: one voice line
    EXPECT_EQ(ce::line_devices()[0].media_modes, LINEMEDIAMODE_INTERACTIVEVOICE);
}

// The arguments of one callback, with the thread it ran on, so that a test can check where events
// are delivered.
struct Event {
    DWORD device, message;
    DWORD_PTR instance, param1, param2, param3;
    DWORD thread;
};

// Points to a list only while a Telephony fixture exists, and record_event relies on that.
std::vector<Event>* events = nullptr;

void record_event(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                  DWORD_PTR param2, DWORD_PTR param3) {
    events->push_back({device, message, instance, param1, param2, param3, GetCurrentThreadId()});
}

class Telephony : public testing::Test {
protected:
    Telephony() { events = &received; }
    // The shutdown comes before the pointer is cleared, so a callback during it would still find
    // the list. An `app` of 0 means that the test never initialised or has already shut down.
    ~Telephony() override {
        if (app) {
            lineShutdown(app);
        }
        events = nullptr;
    }

    void initialise() {
        LINEINITIALIZEEXPARAMS params{};
        params.dwTotalSize = sizeof params;
        params.dwOptions = LINEINITIALIZEEXOPTION_USEHIDDENWINDOW;
        // Goes in as the version asked for and comes back as the one agreed on. The high word is
        // the major number and the low word the minor one, so 0x20002 is 2.2.
        DWORD version = 0x20002;
        ASSERT_EQ(
            lineInitializeEx(&app, nullptr, record_event, u"test", &devices, &version, &params), 0);
        EXPECT_EQ(version, 0x20002u);
    }

    // Static because EnumWindows takes a plain function; lparam carries the address of the result.
    // The process is compared as well as the class, since another process may have a window of the
    // same class. Returning FALSE ends the search at the first match.
    static BOOL find_own_events_window(HWND window, LPARAM lparam) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        char16_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (process == GetCurrentProcessId() &&
            std::u16string_view(name) == ce::line_events_window_class) {
            *reinterpret_cast<HWND*>(lparam) = window;
            return FALSE;
        }
        return TRUE;
    }
    // Gives null when this process has no such window, which is how a test sees that the shutdown
    // removed it.
    static HWND events_window() {
        HWND window = nullptr;
        EnumWindows(find_own_events_window, reinterpret_cast<LPARAM>(&window));
        return window;
    }

    // The lines the event changed, as the tool would be told.
    static LRESULT send(HWND window, ce::LineEventKind kind, const std::u16string& number = {}) {
        auto bytes = ce::encode_line_event({kind, number});
        // The data points into the local `bytes`. That is enough because SendMessageW returns only
        // after the window has handled the message.
        COPYDATASTRUCT data{ce::line_event_tag, static_cast<DWORD>(bytes.size()), bytes.data()};
        return SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }

    // Handles this thread's messages until `count` events came or time ran out.
    void pump(std::size_t count) {
        // On a timeout this returns without a word, and the size check after the call reports it.
        // The queue is emptied before the events are counted, so more than `count` may have come;
        // that is why the tests compare the exact size afterwards.
        const auto until = std::chrono::steady_clock::now() + 5s;
        MSG message{};
        while (std::chrono::steady_clock::now() < until) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            if (received.size() >= count) {
                return;
            }
            std::this_thread::sleep_for(2ms);
        }
    }

    test::ScratchDevice device;
    test::ScopedEnv lines{"CE_LINES", "voice,data"};
    std::vector<Event> received;
    HLINEAPP app = 0;
    DWORD devices = 0;
};

TEST_F(Telephony, CapabilitiesTellWhenTheBufferIsTooSmall) {
    initialise();
    ASSERT_EQ(devices, 2u);
    // Filled with ones: the zero that ends a text must be written.
    std::vector<DWORD> buffer(250, 0xFFFFFFFF);
    auto* caps = reinterpret_cast<LINEDEVCAPS*>(buffer.data());

    // dwTotalSize tells the call how much it may write, so it is set before the call. One byte
    // less than the fixed part is refused.
    caps->dwTotalSize = sizeof(LINEDEVCAPS) - 1;
    EXPECT_EQ(lineGetDevCaps(app, 1, 0x20002, 0, caps), static_cast<LONG>(0x8000004D));

    // Room for the fixed part only: filled, with the size the name would need.
    caps->dwTotalSize = sizeof(LINEDEVCAPS);
    ASSERT_EQ(lineGetDevCaps(app, 1, 0x20002, 0, caps), 0);
    EXPECT_EQ(caps->dwMediaModes, LINEMEDIAMODE_DATAMODEM);
    EXPECT_EQ(caps->dwUsedSize, sizeof(LINEDEVCAPS));
    EXPECT_EQ(caps->dwNeededSize, sizeof(LINEDEVCAPS) + sizeof(u"Line 1"));
    EXPECT_EQ(caps->dwLineNameSize, 0u);

    caps->dwTotalSize = 1000;
    ASSERT_EQ(lineGetDevCaps(app, 0, 0x20002, 0, caps), 0);
    EXPECT_EQ(caps->dwMediaModes, LINEMEDIAMODE_INTERACTIVEVOICE);
    EXPECT_EQ(caps->dwUsedSize, caps->dwNeededSize);
    ASSERT_EQ(caps->dwLineNameSize, sizeof(u"Line 0"));
    // The offset counts bytes from the start of the record, hence the cast to char before adding
    // it.
    EXPECT_EQ(std::memcmp(reinterpret_cast<char*>(caps) + caps->dwLineNameOffset, u"Line 0",
                          sizeof(u"Line 0")),
              0);

    // With two lines the valid numbers are 0 and 1, so 2 is the first one outside.
    EXPECT_EQ(lineGetDevCaps(app, 2, 0x20002, 0, caps), LINEERR_BADDEVICEID);
    EXPECT_EQ(lineGetDevCaps(app + 1000, 0, 0x20002, 0, caps), LINEERR_INVALAPPHANDLE);
    EXPECT_EQ(lineGetDevCaps(app, 0, 0x30000, 0, caps), LINEERR_INCOMPATIBLEAPIVERSION);
}

TEST_F(Telephony, VersionsAreNegotiatedWithinWhatBothSpeak) {
    initialise();
    struct Case {
        DWORD low, high;
        LONG result;
        DWORD version;
    };
    // The answer is the caller's high version, capped at 0x20002: asking for up to 0x30000 gives
    // 0x20002, up to 0x20000 gives 0x20000. Refused are ranges wholly above that, one that ends at
    // 0x10003, and one whose low end lies above its high end.
    const Case cases[] = {
        {0x20000, 0x20002, 0, 0x20002},
        {0x10004, 0x30000, 0, 0x20002},
        {0x10004, 0x20000, 0, 0x20000},
        {0x30000, 0x30001, LINEERR_INCOMPATIBLEAPIVERSION, 0},
        {0x10000, 0x10003, LINEERR_INCOMPATIBLEAPIVERSION, 0},
        {0x20002, 0x20000, LINEERR_INCOMPATIBLEAPIVERSION, 0},
    };
    for (const auto& c : cases) {
        DWORD version = 0;
        LINEEXTENSIONID extension{1, 2, 3, 4};
        EXPECT_EQ(lineNegotiateAPIVersion(app, 0, c.low, c.high, &version, &extension), c.result)
            << std::hex << c.low << " " << c.high;
        EXPECT_EQ(version, c.version);
    }
    DWORD version = 0;
    LINEEXTENSIONID extension{};
    EXPECT_EQ(lineNegotiateAPIVersion(app, 2, 0x20000, 0x20002, &version, &extension),
              LINEERR_BADDEVICEID);
}

TEST_F(Telephony, OpeningChecksPrivilegesAndMediaModes) {
    initialise();
    HLINE line = 0;
    EXPECT_EQ(lineOpen(app, 1, &line, 0x20002, 0, 0, LINECALLPRIVILEGE_OWNER,
                       LINEMEDIAMODE_INTERACTIVEVOICE, nullptr),
              LINEERR_INVALMEDIAMODE); // the data line carries no voice
    // The line and the media mode would do here, so only the privilege can be the reason: first
    // none is chosen, then a value that is not accepted.
    EXPECT_EQ(lineOpen(app, 0, &line, 0x20002, 0, 0, 0, LINEMEDIAMODE_INTERACTIVEVOICE, nullptr),
              LINEERR_INVALPRIVSELECT);
    EXPECT_EQ(lineOpen(app, 0, &line, 0x20002, 0, 0, 0x10, LINEMEDIAMODE_INTERACTIVEVOICE, nullptr),
              LINEERR_INVALPRIVSELECT);
    // The argument after the API version asks for extension version 1, where the other calls pass
    // 0.
    EXPECT_EQ(lineOpen(app, 0, &line, 0x20002, 1, 0, LINECALLPRIVILEGE_OWNER,
                       LINEMEDIAMODE_INTERACTIVEVOICE, nullptr),
              LINEERR_INCOMPATIBLEEXTVERSION);
    // The refused attempts must not leave a line handle behind.
    EXPECT_EQ(ce::line_handle_counts().lines, 0u);
    // Opened without call privileges, the line accepts 0 as media modes.
    ASSERT_EQ(lineOpen(app, 1, &line, 0x20002, 0, 0, LINECALLPRIVILEGE_NONE, 0, nullptr), 0);
    EXPECT_EQ(lineClose(line), 0);
    EXPECT_EQ(lineClose(line), LINEERR_INVALLINEHANDLE);
}

TEST_F(Telephony, ACallGoesThroughItsStatesAndIsFreed) {
    initialise();
    HLINE line = 0;
    // 77 is the instance value that comes back with this line's events; the data line below gets
    // 88, so the two can be told apart.
    ASSERT_EQ(lineOpen(app, 0, &line, 0x20002, 0, 77, LINECALLPRIVILEGE_OWNER,
                       LINEMEDIAMODE_INTERACTIVEVOICE, nullptr),
              0);
    HLINE data_line = 0;
    // Open only to show that a ring for voice leaves it alone: one line is reported as changed,
    // and the events below carry 77.
    ASSERT_EQ(lineOpen(app, 1, &data_line, 0x20002, 0, 88, LINECALLPRIVILEGE_MONITOR,
                       LINEMEDIAMODE_DATAMODEM, nullptr),
              0);
    HWND window = events_window();
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(send(window, ce::LineEventKind::answer), 0);           // nothing to answer yet
    EXPECT_EQ(send(window, ce::LineEventKind::ring, u"5551234"), 1); // the voice line only
    EXPECT_TRUE(received.empty()); // delivered from the message loop, not inside the send
    pump(4);
    ASSERT_EQ(received.size(), 4u);
    // LINE_APPNEWCALL brings the handle of the new call in its second parameter. The test opened
    // the line as owner and has to deallocate this call at the end.
    const HCALL call = received[0].param2;
    const DWORD me = GetCurrentThreadId();
    struct Expected {
        DWORD device, message;
        DWORD_PTR param1, param3;
    };
    // Messages about the line carry the line handle as device, those about the call the call
    // handle, yet the instance is the line's 77 for both. The final 1 is the ring count, which the
    // second ring raises to 2.
    const Expected ring[] = {
        {line, LINE_APPNEWCALL, 0, LINECALLPRIVILEGE_OWNER},
        {call, LINE_CALLSTATE, LINECALLSTATE_OFFERING, LINECALLPRIVILEGE_OWNER},
        {call, LINE_CALLINFO, LINECALLINFOSTATE_CALLERID, 0},
        {line, LINE_LINEDEVSTATE, LINEDEVSTATE_RINGING, 1},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(received[i].device, ring[i].device) << i;
        EXPECT_EQ(received[i].message, ring[i].message) << i;
        EXPECT_EQ(received[i].instance, 77u) << i;
        EXPECT_EQ(received[i].param1, ring[i].param1) << i;
        EXPECT_EQ(received[i].param3, ring[i].param3) << i;
        EXPECT_EQ(received[i].thread, me) << i;
    }

    // The caller id, once the buffer has room for it.
    // Filled with ones: the zero that ends a text must be written.
    std::vector<DWORD> buffer(250, 0xFFFFFFFF);
    auto* info = reinterpret_cast<LINECALLINFO*>(buffer.data());
    // Four bytes of room are too few for the number, which needs 8 units or 16 bytes. The call
    // still succeeds, reports the size it would need and leaves the caller id out.
    info->dwTotalSize = sizeof(LINECALLINFO) + 4;
    ASSERT_EQ(lineGetCallInfo(call, info), 0);
    EXPECT_EQ(info->dwNeededSize, sizeof(LINECALLINFO) + sizeof(u"5551234"));
    EXPECT_EQ(info->dwCallerIDSize, 0u);
    info->dwTotalSize = 1000;
    ASSERT_EQ(lineGetCallInfo(call, info), 0);
    EXPECT_EQ(info->hLine, line);
    ASSERT_EQ(info->dwCallerIDSize, sizeof(u"5551234"));
    EXPECT_EQ(std::memcmp(reinterpret_cast<char*>(info) + info->dwCallerIDOffset, u"5551234",
                          sizeof(u"5551234")),
              0);
    info->dwTotalSize = sizeof(LINECALLINFO) - 1;
    EXPECT_EQ(lineGetCallInfo(call, info), LINEERR_STRUCTURETOOSMALL);

    EXPECT_EQ(lineDeallocateCall(call), LINEERR_INVALCALLSTATE); // still offered
    // The same number while the call is still offered counts as its next ring and not as a new
    // call.
    EXPECT_EQ(send(window, ce::LineEventKind::ring, u"5551234"), 1);
    EXPECT_EQ(send(window, ce::LineEventKind::answer), 1);
    EXPECT_EQ(send(window, ce::LineEventKind::ring, u"5550000"), 0); // the line is taken
    EXPECT_EQ(send(window, ce::LineEventKind::hangup), 1);
    EXPECT_EQ(send(window, ce::LineEventKind::busy), 0); // over
    // The second ring, the answer and the hangup add one event each and the two sends that
    // returned 0 add none, so 4 + 3 = 7.
    pump(7);
    ASSERT_EQ(received.size(), 7u);
    EXPECT_EQ(received[4].message, LINE_LINEDEVSTATE);
    EXPECT_EQ(received[4].param3, 2u);
    EXPECT_EQ(received[5].param1, LINECALLSTATE_CONNECTED);
    EXPECT_EQ(received[6].param1, LINECALLSTATE_DISCONNECTED);
    EXPECT_EQ(received[6].device, call);

    // A disconnected call keeps its handle, and its information stays available, until the owner
    // deallocates it. After that the handle is refused.
    EXPECT_EQ(ce::line_handle_counts().calls, 1u);
    EXPECT_EQ(lineDeallocateCall(call), 0);
    EXPECT_EQ(lineDeallocateCall(call), LINEERR_INVALCALLHANDLE);
    EXPECT_EQ(lineGetCallInfo(call, info), LINEERR_INVALCALLHANDLE);
    EXPECT_EQ(ce::line_handle_counts().calls, 0u);
}

TEST_F(Telephony, ClosingALineDropsItsCallsAndUndeliveredEvents) {
    initialise();
    HLINE line = 0;
    ASSERT_EQ(lineOpen(app, 0, &line, 0x20002, 0, 77, LINECALLPRIVILEGE_OWNER,
                       LINEMEDIAMODE_INTERACTIVEVOICE, nullptr),
              0);
    // No message loop runs between this ring and lineClose, so the events are still waiting when
    // the line goes.
    EXPECT_EQ(send(events_window(), ce::LineEventKind::ring, u"5551234"), 1);
    EXPECT_EQ(ce::line_handle_counts().calls, 1u);
    EXPECT_EQ(lineClose(line), 0);
    // Closing the line has freed the call without a lineDeallocateCall.
    EXPECT_EQ(ce::line_handle_counts().calls, 0u);
    // The deliveries were posted inside the send: one pass over the queue takes them all.
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    EXPECT_TRUE(received.empty()); // its instance may be gone with it

    EXPECT_EQ(lineShutdown(app), 0);
    EXPECT_EQ(lineShutdown(app), LINEERR_INVALAPPHANDLE);
    // Keeps the destructor from shutting down a second time.
    app = 0;
    EXPECT_EQ(events_window(), nullptr);
}

TEST_F(Telephony, EventsComeOnTheInitialisingThread) {
    // Atomic because the worker writes them while this thread polls. `received` and worker_id are
    // plain and are read only after join(), which puts the worker's writes before these reads.
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> done{false};
    DWORD worker_id = 0;
    std::thread worker([&] {
        worker_id = GetCurrentThreadId();
        initialise();
        HLINE line = 0;
        ASSERT_EQ(lineOpen(app, 0, &line, 0x20002, 0, 5, LINECALLPRIVILEGE_OWNER,
                           LINEMEDIAMODE_INTERACTIVEVOICE, nullptr),
                  0);
        // Published only after the line is open, so the ring from the other thread finds a line to
        // ring on.
        window = events_window();
        // Besides delivering the events, this loop lets the worker handle the message sent from
        // the other thread; without it that send would not return.
        pump(4);
        // Shut down on the thread that initialised. `app` is then cleared because the fixture's
        // destructor runs on the main thread.
        lineShutdown(app);
        app = 0;
        done = true;
    });
    while (!window && !done) {
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_NE(window.load(), nullptr);
    EXPECT_EQ(send(window, ce::LineEventKind::ring, u"5551234"), 1); // answered by the worker
    worker.join();
    ASSERT_EQ(received.size(), 4u);
    for (const auto& event : received) {
        EXPECT_EQ(event.thread, worker_id);
    }
}

TEST(LineEventRecord, RoundTripsAndRefusesWhatItIsNot) {
    // Uses the signs a number may hold besides digits: plus, space, brackets, hyphen, star and
    // hash.
    const ce::LineEvent ring{ce::LineEventKind::ring, u"+1 (555) 123-4567 *#"};
    auto decoded = ce::decode_line_event(ce::encode_line_event(ring));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->kind, ring.kind);
    EXPECT_EQ(decoded->number, ring.number);
    // A hangup needs no number, while a ring with an empty one is refused below.
    EXPECT_TRUE(ce::decode_line_event(ce::encode_line_event({ce::LineEventKind::hangup, u""})));
    // Whatever a peer could forge: every cut of a good record, and numbers that are none.
    const auto bytes = ce::encode_line_event(ring);
    // Stops one short of the full size, since the whole record is a good one.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(ce::decode_line_event(std::span(bytes.data(), size))) << size;
    }
    // The length 2 is given because the text would otherwise end at its zero and become a valid
    // "1". U+202E is an invisible sign that reverses the reading direction. The last entry is all
    // digits and is refused for its length of 33.
    const std::u16string not_numbers[] = {u"",          u"12a",  std::u16string(u"1\0", 2),
                                          u"\u202e123", u"1\r2", std::u16string(33, u'1')};
    for (const auto& number : not_numbers) {
        EXPECT_FALSE(
            ce::decode_line_event(ce::encode_line_event({ce::LineEventKind::ring, number})));
    }
}

} // namespace
