// The one row of the About form: the product's name and version, the portal logo in the size the
// skin's scale asks for, and the link buttons. A link button shows only while the language gives
// its address, and a tap opens that address in the browser.
#pragma once

#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/list_item.h"

#include <string_view>

class AboutContainer;
class ButtonNode;
class ImageNode;
class TextNode;

class AboutElementTop : public ListItem, public virtual ButtonListener {
public:
    // Throws the skin tree's errors when "AboutElementTop" or one of its nodes is missing.
    explicit AboutElementTop(AboutContainer& owner);

    void fill(VListNode& list, bool first_time) override;
    bool on_click(Node& button, const ButtonClick& click) override;

    TextNode& app() const { return *app_; }
    TextNode& version() const { return *version_; }
    ImageNode& portal() const { return *portal_; }
    ButtonNode& portal_button() const { return *portal_button_; }
    ButtonNode& partner() const { return *partner_; }
    ButtonNode& maker_button() const { return *maker_button_; }

private:
    // The language's address for a link button, or empty when it gives none.
    std::u16string link_address(std::u16string_view key) const;

    AboutContainer& owner_;
    TextNode* app_ = nullptr;
    TextNode* version_ = nullptr;
    ImageNode* portal_ = nullptr;
    ButtonNode* portal_button_ = nullptr;
    ButtonNode* partner_ = nullptr;
    ButtonNode* maker_button_ = nullptr;
};
