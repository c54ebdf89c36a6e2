#include "skin_ui/node/list_item.h"

void ListItem::fill(VListNode& /*list*/, bool /*first_time*/) {}
