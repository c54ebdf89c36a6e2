// The application singleton of the skin UI framework: it owns the window and its loop
// (GameBase), keeps the stack of forms the user sees, routes input to the form on top, advances
// and composes each frame, and reports to the program through one ApplicationListener.
//
// Application derives from SingleInstance, so the handshake is reached as
// Application::show_running_instance_open_bracket and friends, also by the daemon, which needs
// nothing else of Application.
#pragma once

#include "skin_ui/app/application_listener.h"
#include "skin_ui/app/edit_field.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/app/single_instance.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/text/font_ref.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class GameBase;
class StackForm;
class SurfaceView;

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
    // Not owned; must stay valid while the loop runs.
    void set_listener(ApplicationListener* listener) { listener_ = listener; }
    const std::u16string& name() const { return name_; }
    GameBase& game() const { return *game_; }

    // Form stack. The stack does not own its forms.
    void push_form(StackForm* form, bool popup, bool animate);
    // False when the form is not on the stack.
    bool remove_form(StackForm* form, bool animate);

    // Input for the form on top; with an empty stack nothing is delivered and the answer is true.
    void on_pointer_move(const PointerEvent& event);
    bool on_pointer_button(const PointerEvent& event);
    bool on_key(const KeyEvent& event);
    bool on_char(const std::u16string& text);

    // Advances the top form by dt seconds (already clamped by the loop).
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

private:
    friend class GameBase;

    struct FormEntry {
        StackForm* form;
        bool popup;
    };

    void draw_frame_overlay(const SurfaceView& view);

    std::uint8_t background_[4] = {0, 0, 0, 255}; // red, green, blue, alpha
    ApplicationListener* listener_ = nullptr;
    std::u16string name_;
    std::vector<FormEntry> forms_;
    RenderSurface back_surface_;
    std::int32_t fade_level_ = 256; // in 1/256
    std::unique_ptr<GameBase> game_;
    FontRef default_font_;
    std::deque<std::uint32_t> frame_history_;
    bool repaint_ = true;
    bool previous_frame_needed_painting_ = true;
};
