// One row of the task switcher's grid: up to six cells, each a button with the task's icon and
// title (a busy image in place of the icon once the task was asked to close) and a stop button.
// The row holds the task count and cells per row of the list it was made for; the switcher makes
// its rows anew whenever either changes.
#pragma once

#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/list_item.h"

#include <array>
#include <cstddef>
#include <vector>

class ButtonNode;
class FormTask;
class IconNode;
class Properties;
class TextNode;
class VListNode;

class TaskListElement : public ListItem, public virtual ButtonListener {
public:
    static constexpr int cell_count = 6;

    // Binds the "TaskListElement" template. Throws zendro::NodeNotFoundInSkin without the
    // template and zendro::NodeNotFound when a cell lacks one of its nodes.
    TaskListElement(Properties& store, int per_row, FormTask* form);

    void fill(VListNode& list, bool first_time) override;
    bool on_click(Node& button, const ButtonClick& click) override;

    // Whether the cell's task was asked to close.
    bool marked(int cell) const { return marks_[static_cast<std::size_t>(cell)]; }

private:
    struct Cell {
        Node* cell = nullptr;
        ButtonNode* button = nullptr;
        Node* holder = nullptr;
        IconNode* icon = nullptr;
        TextNode* text = nullptr;
        ButtonNode* stop = nullptr;
        Node* busy = nullptr;
    };

    void show_busy(std::size_t cell);

    FormTask* form_;
    int task_count_;
    int per_row_;
    std::vector<bool> marks_;
    std::array<Cell, cell_count> cells_;
};
