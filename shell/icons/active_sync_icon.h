// Whether a desktop is connected for syncing, as the state of its indicator (0 not connected, 1
// connected); a tap starts the sync shortcut for the sync log program.
#pragma once

#include "model/applet_info.h"
#include "shell/icons/state_icon.h"

#include <string_view>

class MultiNode;

class ActiveSyncIcon final : public StateIcon {
public:
    static constexpr std::u16string_view type_word = u"activesync";

    // Throws the skin's errors when the template or one of its nodes is missing.
    ActiveSyncIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "activesync", the shortcut's path.
    bool save(OutputStream& output, std::int32_t page) override;
    // Its button: the shortcut, when it is one of the Start menu's.
    bool on_click(Node& button, const ButtonClick& click) override;

protected:
    void refresh() override;

private:
    AppletInfo record_;
    MultiNode* indicator_ = nullptr;
};
