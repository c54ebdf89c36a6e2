#include "model/contacts_listener.h"

void ContactsListener::progress(ContactsSource& /*source*/, std::size_t /*index*/,
                                std::size_t /*total*/) {}
