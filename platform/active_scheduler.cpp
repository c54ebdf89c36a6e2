#include "platform/active_scheduler.h"

#include "ce/locale/time.h"
#include "platform/active_object.h"
#include "platform/critical_section.h"
#include "platform/fatal_error.h"
#include "platform/timer.h"
#include "platform/wide_text.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <vector>

namespace {

// The longest single wait of the window timer; a timer due later is simply looked at again then.
constexpr LONG longest_wait_ms = 10'000'000;
constexpr UINT_PTR timer_id = 1;

std::atomic<CActiveScheduler*> current_scheduler{nullptr};

LRESULT scheduler_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (CActiveScheduler* scheduler = current_scheduler.load()) {
        if (message == CActiveScheduler::completion_message) {
            scheduler->process_actives();
        } else if (message == WM_TIMER) {
            scheduler->service_timers();
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

struct CActiveSchedulerImpl {
    CriticalSection lock;
    std::atomic<long> active_count{0};
    std::deque<CActive*> ready;       // oldest first
    std::vector<TimerActive*> timers; // in arming order
    std::u16string class_name;
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
};

CActiveScheduler::CActiveScheduler(HINSTANCE instance, std::u16string_view application_class_name)
    : impl_(std::make_unique<CActiveSchedulerImpl>()) {
    CActiveScheduler* expected = nullptr;
    if (!current_scheduler.compare_exchange_strong(expected, this)) {
        fatal_error(u"Singleton::Singleton()", u"Singleton is already instantiated");
    }
    impl_->instance = instance;
    impl_->class_name = u"CActive";
    impl_->class_name += application_class_name;

    WNDCLASSW window_class{};
    window_class.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = scheduler_window_proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = impl_->class_name.c_str();
    RegisterClassW(&window_class);
    impl_->window = CreateWindowExW(0, impl_->class_name.c_str(), impl_->class_name.c_str(),
                                    WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
}

CActiveScheduler::~CActiveScheduler() {
    if (long count = impl_->active_count.load(); count != 0) {
        fatal_error(u"", u"Some active objects still live while scheduler is terminating "
                         u"active_counter=" +
                             widened(std::to_string(count)));
    }
    if (impl_->window) {
        DestroyWindow(impl_->window);
    }
    UnregisterClassW(impl_->class_name.c_str(), impl_->instance);
    current_scheduler.store(nullptr);
}

CActiveScheduler* CActiveScheduler::instance() {
    return current_scheduler.load();
}

HWND CActiveScheduler::window() const {
    return impl_->window;
}

// An object's active and cancelled flags change only under the lock, so that a completion from
// another thread sees them as cancel and process_actives leave them.

void CActiveScheduler::set_active(CActive& object) {
    {
        CriticalSectionLock guard(impl_->lock);
        if (object.active_) {
            fatal_error(u"CActiveScheduler::set_active()",
                        u"Object " + widened(std::to_string(object.id_)) + u" is already active");
        }
        object.active_ = true;
        object.cancelled_ = false;
    }
    ++impl_->active_count;
}

void CActiveScheduler::notify(CActive& object) {
    CriticalSectionLock guard(impl_->lock);
    if (!object.active_) {
        // A second completion that comes after cancel took the first: nobody waits for it.
        if (object.cancelled_) {
            return;
        }
        fatal_error(u"CActiveScheduler::notify()",
                    u"Active object " + widened(std::to_string(object.id_)) + u" is not active");
    }
    // A second completion of an object that waits already must not run its RunL twice.
    if (std::find(impl_->ready.begin(), impl_->ready.end(), &object) != impl_->ready.end()) {
        return;
    }
    impl_->ready.push_back(&object);
    PostMessageW(impl_->window, completion_message, 0, 0);
}

void CActiveScheduler::process_actives() {
    for (;;) {
        CActive* object = nullptr;
        {
            CriticalSectionLock guard(impl_->lock);
            if (impl_->ready.empty()) {
                return;
            }
            object = impl_->ready.front();
            impl_->ready.pop_front();
            if (!object->active_) {
                fatal_error(u"CActiveScheduler::process_actives()",
                            u"Active object " + widened(std::to_string(object->id_)) +
                                u" is not marked active");
            }
            // Cleared first, so that RunL may arm the object again.
            object->active_ = false;
        }
        --impl_->active_count;
        object->RunL();
    }
}

void CActiveScheduler::cancel(CActive& object) {
    object.DoCancel();
    bool took_completion_message = false;
    for (;;) {
        {
            CriticalSectionLock guard(impl_->lock);
            auto found = std::find(impl_->ready.begin(), impl_->ready.end(), &object);
            if (found != impl_->ready.end()) {
                impl_->ready.erase(found);
                object.active_ = false;
                object.cancelled_ = true;
                --impl_->active_count;
                break;
            }
        }
        MSG message{};
        BOOL result = GetMessageW(&message, impl_->window, completion_message, completion_message);
        if (result == 0) {
            // The quit message ended the wait; the message loop still has to see it.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (result < 0) {
            break;
        }
        took_completion_message = true;
    }
    if (took_completion_message) {
        // Other objects' completions may have come with the messages taken here.
        PostMessageW(impl_->window, completion_message, 0, 0);
    }
}

void CActiveScheduler::arm_timer(TimerActive& timer) {
    CriticalSectionLock guard(impl_->lock);
    impl_->timers.push_back(&timer);
}

void CActiveScheduler::service_timers() {
    KillTimer(impl_->window, timer_id);
    const DWORD now = GetTickCount();
    std::vector<TimerActive*> due;
    LONG next = longest_wait_ms;
    bool armed = false;
    {
        CriticalSectionLock guard(impl_->lock);
        auto& timers = impl_->timers;
        for (auto it = timers.begin(); it != timers.end();) {
            // A signed difference, so that the tick counter's wrap-around does not matter.
            const LONG remaining = static_cast<LONG>((*it)->due() - now);
            if (remaining <= 0) {
                due.push_back(*it);
                it = timers.erase(it);
            } else {
                next = std::min(next, remaining);
                armed = true;
                ++it;
            }
        }
    }
    for (TimerActive* timer : due) {
        timer->notify();
    }
    if (armed) {
        SetTimer(impl_->window, timer_id, static_cast<UINT>(next), nullptr);
    }
}
