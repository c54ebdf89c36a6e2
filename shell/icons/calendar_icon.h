// Today's weekday and day of the month, captioned with the calendar shortcut's own name; a tap
// starts that shortcut for the calendar program.
#pragma once

#include "model/applet_info.h"
#include "platform/date_time.h"
#include "shell/icons/state_icon.h"

#include <string_view>

class CalendarIcon final : public StateIcon {
public:
    static constexpr std::u16string_view type_word = u"calendar";

    // Throws the skin's errors when the template or one of its nodes is missing.
    CalendarIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "calendar", the shortcut's path.
    bool save(OutputStream& output, std::int32_t page) override;
    // Its button: the shortcut, when it is one of the Start menu's.
    bool on_click(Node& button, const ButtonClick& click) override;

protected:
    void refresh() override;

private:
    AppletInfo record_;
    Properties& store_;
    DateTime today_;
    TextNode* day_of_week_ = nullptr;
    TextNode* day_ = nullptr;
};
