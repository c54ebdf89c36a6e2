// Closes the task in front, for the close gesture.
#pragma once

#include "model/task_list.h"

class TaskCloser {
public:
    TaskCloser() = default;
    virtual ~TaskCloser() = default;
    TaskCloser(const TaskCloser&) = delete;
    TaskCloser& operator=(const TaskCloser&) = delete;

    // Lists the tasks anew and asks the one whose window is in front to close. A window that the
    // list leaves out, or marks as not closable, is not closed.
    void close_foreground();

private:
    TaskList tasks_;
};
