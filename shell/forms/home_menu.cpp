/*
 * Opens the home screen's menus and carries out their commands. Each choice comes back through
 * on_menu(), which either fills entries to show or acts through the host, the model or the
 * application and leaves entries empty. Skin and language commands go to helpers that may do
 * either, and a switch ends with the reload form pushed.
 */
#include "shell/forms/home_menu.h"

#include "shell/forms/help_link.h"

#include "model/model_event.h"
#include "model/system_model.h"
#include "platform/log.h"
#include "skin_ui/app/application.h"
#include "skin_ui/motion/zoom_transition.h"
#include "skin_ui/node/element.h"
#include "skin_ui/skin/properties.h"
#include "skin_ui/skin/skin_choice.h"

#include <cmath>
#include <memory>

namespace {

constexpr const char16_t* settings_key = u"Hearthpane";
constexpr const char16_t* row_style = u"MenuElement";

MenuEntry styled(const char16_t* command, const char16_t* style) {
    MenuEntry entry(command, u"");
    entry.style = style;
    return entry;
}

} // namespace

HomeMenu::HomeMenu(Properties& store, HomeMenuHost& host, SkinReloadForm& reload_form)
    : store_(store)
    , host_(host)
    , reload_form_(reload_form)
    , menu_(store, this, u"Menu", row_style) {}

void HomeMenu::show_plus_menu(Point point) {
    get_log() << "PlusMenu open\n";
    // The animation is set first because Menu::open() makes the panel visible with it.
    menu_.panel()->set_visibility_animation(std::make_unique<ZoomTransition>(point));
    menu_.open(u"PlusMenu", u"", true);
}

void HomeMenu::show_profile_menu() {
    menu_.open(u"ProfileMenu", u"", true);
}

bool HomeMenu::on_profile_pressed(Node& node) {
    if (node.id() != u"chkProfiles") {
        return false;
    }
    const Point at = node.position();
    // The zoom starts at the node's middle, with halves cut off: x 10 and width 25 give 10 + 12 =
    // 22.
    const Point centre{at.x + static_cast<int>(std::trunc(node.width() * 0.5)),
                       at.y + static_cast<int>(std::trunc(node.height() * 0.5))};
    menu_.panel()->set_visibility_animation(std::make_unique<ZoomTransition>(centre));
    menu_.open(u"ProfileMenu", u"", true);
    return true;
}

// The host shows the mode even when there is no model. With one, the mode is set before the
// notification, so a listener that asks the model finds the new mode.
void HomeMenu::choose_sound_mode(int mode) {
    host_.show_sound_mode(mode);
    if (SystemModel* model = SystemModel::instance()) {
        model->set_sound_mode(mode);
        model->notify(ModelEvent{ModelFlag::state_changed});
    }
}

// Menu::open() looks at entries only after this returns, so a form pushed here goes on the stack
// before the menu is taken off.
void HomeMenu::on_menu(Menu& /*owner*/, const std::u16string& command, std::u16string& /*caption*/,
                       std::vector<MenuEntry>& entries) {
    Application* application = Application::instance();
    SystemModel* model = SystemModel::instance();
    if (command == u"PlusMenu") {
        // This row gets no text from MenuElement. Its buttons come back here as commands of their
        // own, such as "About" or "Exit".
        entries.push_back(styled(u"Magic4Buttons", u"MenuElement4Buttons"));
        entries.emplace_back(u"Applications", u"");
        entries.emplace_back(u"Settings", u"");
        entries.emplace_back(u"Contacts", u"");
        if (has_several_languages()) {
            entries.emplace_back(u"Language", u"");
        }
        if (has_several_skins()) {
            entries.emplace_back(u"Skin", u"");
        }
        entries.emplace_back(u"Cancel", u"");
    } else if (command == u"Exit") {
        if (application != nullptr) {
            application->quit();
        }
    } else if (command == u"About") {
        host_.show_about();
    } else if (command == u"Minimize") {
        if (application != nullptr) {
            application->minimize();
        }
    } else if (command == u"Help") {
        // The result is not used: the menu closes whether or not the help file was started.
        open_help(store_);
    } else if (command == u"Applications") {
        if (model != nullptr) {
            model->load_links();
        }
        host_.show_applet_picker(u"link");
    } else if (command == u"Settings") {
        if (model != nullptr) {
            model->load_settings();
        }
        host_.show_applet_picker(u"setting");
    } else if (command == u"Contacts") {
        if (model != nullptr) {
            model->load_contacts();
        }
        host_.show_contact_picker();
    } else if (command == u"ProfileMenu") {
        entries.push_back(styled(u"ProfileRing", u"MenuElementRing"));
        entries.push_back(styled(u"ProfileVibrate", u"MenuElementVibrate"));
        entries.push_back(styled(u"ProfileSilent", u"MenuElementSilent"));
        entries.emplace_back(u"Cancel", u"");
        // The mode doubles as an index into the entries just pushed, so their order must stay
        // ring, vibrate, silent: mode 1 checks "ProfileVibrate". A mode outside 0 to 2 checks
        // nothing, and without a model ring is checked.
        const int mode = model != nullptr ? model->sound_mode() : 0;
        if (mode >= 0 && mode <= 2) {
            entries[static_cast<std::size_t>(mode)].checked = true;
        }
    } else if (command == u"ProfileRing") {
        choose_sound_mode(0);
    } else if (command == u"ProfileVibrate") {
        choose_sound_mode(1);
    } else if (command == u"ProfileSilent") {
        choose_sound_mode(2);
    } else if (command == u"Skin" || command.starts_with(u"Skin#")) {
        // Read before open_skin_menu() acts on the command, so that the reload form receives the
        // choice that held before the switch.
        SkinChoice previous = current_skin_choice(store_, settings_key);
        if (open_skin_menu(store_, settings_key, command, entries, row_style) &&
            application != nullptr) {
            reload_form_.set_return(std::move(previous), settings_key);
            application->push_form(&reload_form_, true, true);
        }
    } else if (command == u"Language" || command.starts_with(u"Language#")) {
        if (open_language_menu(store_, settings_key, command, entries, row_style) &&
            application != nullptr) {
            // A language switch has no earlier skin choice to hand over.
            reload_form_.set_return(std::nullopt, settings_key);
            application->push_form(&reload_form_, true, true);
        }
    }
    // "Cancel" and any other word: no entries, so the menu closes.
}
