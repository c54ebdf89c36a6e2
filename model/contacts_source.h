// The logon to the contacts store, and reading contacts from it with a fixed set of 27 properties.
// Nothing is reported to the user: a store that is absent, a logon that fails, a missing item,
// property or picture all end in empty results.
#pragma once

#include "ce/contacts/pocket_outlook.h"
#include "ce/kernel/win_types.h"
#include "model/contact.h"
#include "platform/com_ptr.h"

#include <vector>

class ContactsListener;

class ContactsSource {
public:
    // Creates the store's application object in-process and logs on without a window; when that
    // fails every later read finds nothing.
    explicit ContactsSource(ContactsListener& listener);
    // Logs off and releases the application object.
    ~ContactsSource();
    ContactsSource(const ContactsSource&) = delete;
    ContactsSource& operator=(const ContactsSource&) = delete;

    // Every contact of the store, in the store's order; `contacts` unchanged when the store cannot
    // be read.
    void load_all(std::vector<Contact>& contacts);
    // Reads the contact whose id is set; false when it is not in the store or cannot be read.
    bool read_contact(Contact& contact);
    // Sets the contact's photo, fitted to a box of width x height.
    void load_photo(Contact& contact, int width, int height);

private:
    ContactsListener& listener_;
    // The heap that property buffers come from.
    HANDLE heap_;
    ComPtr<IPOutlookApp> application_;
};
