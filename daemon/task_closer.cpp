#include "daemon/task_closer.h"

#include "ce/user/window.h"

void TaskCloser::close_foreground() {
    tasks_.load();
    const HWND front = GetForegroundWindow();
    for (std::size_t i = 0; i < tasks_.count(); ++i) {
        if (tasks_[i].window == front) {
            tasks_.close_task(static_cast<int>(i));
        }
    }
}
