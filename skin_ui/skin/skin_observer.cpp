/*
 * Registers `this` before the derived constructor runs, so reload_skin must wait until
 * construction ends.
 */
#include "skin_ui/skin/skin_observer.h"

#include "skin_ui/skin/properties.h"

SkinObserver::SkinObserver(Properties& properties)
    : properties_(properties) {
    properties_.add_observer(this);
}

SkinObserver::~SkinObserver() {
    properties_.remove_observer(this);
}
