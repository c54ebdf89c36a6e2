// Which group of the contact card a contact field falls in: the state its row's icons show, and
// whether a row of it is listed at all (group 7 rows only when they come first).
#pragma once

#include <cstdint>

constexpr int contact_card_group(std::int32_t field) {
    if (field == 0) {
        return 0;
    }
    if (field >= 1 && field <= 8) {
        return 1;
    }
    if (field >= 9 && field <= 11) {
        return 2;
    }
    if (field == 12) {
        return 3;
    }
    return 7;
}

inline constexpr int hidden_card_group = 7;
