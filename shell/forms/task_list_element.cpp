/*
 * Shows one row of the task grid and handles taps on its cells. A cell stands for the task at row
 * index times cells per row plus its column, both when filling and when clicked. The form's
 * closing() list carries the busy state from one set of rows to the next, while marks_ holds it
 * for this row alone.
 */
#include "shell/forms/task_list_element.h"

#include "shell/forms/form_task.h"

#include "model/model_event.h"
#include "model/system_model.h"
#include "shell/nodes/icon_node.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"

#include <algorithm>
#include <string>

TaskListElement::TaskListElement(Properties& store, int per_row, FormTask* form)
    : form_(form)
    , task_count_(static_cast<int>(form->tasks().count()))
    , per_row_(per_row)
    , marks_(static_cast<std::size_t>(per_row), false) {
    require_template(*this, store, u"TaskListElement");
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        Cell& cell = cells_[i];
        // The cells' nodes are named "button0", "button1" and so on, and every one must be in the
        // template, even those that per_row_ leaves unused.
        require_child(cell.cell, *this, u"button" + std::u16string(1, u'0' + i));
        require_button(cell.button, *cell.cell, u"tasknodebtn", this);
        require_child(cell.holder, *cell.button, u"ptr");
        require_child(cell.icon, *cell.holder, u"iconnode");
        require_child(cell.text, *cell.button, u"text");
        require_button(cell.stop, *cell.cell, u"stop", this);
        require_child(cell.busy, *cell.holder, u"iphoneWait");
        if (auto* busy_button = dynamic_cast<ButtonNode*>(cell.busy)) {
            busy_button->set_listener(nullptr);
        }
        cell.busy->set_visible(false);
    }
}

// The cell must be below per_row_, the size of marks_. The mark makes the next stop tap go on to
// end the process.
void TaskListElement::show_busy(std::size_t cell) {
    marks_[cell] = true;
    cells_[cell].busy->set_visible(true);
    cells_[cell].icon->set_visible(false);
}

void TaskListElement::fill(VListNode& /*list*/, bool /*first_time*/) {
    const int row = index;
    const int n = task_count_;
    const int p = per_row_;
    int count = p;
    // With 7 tasks at 3 per row the last row, 2, holds 7 % 3 = 1 task. With 6 tasks the remainder
    // is 0 and the last row is full.
    if (row == FormTask::rows_for(n, p) - 1 && n % p != 0) {
        count = n % p;
    }
    const TaskList& tasks = form_->tasks();
    const std::vector<HWND>& closing = form_->closing();
    for (int i = 0; i < cell_count; ++i) {
        Cell& cell = cells_[static_cast<std::size_t>(i)];
        if (i < count) {
            const int t = row * p + i;
            // The list may have been read again since the row was made: only tasks it still
            // holds are shown.
            if (t < n && static_cast<std::size_t>(t) < tasks.count()) {
                const TaskInfo& task = tasks[static_cast<std::size_t>(t)];
                cell.icon->set_hicon(task.icon);
                cell.text->set_text(task.title);
                // Rows are made anew on each reload, so a close request made on an earlier row is
                // found again here by its window.
                if (std::find(closing.begin(), closing.end(), task.window) != closing.end()) {
                    show_busy(static_cast<std::size_t>(i));
                }
            }
        } else if (i < p) {
            // A spare cell within the row's width only loses its contents; cells past the width
            // are hidden whole.
            cell.button->set_enabled(false);
            cell.holder->set_visible(false);
            cell.stop->set_visible(false);
        } else {
            cell.cell->set_visible(false);
        }
    }
}

bool TaskListElement::on_click(Node& button, const ButtonClick& /*click*/) {
    // Activating closes the form and a kill reloads the list, which deletes this row: nothing of
    // the row is touched after either.
    FormTask* form = form_;
    // Only the row's first per-row cells are shown and take taps.
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::min(per_row_, cell_count)); ++i) {
        const int t = index * per_row_ + static_cast<int>(i);
        if (&button == cells_[i].button) {
            // The tap counts as handled even if the task could not be activated; the switcher then
            // stays open.
            if (t < task_count_ && form->tasks().activate_task(t)) {
                form->close();
            }
            return true;
        }
        if (&button == cells_[i].stop) {
            // The index is checked first, so a spare cell never reaches close_task(). A second tap
            // passes through this request too before the process is ended.
            if (t >= task_count_ || !form->tasks().close_task(t)) {
                return true;
            }
            const HWND window = form->tasks()[static_cast<std::size_t>(t)].window;
            if (marks_[i]) {
                if (!form->tasks().kill_task(t)) {
                    // After a failed kill the window is dropped from closing(), so the rows made
                    // by the reload show its icon again.
                    std::erase(form->closing(), window);
                }
                if (SystemModel* model = SystemModel::instance()) {
                    model->notify(ModelEvent{ModelFlag::tasks_changed});
                }
                return true;
            }
            // Recorded in the form as well as in the row, so that tick() can watch for the window
            // to go.
            form->closing().push_back(window);
            show_busy(i);
            return true;
        }
    }
    return false;
}
