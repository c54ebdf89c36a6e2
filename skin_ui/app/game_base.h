// The window and frame loop of the application: the program's one main window, the message loop
// with the frame clock, the translation of pen, key and character messages into input records for
// the Application, the screen metrics, and the window's layout for full-screen direct drawing or
// for windowed drawing beside the taskbar, menu bar and input panel.
#pragma once

#include "ce/display/dc_surface.h"
#include "ce/display/display.h"
#include "ce/shell/menu_bar.h"
#include "ce/user/window.h"
#include "skin_ui/app/application_base.h"
#include "skin_ui/app/edit_field.h"
#include "skin_ui/app/screen_info.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameBase : public ApplicationBase {
public:
    // Creates the main window and closes the single-instance bracket.
    explicit GameBase(const std::u16string& name);
    ~GameBase() override;

    // The class's window procedure: hands every message to the process's GameBase.
    static LRESULT wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    // Runs until the quit message is taken and returns its exit code.
    int message_loop();
    // One tick and, when needed, one painted frame in direct mode.
    void frame();
    // The drawable area for the current mode.
    ScreenInfo client_rect() const;
    // Places the main window and the menu bar for the current mode.
    void layout_window();
    // Re-reads the screen metrics and tells the listener when they changed.
    void ResolutionChanged();
    // The edit control's text with every "\r" removed.
    std::u16string edit_text() const;
    // Posts one delivery for each handed-over command line that found no listener yet.
    void post_waiting_command_lines();

    HWND main_window() const { return main_window_; }
    HWND menu_bar() const { return menu_bar_info_.hwndMB; }
    int menu_bar_height() const { return menu_bar_height_; }
    bool windowed() const { return windowed_; }
    bool has_display() const { return display_ != nullptr; }
    bool deactivated() const { return deactivated_; }
    bool suspended() const { return suspended_; }
    const ScreenInfo& screen_info() const { return screen_info_; }
    const ce::DisplayConfig& display_config() const { return display_config_; }
    HWND edit_control() const { return edit_control_; }
    HWND input_panel_window() const { return input_panel_window_; }
    std::int32_t input_panel_state() const { return input_panel_state_; }

private:
    friend class Application;

    static constexpr UINT_PTR frame_timer = 1;
    static constexpr UINT frame_timer_ms = 40;
    static constexpr std::int32_t no_position = -1000000;

    void on_create(HWND window);
    // The seconds since the last tick, clamped to 0.001-0.1; the last tick becomes now.
    double take_elapsed();
    void deliver_key(UINT message, WPARAM wparam, LPARAM lparam, bool ask_listener);
    void receive_command_line(LPARAM lparam);
    void deliver_command_line();
    void paint_window(HWND window);
    // Direct mode was asked for but the display could not be made: drawing goes on through the
    // window, with ticks from the window timer.
    void fall_back_to_window();
    // Gives the native edit control to a field, moves it with the field, or takes it away.
    void set_focused_edit(EditField* node);
    void attach_edit_control(const EditField& node);
    void create_edit_control(const EditField& node);
    void detach_edit_control();
    // The edit control, the input-panel window and the brush go, when present.
    void destroy_edit_control();
    void set_edit_control_text(const std::u16string& text);
    LRESULT edit_control_colors(HDC dc);

    HWND main_window_ = nullptr;
    HWND edit_control_ = nullptr;
    HWND input_panel_window_ = nullptr;
    HBRUSH edit_brush_ = nullptr;
    bool deactivated_ = false;
    bool suspended_ = false;
    std::int32_t last_button_up_x_ = 0;
    std::int32_t last_button_up_y_ = 0;
    EditField* focused_edit_ = nullptr;
    std::int32_t input_panel_state_ = 0;
    std::int32_t menu_bar_height_ = 0;
    SHMENUBARINFO menu_bar_info_{};
    std::uint32_t last_tick_ = 0;
    std::unique_ptr<ce::Display> display_;
    bool windowed_ = true;
    bool taskbar_ = true;
    bool input_grabbed_ = true;
    ce::DisplayConfig display_config_{0, 0, 0, 1};
    std::unique_ptr<ce::DcSurface> window_surface_;
    std::vector<std::u16string> received_command_lines_;
    ScreenInfo screen_info_{};
    bool class_registered_ = false;
};
