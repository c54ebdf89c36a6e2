// The home screen: the root element built from the skin's "FormMain" template, which the
// controller keeps at the bottom of the form stack for the life of the shell. It holds the icon
// pages, the status row, the lock panel, two connection indicators and a one-time drag hint; it
// owns the shell's secondary forms (pickers, task switcher, contact card, gesture tutorial, About)
// and its popup menu; it turns the model's events into new icons, opened forms and opened menus,
// and it keeps the arrangement of the icon pages in "%app_path%/pages.db".
//
// Every skin or language reload binds the nodes again and rebuilds the icons from the file, so a
// rearrangement not yet saved is lost; the file is written at every load, when pickers add icons,
// and at destruction.
#pragma once

#include "model/model_listener.h"
#include "platform/callback.h"
#include "platform/timer.h"
#include "shell/forms/about_container.h"
#include "shell/forms/form_contact.h"
#include "shell/forms/form_contacts_list.h"
#include "shell/forms/form_list.h"
#include "shell/forms/form_splash.h"
#include "shell/forms/form_task.h"
#include "shell/forms/home_menu.h"
#include "shell/home/skin_reload_form.h"
#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/element.h"
#include "skin_ui/skin/skin_observer.h"

#include <memory>
#include <string>

class AppletIcon;
class ButtonNode;
class IconPage;
class MultiNode;
class ProgressNode;
class Properties;
class TextNode;
struct AppletInfo;
struct KeyEvent;
struct ModelEvent;

class FormMain : public SkinObserver,
                 public Element,
                 public ModelListener,
                 public Callback,
                 public HomeMenuHost,
                 public virtual ButtonListener {
public:
    // Loads the template and the pages, sends a state event and starts the 5-second state timer.
    // Throws zendro::NodeNotFoundInSkin or zendro::NodeNotFound when the skin lacks the template
    // or one of its named nodes.
    explicit FormMain(Properties& store);
    // Saves the pages; the forms it owns leave the form stack first.
    ~FormMain() override;
    FormMain(const FormMain&) = delete;
    FormMain& operator=(const FormMain&) = delete;

    // What goes on the form stack.
    Element& root() { return *this; }

    // Binds the named nodes of the new skin and rebuilds the icons from the file.
    void load(Properties& store);

    // Switches lock mode on or off and tells the daemon. Locking shows the lock panel and the
    // status row over the icon pages, takes the hardware keys, closes every form above this one
    // and writes 16 to the daemon; unlocking hides them again and writes 17.
    void set_lock(bool on);
    bool locked() const { return locked_; }
    // The lock panel's slider follows the pen to the right of its resting place; its right edge
    // at three quarters of the form's width releases the lock.
    void on_slider_drag(Node* node, ButtonDrag& move);
    // Re-reads the device state into the lock panel and the status row while they show.
    void refresh_status();
    // Shows or hides the gesture tutorial.
    void show_tutorial(bool show);

    // Fits the icon grid to the screen: 60 x 72 cells at the skin's scale.
    void layout_grid();
    // Places the icons the file lists; the default page when there is no file or it is empty. A
    // file that cannot be taken whole is kept aside as "pages.db.bad" and the default page shown.
    // False when the file was refused.
    bool load_pages();
    void fill_default_page();
    // Writes the file whole or leaves the old one; true also when the file could not be made.
    bool save_pages();

    void on_event(const ModelEvent& event) override;
    // Left, Right, Up, Down and Enter end a drag of the icon page; other keys are not taken.
    bool on_key(const KeyEvent& event);
    // The frame's tick: the children, the slider's spring-back, then the drag hint's first
    // showing.
    void life_cycle(double dt);
    bool on_click(Node& button, const ButtonClick& click) override;
    void on_drag(Node& button, ButtonDrag& drag) override;
    void show_drag_panel(bool show);
    void invoke(void* sender, void* value) override;

    // The status row's profile node was tapped: the profile menu.
    bool on_profile_pressed(Node& node);

    void show_about() override;
    void show_applet_picker(const std::u16string& kind) override;
    void show_contact_picker() override;
    void show_sound_mode(int mode) override;

    IconPage* page() const { return page_; }
    HomeMenu& home_menu() { return home_menu_; }
    FormList& applet_picker() { return applet_picker_; }
    FormTask& task_switcher() { return task_switcher_; }
    FormContactsList& contact_picker() { return contact_picker_; }
    FormContact& contact_card() { return contact_card_; }
    FormSplash& tutorial() { return tutorial_; }
    AboutContainer& about() { return about_; }

private:
    static constexpr double state_period_seconds = 5.0;

    // The listener of the status row's profile node, apart from the form's own buttons.
    class ProfileButtonListener : public ButtonListener {
    public:
        explicit ProfileButtonListener(FormMain& form)
            : form_(form) {}
        bool on_click(Node& button, const ButtonClick& click) override;

    private:
        FormMain& form_;
    };

    void reload_skin(Properties& store) override;
    bool key(const KeyEvent& event) override { return on_key(event); }
    void tick(double dt) override { life_cycle(dt); }
    // Inserts the icon made for the type at the end of the page; false when none was made.
    bool append_icon(int page, const std::u16string& type, const AppletInfo& record);
    // The icon for the type; null when there is none of that type or the skin cannot build it.
    std::unique_ptr<AppletIcon> make_icon(const std::u16string& type, const AppletInfo& record);
    void place_record(const std::u16string& type, const std::u16string& parameter, int page);
    void add_chosen_applets(const ModelEvent& event);
    void add_chosen_contacts(const ModelEvent& event);
    void send_state_changed();
    // Takes the owned forms off the form stack, so that it never holds a destroyed one.
    void leave_form_stack();

    // Lock mode (form_main_lock.cpp).
    // Shows or hides what lock mode shows and disables the icon pages while it shows.
    void show_lock(bool on);
    // Takes off the form stack whatever lies above this form.
    void remove_forms_above();
    // The slider back at its resting place.
    void rest_slider();
    // Slides a let-go slider back by 10 pixels per frame.
    void spring_back_slider();
    // Opens the lock queue and writes the code; logs "queue create" and "queue write" when
    // asked. A daemon too far behind to take the word in time is told again at the next state
    // event, so that it never keeps a lock state the shell left.
    void tell_daemon(int code, bool log_steps);
    void tell_daemon_again();

    FormList applet_picker_;
    FormTask task_switcher_;
    FormContactsList contact_picker_;
    FormContact contact_card_;
    FormSplash tutorial_;
    ProfileButtonListener profile_listener_{*this};

    IconPage* page_ = nullptr;
    Node* top_buttons_ = nullptr;
    ButtonNode* battery_button_ = nullptr;
    ProgressNode* battery_normal_ = nullptr;
    ProgressNode* battery_pressed_ = nullptr;
    MultiNode* profiles_ = nullptr;
    ButtonNode* time_button_ = nullptr;
    ButtonNode* operator_button_ = nullptr;
    ProgressNode* signal_normal_ = nullptr;
    ProgressNode* signal_pressed_ = nullptr;
    Node* lock_panel_ = nullptr;
    TextNode* lock_time_ = nullptr;
    TextNode* lock_day_ = nullptr;
    TextNode* lock_month_year_ = nullptr;
    ButtonNode* slider_ = nullptr;
    TextNode* slider_text_ = nullptr;
    Node* wifi_ = nullptr;
    Node* bluetooth_ = nullptr;
    Node* drag_panel_ = nullptr;
    ButtonNode* back_button_ = nullptr;
    TextNode* drag_text_ = nullptr;

    int slider_x_ = 0;
    int slider_rest_x_ = 0;
    bool locked_ = false;
    // The lock word the daemon has not yet taken, or 0.
    int owed_lock_word_ = 0;
    // The reload form is built after it, but only pushed by its commands.
    HomeMenu home_menu_;
    bool plus_present_ = false;
    bool task_present_ = false;
    Timer state_timer_;
    int sound_mode_ = 0;
    AboutContainer about_;
    SkinReloadForm reload_form_;
    bool first_run_ = false;
};
