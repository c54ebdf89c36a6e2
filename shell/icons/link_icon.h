// Starts a Start-menu shortcut and shows the shortcut's own icon, which it resolves at its first
// draw. The icon it loads for the shortcut is its own and goes with it; the program's icon, shown
// when the shortcut has none, belongs to the model.
#pragma once

#include "model/applet_info.h"
#include "model/icon_holder.h"
#include "shell/icons/applet_icon.h"

#include <string_view>

class IconNode;

class LinkIcon final : public AppletIcon {
public:
    static constexpr std::u16string_view type_word = u"link";

    // Throws the skin's errors when the template or one of its nodes is missing.
    LinkIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "link", the shortcut's path.
    bool save(OutputStream& output, std::int32_t page) override;
    void set_edit_mode(bool on) override;
    // Its button: the shortcut, when it is one of the Start menu's; a failed start changes
    // nothing.
    bool on_click(Node& button, const ButtonClick& click) override;
    // Resolves the picture and caption at the first draw, then draws the children.
    void draw(const SurfaceView& target, Point offset) override;

private:
    // The shortcut's own icon, or null when none could be had (or it was not read).
    HICON shortcut_icon();

    AppletInfo record_;
    IconHolder owned_icon_;
    IconNode* icon_ = nullptr;
    // Set by the first draw: the picture is resolved once, also when it came out empty.
    bool resolved_ = false;
};
