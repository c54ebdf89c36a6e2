/*
 * Supplies the neutral answers a program inherits: closing is allowed, keys pass on to the forms,
 * and another start raises the window.
 */
#include "skin_ui/app/application_listener.h"

#include "skin_ui/app/application.h"

void ApplicationListener::on_other_instance_started(const std::u16string& /*command_line*/) {
    // Outside the Application's lifetime there is no window to raise.
    if (Application* application = Application::instance()) {
        application->bring_to_front();
    }
}

bool ApplicationListener::on_close() {
    return true;
}

void ApplicationListener::on_form_pushed(Element* /*form*/) {}

void ApplicationListener::on_form_removed(Element* /*form*/) {}

void ApplicationListener::on_resolution_changed() {}

void ApplicationListener::on_help() {}

void ApplicationListener::on_deactivate() {}

void ApplicationListener::on_activate() {}

bool ApplicationListener::on_key(const KeyEvent& /*event*/) {
    return false;
}
