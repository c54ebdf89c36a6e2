// Opens one control-panel applet and shows the applet's icon, which it resolves after its first
// draw. The icons it shows belong to the model's icon cache or the model itself, never to it.
#pragma once

#include "model/applet_info.h"
#include "shell/icons/applet_icon.h"

#include <string_view>

class IconNode;

class SettingIcon final : public AppletIcon {
public:
    static constexpr std::u16string_view type_word = u"setting";

    // Built from the shortcut icon's template. Throws the skin's errors when the template or one
    // of its nodes is missing.
    SettingIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "setting", the applet's key.
    bool save(OutputStream& output, std::int32_t page) override;
    void set_edit_mode(bool on) override;
    // Its button: the control panel with the applet's key when the model accepts the key, with
    // no applet otherwise; a failed start shows the program's icon.
    bool on_click(Node& button, const ButtonClick& click) override;
    // Draws the children, then resolves the picture and caption once.
    void draw(const SurfaceView& target, Point offset) override;

private:
    AppletInfo record_;
    IconNode* icon_ = nullptr;
    // Set by the first draw: the picture is resolved once, also when it came out empty.
    bool resolved_ = false;
};
