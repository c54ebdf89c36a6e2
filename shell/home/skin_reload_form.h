// A form of one frame, pushed as a popup after a skin or language switch: its first tick tells
// every skin observer to bind the new skin, then takes it off the stack again. Drawing the old
// forms once more before the reload lets the switch's menu close first.
#pragma once

#include "skin_ui/node/element.h"
#include "skin_ui/skin/skin_observer.h"

class Properties;

class SkinReloadForm : public Element, public SkinObserver {
public:
    explicit SkinReloadForm(Properties& store);

    void tick(double dt) override;

private:
    // Nothing to bind: the form has no template.
    void reload_skin(Properties& store) override;
};
