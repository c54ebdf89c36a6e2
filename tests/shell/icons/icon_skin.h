// Fixture for the applet icons and the icon node: a scratch device on a 96-dpi screen (32-pixel
// system icons), the node types the icon templates use, the model whose bus the icons talk over,
// and a skin built in the test with the templates of the icons and a small language file.
#pragma once

#include "ce/kernel/module.h"
#include "model/model_event.h"
#include "model/model_listener.h"
#include "model/system_model.h"
#include "shell/nodes/icon_node.h"
#include "skin_ui/app/node_type_registration.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/node/node.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"
#include "tests/support/model_event_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace icon_test {

using test::SkinElementSource;
using test::SkinFileBuilder;

using test::EventRecorder;

inline PointerEvent pen(int x, int y, bool pressed) {
    PointerEvent event;
    event.x = x;
    event.y = y;
    event.pressed = pressed;
    return event;
}

class IconSkin : public testing::Test {
protected:
    IconSkin() {
        std::ofstream(device.host("Program Files/Hearthpane/test.lng"))
            << "Menu=Plus menu\nRunning=Tasks\n";
        EXPECT_TRUE(properties.load(u"%app_path%/test.lng"));
    }

    SkinElementSource typed(const std::u16string& type, const std::u16string& id) {
        return test::typed_element(s, type, id);
    }

    // An icon template: the root (its id the lower-case class word), the button filling it with
    // its caption "text", the badge when asked for, and any further children of the button.
    SkinElementSource icon_template(const std::u16string& word, const std::u16string& button,
                                    bool badge,
                                    const std::vector<SkinElementSource>& under_button = {}) {
        SkinElementSource caption = typed(u"text", u"text");
        caption.string(u"text", s(u"skin caption"));
        SkinElementSource tap = typed(u"button", button);
        tap.child(caption);
        for (const SkinElementSource& extra : under_button) {
            tap.child(extra);
        }
        SkinElementSource root;
        root.string(u"id", s(word));
        root.child(tap);
        if (badge) {
            root.child(typed(u"node", u"delete"));
        }
        return root;
    }

    // The templates of the Plus and task icons as a skin lays them out.
    SkinFileBuilder icon_templates() {
        SkinFileBuilder builder;
        builder.element(u"PlusIcon", icon_template(u"plus", u"btnPlus", false));
        // A badge the task icon must leave alone.
        builder.element(u"TaskIcon", icon_template(u"task", u"btnTask", true));
        return builder;
    }

    // Writes the skin and loads it at scale 1.
    void load_skin(SkinFileBuilder builder) {
        s.add_to(builder);
        const std::string name = "icons" + std::to_string(++skins_written) + ".skin";
        builder.write(device.host("Program Files/Hearthpane/skins/bin/" + name));
        ScreenInfo screen;
        screen.width = 240;
        screen.height = 320;
        screen.dpi = 96;
        ASSERT_TRUE(properties.load_skin(
            u"%app_path%/skins/bin/" + std::u16string(name.begin(), name.end()), screen));
    }

    test::ScratchDevice device;
    test::ScopedEnv screen{"CE_SCREEN", "240x320@96"};
    NodeTypeRegistration node_type{u"node", &make_node<Node>};
    NodeTypeRegistration button_type{u"button", &make_node<ButtonNode>};
    NodeTypeRegistration text_type{u"text", &make_node<TextNode>};
    NodeTypeRegistration icon_type{u"icon", &create_icon_node};
    SystemModel model{GetModuleHandleW(nullptr)};
    EventRecorder heard;
    test::StringPool s;
    Properties properties;
    int skins_written = 0;
};

} // namespace icon_test
