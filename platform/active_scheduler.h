// The process's active-object scheduler: runs completed active objects and due timers on the
// user-interface thread, from the messages of one hidden window. The application creates it
// once; active objects and timers find it through CActiveScheduler::instance.
#pragma once

#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <memory>
#include <string_view>

class CActive;
class TimerActive;
struct CActiveSchedulerImpl;

class CActiveScheduler {
public:
    // Posted to the hidden window when completions are waiting.
    static constexpr UINT completion_message = WM_USER + 5;

    // The hidden window's class is "CActive" followed by the application's window-class name.
    CActiveScheduler(HINSTANCE instance, std::u16string_view application_class_name);
    // Ends the process when active objects remain.
    ~CActiveScheduler();
    CActiveScheduler(const CActiveScheduler&) = delete;
    CActiveScheduler& operator=(const CActiveScheduler&) = delete;

    // The scheduler of this process, or null while none exists.
    static CActiveScheduler* instance();

    void set_active(CActive& object);
    void notify(CActive& object);
    void process_actives();
    void cancel(CActive& object);

    void arm_timer(TimerActive& timer);
    void service_timers();

    HWND window() const;

private:
    std::unique_ptr<CActiveSchedulerImpl> impl_;
};
