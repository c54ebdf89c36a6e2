// The task switcher, the applet picker, the contact picker and the contact card built by their own
// classes on the built default skin, filled as a user sees them, and drawn at the skin's design
// size and at twice it against their golden pictures (see skin_shots.h).
#include "ce/com/com.h"
#include "ce/kernel/module.h"
#include "ce/user/window.h"
#include "model/applet_info.h"
#include "model/system_model.h"
#include "shell/forms/form_contact.h"
#include "shell/forms/form_contacts_list.h"
#include "shell/forms/form_list.h"
#include "shell/forms/form_task.h"
#include "shell/shell_node_types.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/skin/properties.h"
#include "tests/model/contact_files.h"
#include "tests/shell/shell_device.h"
#include "tests/shell/skin_shots.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"
#include "tests/support/standin_install.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Screen {
    int width, height, dpi;
    const char* name;
};
const Screen screens[] = {{240, 320, 96, "240x320"}, {480, 640, 192, "480x640"}};

struct ComScope {
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
};

// One screen of the device: its headless display, the application on it, the shell's node types,
// the model and the default skin with the English texts.
class Stage {
public:
    explicit Stage(const Screen& screen)
        : screen_(screen)
        , device_screen_("CE_SCREEN", std::to_string(screen.width) + "x" +
                                          std::to_string(screen.height) + "@" +
                                          std::to_string(screen.dpi)) {
        application->enter_direct_mode(0);
        ScreenInfo info;
        info.width = info.client_width = screen.width;
        info.height = info.client_height = screen.height;
        info.dpi = screen.dpi;
        EXPECT_TRUE(skin.load_skin(u"%app_path%/skins/bin/default.skin", info));
        EXPECT_TRUE(skin.load(u"%app_path%/english.lng"));
    }

    // A design-size length on this screen.
    int px(int design) const { return design << skin.shift(); }

    // Lays the form out on the screen and draws it; the first drawing makes the list's rows, the
    // second shows them as filled.
    const ce::Surface& draw(Node& form) {
        form.set_horizontal(0, screen_.width);
        form.set_vertical(0, screen_.height);
        {
            RenderSurface first({screen_.width, screen_.height});
            form.paint(first, {0, 0});
        }
        surface_ = std::make_unique<RenderSurface>(Point{screen_.width, screen_.height});
        form.paint(*surface_, {0, 0});
        return *surface_->surface();
    }

    void press(Node& form, int x, int y, bool pressed) {
        PointerEvent event;
        event.x = x;
        event.y = y;
        event.time = time_ += 50;
        event.pressed = pressed;
        form.pointer_button(event);
    }
    void tap(Node& form, int x, int y) {
        press(form, x, y, true);
        press(form, x, y, false);
    }

    std::string shot(const char* form) const { return std::string(form) + "-" + screen_.name; }

private:
    Screen screen_;
    ComScope com_;
    test::ScopedEnv device_screen_;

public:
    std::unique_ptr<Application> application = std::make_unique<Application>(u"Hearthpane");
    ShellNodeTypes shell_types;
    SystemModel model{GetModuleHandleW(nullptr)};
    Properties skin;

private:
    std::unique_ptr<RenderSurface> surface_;
    std::uint32_t time_ = 1000;
};

class DefaultSkinForms : public testing::Test {
protected:
    DefaultSkinForms() { shell_test::install_shell_files(device); }

    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    // One font file for every face, so that the texts draw the same on every machine.
    test::ScopedEnv font{"CE_FONT_FILE", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
};

AppletInfo applet(const std::u16string& type, const std::u16string& name) {
    AppletInfo info;
    info.type = type;
    info.name = name;
    return info;
}

TEST_F(DefaultSkinForms, TheAppletPickerListsItsItemsWithTheirPicturesAndTicks) {
    // Built-in applets show the skin's pictures; a shortcut whose file holds no icon shows the
    // plain tile.
    AppletInfo notes = applet(u"link", u"Notes");
    notes.link_path = u"\\Windows\\Start Menu\\Programs\\Notes.lnk";
    const FormList::AppletMap map{{u"a", applet(u"phone", u"Phone")},
                                  {u"b", applet(u"email", u"E-mail")},
                                  {u"c", applet(u"sms", u"SMS")},
                                  {u"d", applet(u"camera", u"Camera")},
                                  {u"e", applet(u"clock", u"Clock")},
                                  {u"f", applet(u"profile", u"Profile")},
                                  {u"g", applet(u"ie", u"Internet Explorer")},
                                  {u"h", notes}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        Stage stage(screen);
        FormList picker(stage.skin);
        picker.show(map, u"link");
        stage.draw(picker);
        picker.on_item_click(*picker.list(), 1); // Clock
        picker.on_item_click(*picker.list(), 5); // Phone
        skin_shots::check(stage.draw(picker), stage.shot("applets"));
    }
}

TEST_F(DefaultSkinForms, TheContactPickerListsPhotosNamesTicksAndTheRuler) {
    const test::ContactFiles files{device};
    const char* names[] = {"Anna",  "Boris", "Clara", "David", "Elena", "Felix", "Greta",
                           "Hugo",  "Ivan",  "Julia", "Karl",  "Lena",  "Maria", "Nils",
                           "Oskar", "Petra", "Rosa",  "Sven",  "Tomas", "Vera"};
    for (int i = 0; i < 20; ++i) {
        std::string lines = "N:Berg;" + std::string(names[i]) + "\r\n";
        if (i == 1) {
            // Smaller than the photo box at twice the design size: the frame fills round it.
            const std::string photo = test::png_of(64, 64, [](int x, int y) {
                return ((x / 8 + y / 8) % 2 == 0) ? 0xFFE0A040u : 0xFF4080C0u;
            });
            lines += "PHOTO;ENCODING=b;TYPE=PNG:" + test::standard_base64(photo) + "\r\n";
        }
        files.write_card(std::to_string(i) + ".vcf", "3.0", lines);
    }
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        Stage stage(screen);
        stage.model.load_contacts();
        FormContactsList picker(stage.skin);
        picker.show();
        stage.draw(picker);
        picker.on_item_click(picker.list(), 2);
        skin_shots::check(stage.draw(picker), stage.shot("contacts"));
        // The pen held on the ruler shows its letter in the hint.
        const Node& ruler = *picker.find_child(u"ruler_button");
        stage.press(picker, ruler.position().x + ruler.size().x / 2,
                    ruler.position().y + ruler.size().y / 2, true);
        skin_shots::check(stage.draw(picker), stage.shot("contacts-ruler"));
        stage.press(picker, ruler.position().x + ruler.size().x / 2,
                    ruler.position().y + ruler.size().y / 2, false);
    }
}

TEST_F(DefaultSkinForms, TheContactCardShowsTheHeadAndOneRowPerEntry) {
    const test::ContactFiles files{device};
    const std::string photo = test::png_of(64, 64, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 |
               static_cast<std::uint32_t>(y * 3) << 8 | 0x80u;
    });
    files.write_card("anna.vcf", "3.0",
                     "N:Berg;Anna\r\nORG:Hearth Mobile\r\nTEL;TYPE=CELL:+1 555 0134\r\n"
                     "TEL;TYPE=HOME:+1 555 0178\r\nEMAIL:anna.berg@example.com\r\n"
                     "URL:www.example.com/anna\r\nPHOTO;ENCODING=b;TYPE=PNG:" +
                         test::standard_base64(photo) + "\r\n");
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        Stage stage(screen);
        stage.model.load_contacts();
        ASSERT_EQ(stage.model.contacts().size(), 1u);
        FormContact card(stage.skin);
        card.show(stage.model.contacts().begin()->second.contact, {120, 160});
        skin_shots::check(stage.draw(card), stage.shot("contact"));
    }
}

TEST_F(DefaultSkinForms, TheTaskSwitcherShowsARowPerThreeProgramsWithABusyAndEmptyCells) {
    const auto windows = device.host("Windows");
    test::install_standin(shell_test::built_device / "Windows", windows);
    std::vector<std::unique_ptr<test::SpawnedProcess>> programs;
    for (const char* title : {"Notes", "Calendar", "Word Mobile", "Messages"}) {
        auto& process = *programs.emplace_back(std::make_unique<test::SpawnedProcess>(
            windows / "standin.exe", std::vector<std::string>{"--class", "StandinClass", "--title",
                                                              title, "--ignore-close"}));
        ASSERT_TRUE(process.started());
        ASSERT_EQ(process.read_line(20s), "ready") << title;
    }
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        Stage stage(screen);
        FormTask form(stage.skin);
        form.show({120, 160});
        ASSERT_EQ(form.tasks().count(), 4u);
        stage.draw(form);
        // Stop on the second cell ("Messages", which stays open): it shows the busy spinner.
        const Node& list = *form.list();
        stage.tap(form, list.position().x + stage.px(4 + 58 + 29),
                  list.position().y + stage.px(54 + 11));
        ASSERT_EQ(form.closing().size(), 1u);
        skin_shots::check(stage.draw(form), stage.shot("tasks"));
        form.close();
    }
}

} // namespace
