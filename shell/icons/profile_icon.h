// The sound profile as the state of its indicator (0 ring, 1 vibrate, 2 silent); a tap asks the
// home form for the profile menu.
#pragma once

#include "model/applet_info.h"
#include "shell/icons/state_icon.h"

#include <string_view>

class MultiNode;

class ProfileIcon final : public StateIcon {
public:
    static constexpr std::u16string_view type_word = u"profile";

    // Throws the skin's errors when the template or one of its nodes is missing.
    ProfileIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "profile", an empty parameter.
    bool save(OutputStream& output, std::int32_t page) override;
    // Its button: show_profile_menu, with no payload.
    bool on_click(Node& button, const ButtonClick& click) override;

protected:
    void refresh() override;

private:
    AppletInfo record_;
    MultiNode* indicator_ = nullptr;
};
