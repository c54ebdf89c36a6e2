// The application singleton of the skin UI framework: it owns the window and its loop
// (GameBase), registers the built-in node types, keeps the stack of forms the user sees, routes
// input to the form on top, advances the running page transition and the top form once per frame,
// and composes each frame (a transition, or the top form, or a popup over a dimmed picture of the
// form below), with a fade that dims and undims the whole frame in steps. It reports to the
// program through one ApplicationListener.
//
// A form is the root Element of a form object; the stack does not own its forms.
//
// Application derives from SingleInstance, so the handshake is reached as
// Application::show_running_instance_open_bracket and friends, also by the daemon, which needs
// nothing else of Application.
#pragma once

#include "skin_ui/app/application_listener.h"
#include "skin_ui/app/edit_field.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/app/node_type_registration.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/app/single_instance.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/text/font_ref.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class Element;
class GameBase;
class Node;
class SurfaceView;
class Transition;

class Application : public SingleInstance {
public:
    // Makes the main window. A second Application in the process ends the process.
    explicit Application(const std::u16string& name);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one Application, or null before its construction and after its destruction.
    static Application* instance();

    // Runs the message loop until the quit message and returns its result.
    int run();
    // Posts the quit message; the loop ends when it reaches it.
    void quit();

    ApplicationListener* listener() const { return listener_; }
    // Not owned; must stay valid while the loop runs. Command lines handed over while there was
    // none are delivered to the new listener from the loop.
    void set_listener(ApplicationListener* listener);
    const std::u16string& name() const { return name_; }
    GameBase& game() const { return *game_; }

    // Form stack. The stack does not own its forms.
    // Puts the form on top. A popup is shown over a dimmed picture of the form below; an ordinary
    // form comes in through a clone of its visibility animation when animate is set.
    void push_form(Element* form, bool popup, bool animate);
    // Removes the form from anywhere in the stack; false, changing nothing, when it is not on it.
    bool remove_form(Element* form, bool animate);
    // Places the node at (0, 0) with the size of the client area.
    void fit_to_client(Node& node);
    // Draws the form, fitted to the client area, into the back surface.
    void capture_form(Element& form);
    // The index of the topmost entry that is not a popup; -1 when there is none.
    int find_base_form() const;

    // Input for the form on top; with an empty stack nothing is delivered and the answer is true.
    void on_pointer_move(const PointerEvent& event);
    bool on_pointer_button(const PointerEvent& event);
    bool on_key(const KeyEvent& event);
    bool on_char(const std::u16string& text);

    // Advances the running transition, or else the top form, by dt seconds (already clamped by
    // the loop): forms are not ticked while a transition runs.
    void tick(double dt);
    // Whether the next frame must be painted: the top form is dirty, or the repaint flag is set,
    // or (with also_previous) the last painted frame needed painting.
    bool needs_repaint(bool also_previous) const;
    // Composes one frame into the view.
    void paint(const SurfaceView& view);

    // Full-screen drawing through the display kit in the orientation (0-3).
    void enter_direct_mode(int orientation);
    // Drawing through the window's device context, with or without the taskbar.
    void enter_window_mode(bool taskbar);
    // Takes the hardware keys for the program, or gives them back.
    void grab_input(bool on);
    // Copies what the screen shows now into the back surface.
    void capture_screen();
    ScreenInfo client_rect() const;
    void minimize();
    void bring_to_front();
    // The loop blocks until the next input message.
    void suspend_until_input();
    // The edit node that holds the native edit control, or null.
    EditField* focused_edit() const;
    // Gives the native edit control to an edit node (drawing goes windowed while one holds it),
    // moves it to the node's rectangle and text again, or with null takes it away.
    void set_focused_edit(EditField* node);

    const RenderSurface& back_surface() const { return back_surface_; }
    // Brightness of the frame in 1/256: 256 is full, 128 half.
    std::int32_t fade_level() const { return fade_level_; }
    // The page transition in progress, or null.
    const Transition* transition() const { return transition_.get(); }
    std::size_t form_count() const { return forms_.size(); }
    // The form at index (0 is the bottom) and whether it was pushed as a popup.
    Element* form(std::size_t index) const { return forms_[index].form; }
    bool is_popup(std::size_t index) const { return forms_[index].popup; }

private:
    friend class GameBase;

    struct FormEntry {
        Element* form;
        bool popup;
    };

    // Registers the instance pointer; a second Application ends the process.
    class InstanceSlot {
    public:
        explicit InstanceSlot(Application* application);
        ~InstanceSlot();
        InstanceSlot(const InstanceSlot&) = delete;
        InstanceSlot& operator=(const InstanceSlot&) = delete;
    };

    // The back surface holds what the base form really shows, drawn whatever its visibility (the
    // stack hides it under a popup), or is freed when the stack has no base form.
    void capture_base_form();
    // Takes the native edit control from an edit node of the form, as hiding the form would: the
    // form on top gives it up before a push or its removal, so that window mode ends before the
    // pictures of the change are taken, at the client area they are shown in.
    void release_edit_of(Element& form);
    // Starts the running transition from a copy of the back surface to the form's picture.
    void start_transition_from_copy(Element& form);
    void fill_background(const SurfaceView& view) const;
    void draw_frame_overlay(const SurfaceView& view);

    InstanceSlot instance_slot_;
    // The built-in node types, in their order.
    NodeTypeRegistration node_type_;
    NodeTypeRegistration text_type_;
    NodeTypeRegistration color_type_;
    NodeTypeRegistration image_type_;
    NodeTypeRegistration edit_type_;
    NodeTypeRegistration htable_type_;
    NodeTypeRegistration vtable_type_;
    NodeTypeRegistration button_type_;
    NodeTypeRegistration vlist_type_;
    NodeTypeRegistration multinode_type_;
    NodeTypeRegistration progress_type_;
    NodeTypeRegistration label_edit_type_;
    NodeTypeRegistration clip_type_;
    NodeTypeRegistration richtext_type_;

    std::uint8_t background_[4] = {0, 0, 0, 255}; // red, green, blue, alpha
    ApplicationListener* listener_ = nullptr;
    std::u16string name_;
    std::vector<FormEntry> forms_;
    RenderSurface back_surface_;
    std::int32_t fade_level_ = 256; // in 1/256
    std::unique_ptr<Transition> transition_;
    std::unique_ptr<GameBase> game_;
    FontRef default_font_;
    std::deque<std::uint32_t> frame_history_;
    bool repaint_ = true;
    bool previous_frame_needed_painting_ = true;
};
