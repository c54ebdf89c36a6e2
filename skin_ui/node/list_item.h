// A row of the virtual list: an element that shows the data of one index. The list assigns the
// index, measures and recycles its rows, and asks a row to fill itself.
#pragma once

#include "skin_ui/node/element.h"

class VListNode;

class ListItem : public Element {
public:
    ListItem() = default;

    // Shows the data of the row's index; first_time when the row was just made for it.
    virtual void fill(VListNode& list, bool first_time);

    int index = -1; // -1 while unassigned
    double cached_height = 0.0;
    bool counted = false;
    bool selectable = true;
};
