#include "ce/mapi/message_store_setting.h"

#include "ce/device/setting_warning.h"
#include "ce/locale/utf8.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace ce {
namespace {

std::vector<MessageStore> default_stores() {
    return {{u"ActiveSync", 0}, {u"SMS", 0}};
}

std::optional<std::vector<MessageStore>> parse(std::string_view text) {
    std::vector<MessageStore> stores;
    while (true) {
        const auto comma = text.find(',');
        std::string_view entry = text.substr(0, comma);
        MessageStore store;
        if (const auto equals = entry.find('='); equals != entry.npos) {
            const std::string_view count = entry.substr(equals + 1);
            auto [end, error] =
                std::from_chars(count.data(), count.data() + count.size(), store.unread);
            if (error != std::errc() || end != count.data() + count.size() || store.unread < 0) {
                return std::nullopt;
            }
            entry = entry.substr(0, equals);
        }
        if (entry.empty()) {
            return std::nullopt;
        }
        store.name = from_utf8(entry);
        stores.push_back(std::move(store));
        if (comma == text.npos) {
            return stores;
        }
        text.remove_prefix(comma + 1);
    }
}

} // namespace

std::optional<std::vector<MessageStore>> message_stores() {
    const char* value = std::getenv("CE_MESSAGE_STORES");
    if (value == nullptr) {
        return default_stores();
    }
    const std::string_view text(value);
    if (text == "absent") {
        return std::nullopt;
    }
    if (text == "none") {
        return std::vector<MessageStore>{};
    }
    if (auto stores = parse(text)) {
        return stores;
    }
    tell_unreadable_setting("CE_MESSAGE_STORES", value,
                            "store names with optional =UNREAD, separated by ','",
                            "using ActiveSync,SMS");
    return default_stores();
}

} // namespace ce
