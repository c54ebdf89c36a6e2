// Starts the built-in camera through its Start-menu shortcut; captioned with the shortcut's name,
// translated.
#pragma once

#include "model/applet_info.h"
#include "shell/icons/applet_icon.h"

#include <string_view>

class CameraIcon final : public AppletIcon {
public:
    static constexpr std::u16string_view type_word = u"camera";

    // Throws the skin's errors when the template or one of its nodes is missing.
    CameraIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "camera", the shortcut's path.
    bool save(OutputStream& output, std::int32_t page) override;
    void set_edit_mode(bool on) override;
    // Its button: the shortcut, when it is one of the Start menu's; a failed start changes
    // nothing.
    bool on_click(Node& button, const ButtonClick& click) override;

private:
    AppletInfo record_;
};
