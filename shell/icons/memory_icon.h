// The physical memory in use, in percent; a tap opens the memory applet.
#pragma once

#include "shell/icons/state_icon.h"

#include <string_view>

struct AppletInfo;

class MemoryIcon final : public StateIcon {
public:
    static constexpr std::u16string_view type_word = u"memory";

    // Throws the skin's errors when the template or one of its nodes is missing.
    MemoryIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "memory", an empty parameter.
    bool save(OutputStream& output, std::int32_t page) override;
    // Its button: the memory applet, looked up anew at every tap.
    bool on_click(Node& button, const ButtonClick& click) override;

protected:
    void refresh() override;

private:
    TextNode* physical_ = nullptr;
};
