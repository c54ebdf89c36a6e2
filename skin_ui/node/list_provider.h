// Implemented by the owner of a virtual list: it makes the rows and hears of clicks on them.
#pragma once

#include "skin_ui/node/list_item.h"

#include <memory>

class VListNode;

class ListProvider {
public:
    virtual ~ListProvider() = default;

    virtual void on_item_click(VListNode& list, int index) = 0;
    // A new row for the index, owned by the list.
    virtual std::unique_ptr<ListItem> create_item(VListNode& list, int index) = 0;
};
