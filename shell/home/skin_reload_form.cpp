#include "shell/home/skin_reload_form.h"

#include "skin_ui/app/application.h"
#include "skin_ui/skin/properties.h"

SkinReloadForm::SkinReloadForm(Properties& store)
    : SkinObserver(store) {}

void SkinReloadForm::tick(double dt) {
    Element::tick(dt);
    observed().send_reload_skin();
    if (Application* application = Application::instance()) {
        application->remove_form(this, true);
    }
}

void SkinReloadForm::reload_skin(Properties& /*store*/) {}
