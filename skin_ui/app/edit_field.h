// What the native edit control takes from the edit node it lies over, and how it hands typed text
// back: the window layer knows edit nodes through this interface only, so that it does not
// depend on the node types built on top of it. The edit node implements it.
#pragma once

#include "ce/gdi/gdi_font.h"
#include "skin_ui/skin/color.h"

#include <string>
#include <string_view>

class EditField {
public:
    // The field's rectangle in the main window's client pixels.
    virtual int field_x() const = 0;
    virtual int field_y() const = 0;
    virtual int field_width() const = 0;
    virtual int field_height() const = 0;
    virtual const std::u16string& field_text() const = 0;
    virtual Color field_text_color() const = 0;
    virtual Color field_background_color() const = 0;
    // A multi-line control that scrolls down, else a one-line control that scrolls sideways.
    virtual bool field_multi_line() const = 0;
    // The font the control draws with; null for the system font.
    virtual HFONT field_font() const = 0;
    // The control's text changed (EN_CHANGE): the field takes it as its own text.
    virtual void set_field_text(std::u16string_view text) = 0;

protected:
    ~EditField() = default;
};
