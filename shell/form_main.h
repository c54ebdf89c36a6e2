// The home form: the root element built from the skin's "FormMain" template, which the
// controller puts on the form stack, and the lock and tutorial switches the controller uses.
//
// For now the form shows the template as it stands. Locking grabs the keys, closes the secondary
// forms and tells the daemon (16 on, 17 off); the tutorial is only recorded in the log.
#pragma once

#include "skin_ui/node/element.h"

class Properties;

class FormMain {
public:
    // Throws zendro::NodeNotFoundInSkin when the skin has no "FormMain".
    explicit FormMain(Properties& store);
    ~FormMain();
    FormMain(const FormMain&) = delete;
    FormMain& operator=(const FormMain&) = delete;

    // What goes on the form stack.
    Element& root() { return root_; }

    // Switches lock mode on or off and tells the daemon.
    void set_lock(bool on);
    // Shows or hides the gesture tutorial.
    void show_tutorial(bool show);

private:
    Element root_;
};
