// Unread e-mail, on a badge hidden while there are none; a tap starts the messaging client.
#pragma once

#include "shell/icons/count_indicator.h"
#include "shell/icons/state_icon.h"

#include <string_view>

struct AppletInfo;

class EmailIcon final : public StateIcon {
public:
    static constexpr std::u16string_view type_word = u"email";

    // Throws the skin's errors when the template or one of its nodes is missing.
    EmailIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "email", an empty parameter.
    bool save(OutputStream& output, std::int32_t page) override;
    // Its button only.
    bool on_click(Node& button, const ButtonClick& click) override;

protected:
    void refresh() override;

private:
    CountIndicator indicator_;
};
