// A tile of the icon pages: a small form built from its own skin template, with one button the
// user taps, a caption and a "delete" badge that edit mode shows. The icon page owns the icons,
// moves them (position) and saves them; each class writes its own record of the page file.
#pragma once

#include "platform/output_stream.h"
#include "platform/point.h"
#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/element.h"

#include <cstdint>
#include <string>
#include <string_view>

class ButtonNode;
class Properties;
class TextNode;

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

    // What every class's template holds besides its own nodes.
    struct Template {
        std::u16string_view name;   // the template, e.g. "PlusIcon"
        std::u16string_view button; // "btn" and the class word, anywhere under the icon
        bool has_badge = true;      // a "delete" child of the icon
    };

    // Fills the icon from its template and binds the button (this icon its listener), the
    // button's caption "text" and the badge; the caption shows as asked, the badge is hidden.
    // Throws zendro::NodeNotFoundInSkin for a missing template and zendro::NodeNotFound (id of the
    // node searched from, name) for a missing node; the caller's constructor then fails with it.
    void build(Properties& store, const Template& parts, bool show_caption);

    ButtonNode& button() const { return *button_; }
    TextNode& caption() const { return *caption_; }
    // Null for the classes without a badge.
    Node* badge() const { return badge_; }

    // Where a tap opens something from the icon's place: the truncated position plus half the
    // icon's own size, each truncated toward zero.
    Point tap_point() const;

    // The record that save writes: page, type word, parameter; false at the first failed write.
    static bool write_record(OutputStream& output, std::int32_t page, std::u16string_view word,
                             const std::u16string& parameter);

private:
    ButtonNode* button_ = nullptr;
    TextNode* caption_ = nullptr;
    Node* badge_ = nullptr;
};
