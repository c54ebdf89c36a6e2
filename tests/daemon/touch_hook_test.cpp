#include "daemon/touch_hook.h"

#include "ce/journal/journal_hook.h"
#include "ce/kernel/msg_queue.h"
#include "ce/registry/registry.h"
#include "ce/user/messages.h"
#include "platform/queue_message.h"

#include "tests/support/device_log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct StrokePoint {
    int x;
    int y;
};

void set_dword(HKEY root, const char16_t* key_path, const char16_t* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key_path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              0);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              0);
    RegCloseKey(key);
}

LRESULT pen(UINT message, StrokePoint point, int code = HC_ACTION) {
    EVENTMSG record{
        message,
        static_cast<UINT>(MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y))), 0, 0,
        nullptr};
    return TouchHook::hook_proc(code, 0, reinterpret_cast<LPARAM>(&record));
}

// The moves between two points of a stroke: at most 8 pixels apart, the point itself last.
void move_to(StrokePoint from, StrokePoint to) {
    const int distance = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    const int steps = std::max(1, (distance + 7) / 8);
    for (int step = 1; step <= steps; ++step) {
        pen(WM_MOUSEMOVE,
            {from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
    }
}

void stroke(const std::vector<StrokePoint>& points) {
    pen(WM_LBUTTONDOWN, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        move_to(points[i - 1], points[i]);
    }
    pen(WM_LBUTTONUP, points.back());
}

// The daemon's end of the lock queue, so that the hook's writers find a reader.
class LockQueueReader {
public:
    LockQueueReader() {
        MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
        handle_ = CreateMsgQueue(lock_queue_name, &options);
    }
    ~LockQueueReader() { CloseMsgQueue(handle_); }
    bool is_open() const { return handle_ != nullptr; }

    std::vector<int> codes() {
        std::vector<int> codes;
        BYTE buffer[274];
        DWORD size = 0;
        DWORD flags = 0;
        while (ReadMsgQueue(handle_, buffer, sizeof buffer, &size, 0, &flags)) {
            codes.push_back(size == 1 ? buffer[0] : -1);
        }
        return codes;
    }

private:
    HANDLE handle_ = nullptr;
};

struct StrokeCase {
    const char* name;
    const char* screen;
    std::vector<StrokePoint> points;
    std::vector<int> codes;
    const char* log = nullptr; // a piece the log must show for the stroke
};

TEST(TouchHook, RecognisesArcsAndCloseStrokesExactlyAsTheirBoundsSay) {
    // Default screen 480x640: an arc must be wider than 160 and its lower end above 320 below
    // the top point.
    const std::vector<StrokeCase> cases = {
        {"arc", "480x640@192", {{90, 412}, {240, 300}, {390, 412}}, {MESSAGE_RUNTOUCH}},
        {"arc inside the bounds of its coefficient",
         "480x640@192",
         {{140, 360}, {240, 300}, {340, 360}},
         {MESSAGE_RUNTOUCH},
         "\nCoeff -0.006000 "},
        {"coefficient exactly -0.003",
         "480x640@192",
         {{140, 330}, {240, 300}, {340, 330}},
         {},
         "\nCoeff -0.003000 Coeff no-100 -30 0 0 100 -30\n"},
        {"coefficient exactly -0.009", "480x640@192", {{140, 390}, {240, 300}, {340, 390}}, {}},
        {"arc no wider than a third of the screen",
         "480x640@192",
         {{160, 350}, {240, 300}, {320, 350}},
         {},
         "Coeff no-80 -50 0 0 80 -50\n"},
        {"lower end half a screen below the top",
         "480x640@192",
         {{60, 420}, {240, 100}, {420, 300}},
         {}},
        {"start right below the top point: zero denominator",
         "480x640@192",
         {{240, 412}, {240, 300}, {420, 412}},
         {},
         "\nCoeff 0.000000 "},
        {"horizontal swipe", "480x640@192", {{50, 300}, {400, 300}}, {}, "Coeff no"},
        {"arc whose denominator leaves 32 bits",
         "2400x8192@192",
         {{100, 3851}, {1200, 100}, {2300, 3851}},
         {MESSAGE_RUNTOUCH}},
        {"close stroke",
         "480x640@192",
         {{300, 100}, {200, 400}, {100, 250}, {200, 100}, {350, 450}},
         {MESSAGE_TOUCHCLOSE},
         "Touch close was 1 is 2\nTouch close was 2 is 2\n"},
        {"close stroke with ends 150 apart vertically",
         "480x640@192",
         {{300, 100}, {200, 400}, {100, 250}, {200, 100}, {350, 250}},
         {},
         "Touch WM_LBUTTONUP was 4WM_LBUTTONUP 350 250\n"},
        {"close stroke with ends 151 apart vertically",
         "480x640@192",
         {{300, 100}, {200, 400}, {100, 250}, {200, 100}, {350, 251}},
         {MESSAGE_TOUCHCLOSE}},
        {"close stroke whose leftmost point is 100 from the ends",
         "480x640@192",
         {{200, 100}, {150, 400}, {100, 250}, {150, 100}, {190, 450}},
         {}},
        {"close stroke whose leftmost point is 101 from the ends",
         "480x640@192",
         {{200, 100}, {150, 400}, {99, 250}, {150, 100}, {190, 450}},
         {MESSAGE_TOUCHCLOSE}},
        {"close stroke turning right in its first phase",
         "480x640@192",
         {{300, 100}, {310, 400}, {100, 250}, {200, 100}, {350, 450}},
         {},
         "Touch close was 1 is 0\n"},
        {"one stroke that is an arc and a close stroke",
         "480x640@192",
         {{150, 310}, {100, 400}, {60, 350}, {240, 300}, {390, 600}},
         {MESSAGE_RUNTOUCH, MESSAGE_TOUCHCLOSE}},
    };
    test::ScratchDevice device;
    set_dword(HKEY_CURRENT_USER, u"Software\\TALO", u"Log", 1);
    LockQueueReader reader;
    ASSERT_TRUE(reader.is_open());
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        test::ScopedEnv screen("CE_SCREEN", item.screen);
        const std::size_t logged = test::log_text(device, "daemon_tests").size();
        {
            TouchHook hook;
            stroke(item.points);
        }
        EXPECT_EQ(reader.codes(), item.codes);
        if (item.log) {
            const std::string log = test::log_text(device, "daemon_tests").substr(logged);
            EXPECT_NE(log.find(item.log), std::string::npos) << log;
        }
    }
}

TEST(TouchHook, TurningTheScreenDropsTheStrokeUnderWay) {
    test::ScratchDevice device;
    test::ScopedEnv screen("CE_SCREEN", "480x640@192");
    LockQueueReader reader;
    ASSERT_TRUE(reader.is_open());
    TouchHook hook;
    pen(WM_LBUTTONDOWN, {90, 412});
    move_to({90, 412}, {240, 300});
    set_dword(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", u"Angle", 90);
    move_to({240, 300}, {390, 412});
    pen(WM_LBUTTONUP, {390, 412});
    EXPECT_EQ(reader.codes(), std::vector<int>{});

    // The turned screen is 640 wide: an arc must now span more than 213.
    stroke({{140, 360}, {240, 300}, {340, 360}});
    EXPECT_EQ(reader.codes(), std::vector<int>{});
    stroke({{90, 412}, {240, 300}, {390, 412}});
    EXPECT_EQ(reader.codes(), std::vector<int>{MESSAGE_RUNTOUCH});
}

TEST(TouchHook, AnEventWithANegativeCodeIsOnlyPassedOn) {
    test::ScratchDevice device;
    LockQueueReader reader;
    ASSERT_TRUE(reader.is_open());
    TouchHook hook;
    // A pen down the hook must not take: the release that follows ends no stroke.
    EXPECT_EQ(pen(WM_LBUTTONDOWN, {90, 412}, -1), 0);
    move_to({90, 412}, {240, 300});
    move_to({240, 300}, {390, 412});
    pen(WM_LBUTTONUP, {390, 412});
    EXPECT_EQ(reader.codes(), std::vector<int>{});
}

} // namespace
