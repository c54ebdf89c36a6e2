// The battery's charge as a bar; a tap opens the power applet.
#pragma once

#include "shell/icons/state_icon.h"

#include <string_view>

struct AppletInfo;
class ProgressNode;

class BatteryIcon final : public StateIcon {
public:
    static constexpr std::u16string_view type_word = u"battery";

    // Throws the skin's errors when the template or one of its nodes is missing.
    BatteryIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "battery", an empty parameter.
    bool save(OutputStream& output, std::int32_t page) override;
    // Its button: the power applet, looked up anew at every tap.
    bool on_click(Node& button, const ButtonClick& click) override;

protected:
    void refresh() override;

private:
    ProgressNode* level_ = nullptr;
};
