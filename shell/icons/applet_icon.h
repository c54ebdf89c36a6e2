// A tile of the icon pages: a small form built from its own skin template, with one button the
// user taps, a caption and a "delete" badge that edit mode shows. The icon page owns the icons,
// moves them (position) and saves them; each class writes its own record of the page file.
#pragma once

#include "platform/output_stream.h"
#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/element.h"

#include <cstdint>

class Properties;

class AppletIcon : public Element, public virtual ButtonListener {
public:
    struct Position {
        double x = 0.0;
        double y = 0.0;
    };

    ~AppletIcon() override = default;

    // The icon's record of the page file: the int32 page, the type word, the parameter. False at
    // the first write that fails.
    virtual bool save(OutputStream& output, std::int32_t page) = 0;
    // Shows or hides the "delete" badge.
    virtual void set_edit_mode(bool on) = 0;

    // Where the icon page shows the icon, in the page's coordinates.
    Position position;

protected:
    AppletIcon() = default;
};
