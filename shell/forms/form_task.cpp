/*
 * Runs the task switcher popup: it reads the running tasks, works out how many cells fit in a row
 * and has the list build rows for them. reload() is the common path: show(), a repeated on_show(),
 * tick() and on_event() all go through it. The rows read tasks() and closing() back from this
 * form, so both must be up to date before the list is refreshed.
 */
#include "shell/forms/form_task.h"

#include "shell/forms/task_list_element.h"

#include "model/model_event.h"
#include "platform/log.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/app/stopwatch.h"
#include "skin_ui/motion/zoom_transition.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/skin/properties.h"

#include <algorithm>
#include <cmath>

FormTask::FormTask(Properties& store)
    : SkinObserver(store) {
    Stopwatch watch;
    load(store);
    get_log() << u"load FormTask " << watch.elapsed() << u"\n";
}

// Width 480 at shift 1 gives 440 / 2 - 8 = 212, and 212 / 58 is 3 cells. Width 0, which reload()
// passes without an application, clamps to 1, so rows_for() never divides by zero there.
int FormTask::cells_per_row(int client_width, int shift) {
    // In this order: the margin is in screen pixels, the rest in the skin's units.
    const int cells = ((client_width - 40) / (1 << shift) - 8) / 58;
    return std::clamp(cells, 1, max_cells_per_row);
}

// Rounds up: 7 tasks at 3 per row need 3 rows, and no tasks need none.
int FormTask::rows_for(int task_count, int per_row) {
    return static_cast<int>(
        std::ceil(static_cast<double>(task_count) / static_cast<double>(per_row)));
}

void FormTask::load(Properties& store) {
    require_template(*this, store, u"FormTask");
    require_button(back_, *this, u"btnBack", this);
    require_child(list_, *this, u"listTasks");
    list_->set_provider(this);
    require_child(border_, *this, u"border");
}

void FormTask::on_show() {
    if (Application* application = Application::instance()) {
        application->enter_direct_mode(read_screen_info().orientation);
    }
    if (shown_) {
        reload();
    }
}

void FormTask::show(Point from) {
    shown_ = true;
    // Forgets earlier close requests, so a program still running starts with its icon again.
    closing_.clear();
    reload();
    set_visibility_animation(std::make_unique<ZoomTransition>(from));
    if (Application* application = Application::instance()) {
        application->push_form(this, true, true);
    }
}

void FormTask::reload() {
    tasks_.load();
    tasks_.sort_by_title();
    int width = 0;
    if (Application* application = Application::instance()) {
        width = application->client_rect().client_width;
    }
    // Set before the refresh, because create_item() hands per_row_ to the new rows.
    per_row_ = cells_per_row(width, observed().shift());
    // Every row is made anew: a row keeps the count and cells per row it was made for.
    list_->refresh(rows_for(static_cast<int>(tasks_.count()), per_row_));
}

void FormTask::close() {
    if (Application* application = Application::instance()) {
        application->remove_form(this, true);
    }
    shown_ = false;
}

void FormTask::tick(double dt) {
    Element::tick(dt);
    // One window a frame: the busy image of a closed program goes with the next reload.
    const auto gone = std::find_if(closing_.begin(), closing_.end(),
                                   [](HWND window) { return !IsWindow(window); });
    if (gone != closing_.end()) {
        // Erased before the reload, so that the new rows no longer find the window in closing().
        closing_.erase(gone);
        reload();
    }
}

void FormTask::on_event(const ModelEvent& event) {
    // A hidden form skips the change, since show() reads the list anyway.
    if (event.has(ModelFlag::tasks_changed) && shown_) {
        reload();
    }
    if (event.has(ModelFlag::close_forms)) {
        close();
    }
}

bool FormTask::on_click(Node& button, const ButtonClick& /*click*/) {
    if (&button == back_) {
        close();
    }
    return true;
}

void FormTask::on_item_click(VListNode& /*list*/, int /*index*/) {}

std::unique_ptr<ListItem> FormTask::create_item(VListNode& /*list*/, int /*index*/) {
    return std::make_unique<TaskListElement>(observed(), per_row_, this);
}
