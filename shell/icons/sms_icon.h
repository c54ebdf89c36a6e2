// Unread text messages, on a badge hidden while there are none; a tap starts the vendor's chat
// program when it is installed, else the messaging client on its SMS store.
#pragma once

#include "shell/icons/count_indicator.h"
#include "shell/icons/state_icon.h"

#include <string_view>

struct AppletInfo;

class SmsIcon final : public StateIcon {
public:
    static constexpr std::u16string_view type_word = u"sms";

    // Throws the skin's errors when the template or one of its nodes is missing.
    SmsIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "sms", an empty parameter.
    bool save(OutputStream& output, std::int32_t page) override;
    // Its button only.
    bool on_click(Node& button, const ButtonClick& click) override;

protected:
    void refresh() override;

private:
    CountIndicator indicator_;
};
