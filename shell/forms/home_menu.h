// The home screen's popup menu and its commands: the Plus menu (the program's buttons, the
// pickers, language and skin choice) and the profile menu (ring, vibrate, silent). The home form
// owns one and reaches its own forms through the HomeMenuHost it gives it.
#pragma once

#include "platform/point.h"
#include "shell/forms/menu.h"
#include "shell/forms/menu_listener.h"
#include "shell/home/skin_reload_form.h"

#include <string>
#include <vector>

class Element;
class Node;
class Properties;

// What the home form does for the commands that reach the forms it owns.
class HomeMenuHost {
public:
    virtual ~HomeMenuHost() = default;

    // The About form pushed, not as a popup, animated.
    virtual void show_about() = 0;
    // The applet picker over the model's links ("link") or settings ("setting"), freshly loaded.
    virtual void show_applet_picker(const std::u16string& kind) = 0;
    // The contact picker over the freshly loaded contacts.
    virtual void show_contact_picker() = 0;
    // The sound mode chosen (0 ring, 1 vibrate, 2 silent): the form keeps it and its profile
    // node shows it, without telling its listener.
    virtual void show_sound_mode(int mode) = 0;
};

class HomeMenu : public MenuListener {
public:
    // The reload form is pushed after a skin or language switch; it must outlive the menu.
    HomeMenu(Properties& store, HomeMenuHost& host, SkinReloadForm& reload_form);

    // The Plus menu, zooming out of the point.
    void show_plus_menu(Point point);
    // The profile menu with the zoom it last had.
    void show_profile_menu();
    // The status row's profile node: the profile menu zooming out of the node's centre. Other
    // nodes: nothing.
    bool on_profile_pressed(Node& node);

    void on_menu(Menu& owner, const std::u16string& command, std::u16string& caption,
                 std::vector<MenuEntry>& entries) override;

    Menu& menu() { return menu_; }

private:
    void choose_sound_mode(int mode);

    Properties& store_;
    HomeMenuHost& host_;
    SkinReloadForm& reload_form_;
    Menu menu_;
};
