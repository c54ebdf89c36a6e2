/*
 * Turns the pen's journal events into two queue codes, with one process-wide state behind the
 * static procedure. Constructing a TouchHook fills that state and then sets the hook; from there
 * hook_proc drives the work. A press seeds the points of both gestures, moves update the top point
 * and the close stroke's phase, and the release runs both tests, sends the codes and clears the
 * stroke. A turn of the screen in between drops the stroke, so its release tests nothing.
 */
#include "daemon/touch_hook.h"

#include "ce/display/display_orientation.h"
#include "ce/gdi/device_caps.h"
#include "ce/gdi/window_dc.h"
#include "ce/journal/journal_hook.h"
#include "ce/kernel/builtin_library.h"
#include "ce/kernel/resource_module.h"
#include "ce/user/messages.h"
#include "platform/queue_message.h"
#include "platform/log.h"
#include "platform/point.h"
#include "platform/write_queue.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

using SetHookFunction = HHOOK (*)(int, HOOKPROC, EVENTMSG*);
using UnhookFunction = BOOL (*)(int);
using NextHookFunction = LRESULT (*)(HHOOK, int, WPARAM, LPARAM);

// Shared by the hook procedure and the installation; see the header.
struct HookState {
    UnhookFunction unhook = nullptr;
    NextHookFunction next_hook = nullptr;
    SetHookFunction set_hook = nullptr;
    bool tracking = false;
    // 0 while no close stroke is followed, otherwise the phase under way, 1 to 4. Once back at 0,
    // only a new press restarts it.
    std::int32_t close_state = 0;
    HMODULE core_library = nullptr;
    std::int32_t orientation = 0;
    // Known only once the hook is set, when the procedure may already run: the one field that
    // both threads touch while the hook is live.
    std::atomic<HHOOK> hook{nullptr};
    EVENTMSG journal_record{};
    Point end;   // E
    Point top;   // T
    Point start; // S
    std::int32_t width = 0;
    std::int32_t height = 0;
    // P0 is the press; P1 to P4 keep the latest point of their phase, so a finished phase leaves
    // its corner there. A press resets only P0 and P1: the others count only once close_state has
    // reached them.
    Point close_points[5]; // P0 to P4
};

HookState hook_state;

void read_screen_size() {
    HDC screen = GetDC(nullptr);
    hook_state.height = GetDeviceCaps(screen, VERTRES);
    hook_state.width = GetDeviceCaps(screen, HORZRES);
    ReleaseDC(nullptr, screen);
}

void send_code(QueueMessage code) {
    WriteQueue queue(lock_queue_name);
    // If the queue cannot be created, the code is dropped and the event still goes on to the next
    // hook.
    if (queue.create()) {
        queue.write_message(static_cast<BYTE>(code));
    }
}

// The close phases on one move, each taking the point when the one before has just ended.
void follow_close_stroke(Point point) {
    // The tests run in ascending order without else, so the move that ends a phase is also stored
    // as the next one's point. With P1 at (100,200), a move to (95,190) ends phase 1, copies
    // (100,200) to P2, then phase 2 moves P2 to (95,190).
    auto& state = hook_state.close_state;
    Point* p = hook_state.close_points;
    if (state == 1) {
        get_log() << u"Touch close was " << state;
        if (point.x > p[1].x) {
            state = 0;
        } else if (point.y >= p[1].y) {
            p[1] = point;
        } else {
            state = 2;
            p[2] = p[1];
        }
        get_log() << u" is " << state << u"\n";
    }
    if (state == 2) {
        get_log() << u"Touch close was " << state;
        if (point.y > p[2].y) {
            state = 0;
        } else if (point.x <= p[2].x) {
            p[2] = point;
        } else {
            state = 3;
            p[3] = p[2];
        }
        get_log() << u" is " << state << u"\n";
    }
    if (state == 3) {
        get_log() << u"Touch close was " << state;
        if (point.x < p[3].x) {
            state = 0;
        } else if (point.y <= p[3].y) {
            p[3] = point;
        } else {
            state = 4;
            p[4] = p[3];
        }
        get_log() << u" is " << state << u"\n";
    }
    if (state == 4) {
        get_log() << u"Touch close was " << state;
        if (point.x < p[4].x || point.y < p[4].y) {
            state = 0;
        } else {
            p[4] = point;
        }
        get_log() << u" is " << state << u"\n";
    }
}

bool is_close_gesture() {
    const Point* p = hook_state.close_points;
    // The state comes first because P2 to P4 may be left from an earlier stroke. A press at
    // (300,100), P2 at (120,250) and P4 at (320,400) pass: 300 down and 200 across.
    return hook_state.close_state == 4 && std::abs(p[0].y - p[4].y) > 150 &&
           std::abs(p[2].x - std::max(p[0].x, p[4].x)) > 100;
}

} // namespace

TouchHook::TouchHook() {
    hook_state.core_library = LoadLibraryW(u"coredll.dll");
    hook_state.set_hook = reinterpret_cast<SetHookFunction>(
        GetProcAddressW(hook_state.core_library, u"QASetWindowsJournalHook"));
    hook_state.unhook = reinterpret_cast<UnhookFunction>(
        GetProcAddressW(hook_state.core_library, u"QAUnhookWindowsJournalHook"));
    hook_state.next_hook = reinterpret_cast<NextHookFunction>(
        GetProcAddressW(hook_state.core_library, u"CallNextHookEx"));
    // Everything the procedure reads is in place before the journal's thread may call it.
    read_screen_size();
    hook_state.orientation = ce::get_display_orientation();
    hook_state.tracking = false;
    hook_state.hook.store(
        hook_state.set_hook(WH_JOURNALRECORD, &TouchHook::hook_proc, &hook_state.journal_record));
}

TouchHook::~TouchHook() {
    // The core library stays loaded.
    hook_state.unhook(WH_JOURNALRECORD);
}

LRESULT TouchHook::hook_proc(int code, WPARAM wparam, LPARAM record) {
    // The hook contract: a negative code is passed on unprocessed.
    if (code < 0) {
        return hook_state.next_hook(hook_state.hook.load(), code, wparam, record);
    }
    const std::int32_t orientation = ce::get_display_orientation();
    if (orientation != hook_state.orientation) {
        // A turned screen drops the stroke under way.
        hook_state.tracking = false;
        hook_state.close_state = 0;
        hook_state.orientation = orientation;
        read_screen_size();
    }
    const auto* event = reinterpret_cast<const EVENTMSG*>(record);
    // The signed cast keeps coordinates off the screen's left or top edge negative: 0xFFFB becomes
    // -5, not 65531.
    const int x = static_cast<std::int16_t>(LOWORD(event->paramL));
    const int y = static_cast<std::int16_t>(HIWORD(event->paramL));
    const Point point{x, y};
    Point* p = hook_state.close_points;
    switch (event->message) {
    case WM_LBUTTONDOWN:
        hook_state.start = p[0] = p[1] = point;
        // Lower than any row of the screen, so the first move on it becomes the top point.
        hook_state.top = {hook_state.width, hook_state.height};
        hook_state.end = {0, 0};
        hook_state.close_state = 1;
        hook_state.tracking = true;
        get_log() << u"WM_LBUTTONDOWN " << x << u" " << y << u"\n";
        break;
    case WM_MOUSEMOVE:
        if (hook_state.tracking && y < hook_state.top.y) {
            hook_state.top = point;
        }
        follow_close_stroke(point);
        break;
    case WM_LBUTTONUP:
        if (hook_state.tracking) {
            hook_state.end = point;
            if (is_arc_gesture()) {
                send_code(MESSAGE_RUNTOUCH);
            }
            get_log() << u"Touch WM_LBUTTONUP was " << hook_state.close_state;
            if (is_close_gesture()) {
                send_code(MESSAGE_TOUCHCLOSE);
            }
        }
        hook_state.tracking = false;
        hook_state.close_state = 0;
        get_log() << u"WM_LBUTTONUP " << x << u" " << y << u"\n";
        break;
    default:
        break;
    }
    return hook_state.next_hook(hook_state.hook.load(), code, wparam, record);
}

bool TouchHook::is_arc_gesture() {
    Point& start = hook_state.start;
    Point& end = hook_state.end;
    Point& top = hook_state.top;
    // The top point becomes the origin, with y pointing up.
    const Point a{end.x - top.x, top.y - end.y};
    const Point c{start.x - top.x, top.y - start.y};
    // Written back only after both differences are taken, since these references alias the shared
    // points.
    end = a;
    start = c;
    top = {0, 0};
    auto reject = [&] {
        get_log() << u"Coeff no" << start << u" " << top << u" " << end << u"\n";
        return false;
    };
    if (std::abs(a.x - c.x) <= hook_state.width / 3) {
        return reject();
    }
    // The lower end must lie below the top by less than half the screen height: on 800 rows,
    // strictly between -400 and 0.
    const int lower_end = std::min(a.y, c.y);
    if (lower_end <= -(hook_state.height / 2) || lower_end >= 0) {
        return reject();
    }
    // In 64 bits: on large screens the product leaves the 32-bit range.
    const std::int64_t denominator = static_cast<std::int64_t>(c.x - a.x) * c.x * a.x;
    // The quotient is k of the parabola y = kx² + mx through the origin and both ends. Ends at
    // (-100,-50) and (100,-50) give -10000 / 2000000 = -0.005, which is accepted.
    const std::int64_t numerator =
        static_cast<std::int64_t>(a.x) * c.y - static_cast<std::int64_t>(c.x) * a.y;
    // An end straight below or above the top makes the denominator zero; 0.0 then falls outside
    // the accepted range.
    const double coefficient =
        denominator == 0 ? 0.0 : static_cast<double>(numerator) / static_cast<double>(denominator);
    get_log() << u"\nCoeff " << coefficient << u" ";
    if (-0.009 < coefficient && coefficient < -0.003) {
        return true;
    }
    return reject();
}
