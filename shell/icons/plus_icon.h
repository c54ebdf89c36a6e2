// The icon that opens the Plus menu from its place on the page: a tap sends show_plus_menu with the
// icon's tap point. It has no "delete" badge and ignores edit mode.
#pragma once

#include "shell/icons/applet_icon.h"

#include <string_view>

struct AppletInfo;

class PlusIcon final : public AppletIcon {
public:
    static constexpr std::u16string_view type_word = u"plus";

    // Throws the skin's errors when the template or one of its nodes is missing.
    PlusIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "plus", an empty parameter.
    bool save(OutputStream& output, std::int32_t page) override;
    void set_edit_mode(bool on) override;
    // Any click of its one button.
    bool on_click(Node& button, const ButtonClick& click) override;
};
