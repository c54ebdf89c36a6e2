// The time in the locale's hours and minutes; a tap opens the clock applet.
#pragma once

#include "model/applet_info.h"
#include "shell/icons/state_icon.h"

#include <string_view>

class ClockIcon final : public StateIcon {
public:
    static constexpr std::u16string_view type_word = u"clock";

    // Throws the skin's errors when the template or one of its nodes is missing.
    ClockIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "clock", an empty parameter.
    bool save(OutputStream& output, std::int32_t page) override;
    // Its button: the clock applet, looked up anew at every tap.
    bool on_click(Node& button, const ButtonClick& click) override;

protected:
    void refresh() override;

private:
    AppletInfo record_;
    TextNode* time_ = nullptr;
};
