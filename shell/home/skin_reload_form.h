// A form of one frame, pushed as a popup after a skin or language switch: its first tick tells
// every skin observer to bind the new skin, then takes it off the stack again. Drawing the old
// forms once more before the reload lets the switch's menu close first. A new skin that lacks
// what a form needs is refused: the skin in use before the switch is bound again.
#pragma once

#include "skin_ui/node/element.h"
#include "skin_ui/skin/skin_choice.h"
#include "skin_ui/skin/skin_observer.h"

#include <optional>
#include <string>

class Properties;

class SkinReloadForm : public Element, public SkinObserver {
public:
    explicit SkinReloadForm(Properties& store);

    void tick(double dt) override;

    // The skin to go back to, under the registry key, when the coming reload is a skin switch;
    // nothing for a language switch.
    void set_return(std::optional<SkinChoice> previous, std::u16string_view key);

private:
    // Nothing to bind: the form has no template.
    void reload_skin(Properties& store) override;

    std::optional<SkinChoice> previous_;
    std::u16string key_;
};
