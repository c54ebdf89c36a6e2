#include "shell/home/skin_reload_form.h"

#include "platform/log.h"
#include "skin_ui/app/application.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "skin_ui/skin/properties.h"

#include <utility>

SkinReloadForm::SkinReloadForm(Properties& store)
    : SkinObserver(store) {}

void SkinReloadForm::set_return(std::optional<SkinChoice> previous, std::u16string_view key) {
    previous_ = std::move(previous);
    key_ = key;
}

void SkinReloadForm::tick(double dt) {
    Element::tick(dt);
    Properties& store = observed();
    const auto missing = zendro::missing_in_skin([&] { store.send_reload_skin(); });
    const std::optional<SkinChoice> previous = std::exchange(previous_, std::nullopt);
    Application* application = Application::instance();
    if (missing) {
        get_log() << u"skin refused: " << *missing << u"\n";
        // The forms are bound to the skin they had: all of them bind it again. Should even that
        // fail, nothing is left to show and the program ends.
        if (!previous || !return_to_skin(store, key_, *previous) ||
            zendro::missing_in_skin([&] { store.send_reload_skin(); })) {
            if (application) {
                application->quit();
            }
            return;
        }
    }
    if (application) {
        application->remove_form(this, true);
    }
}

void SkinReloadForm::reload_skin(Properties& /*store*/) {}
