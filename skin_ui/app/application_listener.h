// How the program hears from its application: other starts, closing, form changes, resolution
// changes, help, activation and keys. Every operation has a default, so a program overrides only
// what it cares about.
#pragma once

#include "skin_ui/app/input_events.h"

#include <string>

class Element;

class ApplicationListener {
public:
    // A later start of the program handed over its command line. Default: the application's
    // window comes to the front.
    virtual void on_other_instance_started(const std::u16string& command_line);
    // The window is asked to close; true lets it close. Default: true.
    virtual bool on_close();
    // A form was put on the stack.
    virtual void on_form_pushed(Element* form);
    // A form on the stack is about to be removed.
    virtual void on_form_removed(Element* form);
    // The screen's size, orientation or pixel density changed.
    virtual void on_resolution_changed();
    // The window received WM_HELP.
    virtual void on_help();
    virtual void on_deactivate();
    virtual void on_activate();
    // A key went down or up (hot keys do not come here); true when handled, so the forms do not
    // see it. Default: false.
    virtual bool on_key(const KeyEvent& event);
    virtual ~ApplicationListener() = default;
};
