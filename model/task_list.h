// The running tasks as the user sees them: one entry per visible, titled top-level window of
// another program, with its title, class, program and icon, and the operations that bring a task
// to the front, ask it to close or end its process. The task switcher and the daemon's close
// gesture each keep one.
#pragma once

#include "ce/gdi/icon.h"
#include "ce/user/window.h"
#include "model/handle_holder.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct TaskInfo {
    HWND window = nullptr;
    DWORD process_id = 0;
    HICON icon = nullptr; // owned by the list's class icons
    bool closable = true;
    std::u16string window_class;
    std::u16string title;
    std::u16string module_path;
    // The process as it was when the task was listed (invalid when it could not be opened): close
    // and kill reach this process and never a later one that was given the same id.
    std::shared_ptr<const HandleHolder> process;
};

class TaskList {
public:
    TaskList();
    ~TaskList();
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // Lists the tasks anew in the window system's order; the class icons stay.
    void load();
    // Stable, by the titles compared lower-cased.
    void sort_by_title();

    std::size_t count() const { return tasks_.size(); }
    const TaskInfo& operator[](std::size_t index) const { return tasks_[index]; }

    bool activate_task(int index);
    // Posts WM_CLOSE to the task's window; true once it is posted. False out of range, for a task
    // that may not be closed, or when the listed process or its window is gone.
    bool close_task(int index);
    // Ends the task's process. False out of range, for a task that may not be closed, or when the
    // listed process is gone.
    bool kill_task(int index);

    // The icon kept for the class; a class without one keeps the given icon from now on.
    HICON class_icon(const std::u16string& window_class, HICON icon);

private:
    static BOOL enum_window(HWND window, LPARAM list);
    void add_window(HWND window);
    void load_icons();
    const TaskInfo* closable_task(int index) const;

    std::vector<TaskInfo> tasks_;
    std::map<std::u16string, HICON> class_icons_;
};
