// The task switcher: a popup over the home form that shows the running programs as a grid of
// cells, several per row, each with the program's icon, its title and a stop button. A tap on a
// cell brings that program to the front and closes the switcher; stop asks the program to close
// and shows a busy image in its cell until the window is gone; stop again ends the process.
//
// The form is made once with the home form and lives as long; it reads the task list again on
// show, on re-show, on "tasks changed" while shown, and whenever a window it asked to close has
// gone. UI thread only: other programs are asked or ended, never waited for.
#pragma once

#include "ce/user/window.h"
#include "model/model_listener.h"
#include "model/task_list.h"
#include "platform/point.h"
#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/skin/skin_observer.h"

#include <cstdint>
#include <memory>
#include <vector>

class ButtonNode;
class Node;
class Properties;
class VListNode;
struct ModelEvent;

class FormTask : public SkinObserver,
                 public Element,
                 public ModelListener,
                 public virtual ButtonListener,
                 public virtual ListProvider {
public:
    static constexpr int max_cells_per_row = 6;

    // Binds the "FormTask" template. Throws zendro::NodeNotFoundInSkin without the template and
    // zendro::NodeNotFound when one of its named nodes is missing.
    explicit FormTask(Properties& store);
    FormTask(const FormTask&) = delete;
    FormTask& operator=(const FormTask&) = delete;

    // Cells per row for a client area of that width at the skin's scale shift: 58 scaled pixels a
    // cell after 40 screen pixels of margin and 8 scaled pixels, from 1 to 6. A client area too
    // narrow for one cell still shows one per row.
    static int cells_per_row(int client_width, int shift);
    // The rows that hold that many tasks.
    static int rows_for(int task_count, int per_row);

    void load(Properties& store);
    // Before every show: full-screen drawing in the screen's orientation; the list again while
    // shown.
    void on_show();
    // Lists the tasks afresh and pushes the form as a popup, zooming in from the point.
    void show(Point from);
    // The tasks again, sorted by title, and the grid's rows made anew.
    void reload();
    // Takes the form off the stack, animated.
    void close();

    void tick(double dt) override;
    void on_event(const ModelEvent& event) override;
    bool on_click(Node& button, const ButtonClick& click) override;
    void on_item_click(VListNode& list, int index) override;
    std::unique_ptr<ListItem> create_item(VListNode& list, int index) override;

    bool shown() const { return shown_; }
    int per_row() const { return per_row_; }
    TaskList& tasks() { return tasks_; }
    VListNode* list() const { return list_; }
    // The windows asked to close whose cells show the busy image.
    std::vector<HWND>& closing() { return closing_; }

private:
    void reload_skin(Properties& store) override { load(store); }

    VListNode* list_ = nullptr;
    ButtonNode* back_ = nullptr;
    bool shown_ = false;
    std::vector<HWND> closing_;
    std::int32_t per_row_ = 1;
    TaskList tasks_;
    Node* border_ = nullptr;
};
