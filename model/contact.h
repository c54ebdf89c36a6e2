// A contact as the shell shows it: its store id, names, company, photo and fields in the store's
// property order.
#pragma once

#include "model/contact_entry.h"
#include "skin_ui/picture/picture.h"

#include <cstdint>
#include <string>
#include <vector>

struct Contact {
    // The store's object id; 0 when not set.
    std::int32_t id = 0;
    std::u16string first_name;
    std::u16string last_name;
    std::u16string company;
    // Empty (the default picture) until loaded.
    Picture photo;
    std::vector<ContactEntry> entries;
};
