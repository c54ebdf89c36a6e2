// The device's message stores, from the device setting CE_MESSAGE_STORES, read at every call:
// entries separated by ',', each a store's display name, optionally followed by '=' and its number
// of unread messages ("ActiveSync,SMS=2"); "none" for no stores; "absent" for a device without
// messaging. A value that does not parse is said on standard error and the default is used:
// "ActiveSync" and "SMS", nothing unread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ce {

struct MessageStore {
    std::u16string name;
    long unread = 0;
};

// None when messaging is absent.
std::optional<std::vector<MessageStore>> message_stores();

} // namespace ce
