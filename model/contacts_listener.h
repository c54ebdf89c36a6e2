// Hears how a full read of the contacts store goes.
#pragma once

#include <cstddef>

class ContactsSource;

class ContactsListener {
public:
    // Element `index` of `total` was read. Does nothing unless overridden.
    virtual void progress(ContactsSource& source, std::size_t index, std::size_t total);

protected:
    ContactsListener() = default;
    ~ContactsListener() = default;
};
