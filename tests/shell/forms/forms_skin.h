// Fixture for the shell's secondary forms: a scratch device with a headless 240 x 320 screen at
// 96 dpi, the application (its form stack and built-in node types) with the shell's node types,
// the model whose bus the forms talk over, and a skin and language written by the test.
#pragma once

#include "ce/kernel/module.h"
#include "model/model_event.h"
#include "model/model_listener.h"
#include "model/system_model.h"
#include "shell/shell_node_types.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/node/element.h"
#include "skin_ui/skin/properties.h"
#include "tests/support/model_event_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace forms_test {

using test::SkinElementSource;
using test::SkinFileBuilder;

using test::EventRecorder;

inline test::SkinPictureEntry whole(std::uint8_t picture, int width, int height) {
    test::SkinPictureEntry entry;
    entry.stretch_end_x = entry.source_end_x = static_cast<std::uint16_t>(width);
    entry.stretch_end_y = entry.source_end_y = static_cast<std::uint16_t>(height);
    entry.picture = picture;
    return entry;
}

class FormsSkin : public testing::Test {
protected:
    FormsSkin() { std::filesystem::create_directories(skin_folder()); }
    ~FormsSkin() override = default;

    std::filesystem::path program_folder() const { return device.host("Program Files/Hearthpane"); }
    std::filesystem::path skin_folder() const { return program_folder() / "skins/bin"; }

    // Writes the language file and loads it.
    void load_language(const std::string& name, const std::string& text) {
        std::ofstream(program_folder() / (name + ".lng")) << text;
        ASSERT_TRUE(
            store.load(u"%app_path%/" + std::u16string(name.begin(), name.end()) + u".lng"));
    }

    SkinElementSource typed(const std::u16string& type, const std::u16string& id) {
        return test::typed_element(s, type, id);
    }

    // Writes the skin and loads it at the given scale (96 dpi is shift 0, 192 dpi shift 1).
    void load_skin(SkinFileBuilder builder, int dpi = 96) {
        s.add_to(builder);
        const std::string name = "forms" + std::to_string(++skins_written) + ".skin";
        builder.write(skin_folder() / name);
        ScreenInfo screen;
        screen.width = 240;
        screen.height = 320;
        screen.dpi = dpi;
        ASSERT_TRUE(store.load_skin(
            u"%app_path%/skins/bin/" + std::u16string(name.begin(), name.end()), screen));
    }

    // Lays the form out over the screen and ticks it once, so that its lists make their rows.
    static void lay_out(Element& form) {
        form.set_horizontal(0, 240);
        form.set_vertical(0, 320);
        form.tick(0.0);
    }

    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN", "240x320@96"};
    Application application{u"Hearthpane"};
    ShellNodeTypes shell_types;
    SystemModel model{GetModuleHandleW(nullptr)};
    EventRecorder heard;
    test::StringPool s;
    Properties store;
    int skins_written = 0;
};

} // namespace forms_test
