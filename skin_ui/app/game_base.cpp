/*
 * Owns the main window and drives the Application from its messages and its loop. It draws in two
 * ways: through display_, where message_loop calls frame whenever the queue is empty, or, without
 * one, through a timer whose WM_TIMER ticks the Application and invalidates the window for
 * paint_window. display_, the frame timer and the window's layout therefore change together. A
 * focused edit field forces the timer way while the native edit control is open; windowed_
 * remembers the requested mode meanwhile. Pointer releases and command lines arrive indirectly,
 * through WM_CAPTURECHANGED and a posted message.
 */
#include "skin_ui/app/game_base.h"

#include "ce/gdi/bit_blt.h"
#include "ce/gdi/brush.h"
#include "ce/gdi/window_dc.h"
#include "ce/gx/game_input.h"
#include "ce/kernel/module.h"
#include "ce/kernel/resource_module.h"
#include "ce/kernel/threads.h"
#include "ce/kernel/version.h"
#include "ce/locale/time.h"
#include "ce/shell/extra_controls.h"
#include "ce/shell/full_screen.h"
#include "ce/shell/input_panel.h"
#include "ce/user/edit_control.h"
#include "ce/user/messages.h"
#include "ce/user/virtual_keys.h"
#include "ce/user/window_class_resources.h"
#include "ce/user/window_geometry.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/wide_text.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/app/key_code.h"
#include "skin_ui/app/single_instance.h"
#include "skin_ui/app/smartphone.h"
#include "skin_ui/raster/surface_view.h"

#include <algorithm>
#include <string>

namespace {

// The one GameBase of the process, for the class's window procedure.
GameBase* current_game = nullptr;

constexpr const char* settings_key = "HKEY_CURRENT_USER\\Software\\TALO";
// Holds whether the input panel was up when an edit field last gave up the control; the
// constructor reads it and detach_edit_control writes it.
constexpr const char16_t* sip_preference = u"SIPPreference";

constexpr WORD window_class_icon = 116;
constexpr UINT menu_bar_resource = 117;
constexpr UINT menu_bar_resource_v5 = 1117;
// SHMBOF_NODEFAULT | SHMBOF_NOTIFY: the soft keys reach the window.
constexpr WORD soft_key_override = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
constexpr WPARAM work_area_changed = 0x3002;
constexpr LPARAM auto_repeat_bit = 1 << 30;

std::u16string decimal(std::uint32_t value) {
    return widened(std::to_string(value));
}

void log_step(int step) {
    get_log() << decimal(GetTickCount()) << u" GameBase " << step << u"\n";
}

int os_major_version() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    // The size field must be filled before the call. A failed call gives 0, which counts as older
    // than 5 when the menu bar resource is chosen.
    return GetVersionExW(&version) ? static_cast<int>(version.dwMajorVersion) : 0;
}

// The low and high words of a pen message's lParam as signed 16-bit values.
std::int32_t pen_x(LPARAM lparam) {
    // The sign matters because the captured pen can move left of or above the window: a low word
    // of 0xFFFB is -5, not 65531.
    return static_cast<std::int16_t>(LOWORD(static_cast<DWORD_PTR>(lparam)));
}
std::int32_t pen_y(LPARAM lparam) {
    return static_cast<std::int16_t>(HIWORD(static_cast<DWORD_PTR>(lparam)));
}

} // namespace

// Builds the window in an order its messages depend on: current_game and the screen size must be
// set before CreateWindowExW, which runs window_proc for WM_CREATE before it returns. If the class
// or the window cannot be made, main_window_ stays null, no timer starts and message_loop returns
// 1 at once.
GameBase::GameBase(const std::u16string& name)
    : ApplicationBase(GetModuleHandleW(nullptr), name)
    , last_tick_(GetTickCount()) {
    DWORD state = 0;
    if (reg_get_dword(settings_key, sip_preference, state)) {
        input_panel_state_ = state != 0 ? 1 : 0;
    }
    current_game = this;

    log_step(0);
    log_step(1);
    WNDCLASSW window_class{};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = wnd_proc;
    window_class.hInstance = instance_handle();
    window_class.hIcon = LoadIconW(instance_handle(), MAKEINTRESOURCEW(window_class_icon));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = class_name().c_str();
    log_step(2);

    if (!RegisterClassW(&window_class)) {
        return;
    }
    class_registered_ = true;
    log_step(3);
    screen_info_ = read_screen_info();
    log_step(4);
    // WM_CREATE runs inside the call and records the window.
    HWND window = CreateWindowExW(
        0, class_name().c_str(), name.c_str(), WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
        screen_info_.width, screen_info_.height, nullptr, nullptr, instance_handle(), nullptr);
    main_window_ = window;
    log_step(5);
    Application::show_running_instance_close_bracket();
    if (main_window_) {
        SetTimer(main_window_, frame_timer, frame_timer_ms, nullptr);
    }
}

// current_game is cleared before any window is destroyed, so the messages of the teardown go to
// DefWindowProcW instead of this object, and WM_DESTROY posts no quit message that a later loop
// would find. IsWindow is asked because main_window_ keeps its value when WM_CLOSE has already
// destroyed the window.
GameBase::~GameBase() {
    if (main_window_) {
        KillTimer(main_window_, frame_timer);
    }
    current_game = nullptr;
    destroy_edit_control();
    received_command_lines_.clear();
    window_surface_.reset();
    display_.reset();
    // The program closes its window through WM_CLOSE before it gets here; a window still open
    // (an early return, a test) goes now, with its class, so that the next GameBase of the
    // process can register the class again.
    if (main_window_ && IsWindow(main_window_)) {
        DestroyWindow(main_window_);
    }
    main_window_ = nullptr;
    if (class_registered_) {
        UnregisterClassW(class_name().c_str(), instance_handle());
    }
}

LRESULT GameBase::wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (current_game) {
        return current_game->window_proc(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Handles the message and then passes it to DefWindowProcW as well. Three cases return early
// instead: an activation with an edit control open, WM_CLOSE, and the colours of the edit control.
// The listener is null until the program has set one, which includes the messages sent while the
// window is created.
LRESULT GameBase::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Application* application = Application::instance();
    ApplicationListener* listener = application ? application->listener() : nullptr;
    switch (message) {
    case WM_CREATE:
        on_create(window);
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            deactivated_ = true;
            if (listener) {
                listener->on_deactivate();
            }
        } else {
            layout_window();
            deactivated_ = false;
            suspended_ = false;
            if (listener) {
                listener->on_activate();
            }
            if (edit_control_) {
                // The default handling gives the keyboard focus to this window; an edit being
                // typed into keeps it.
                DefWindowProcW(window, message, wparam, lparam);
                SetFocus(edit_control_);
                return 0;
            }
        }
        break;
    case WM_PAINT:
        paint_window(window);
        break;
    case WM_CLOSE:
        // Without a listener the window closes. The return skips DefWindowProcW, which would
        // destroy the window even after a refusal.
        if (!listener || listener->on_close()) {
            DestroyWindow(window);
        }
        return 0;
    case WM_SETTINGCHANGE:
        if (wparam == work_area_changed || wparam == SPI_SETWORKAREA || wparam == SPI_SETSIPINFO) {
            ResolutionChanged();
        }
        break;
    case WM_COPYDATA:
        receive_command_line(lparam);
        break;
    case WM_HELP:
        if (listener) {
            listener->on_help();
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        suspended_ = false;
        deliver_key(message, wparam, lparam, true);
        break;
    case WM_HOTKEY:
        suspended_ = false;
        deliver_key(message, wparam, lparam, false);
        break;
    case WM_CHAR: {
        const std::u16string text(1, static_cast<char16_t>(LOWORD(wparam)));
        get_log() << u"WM_CHAR=" << text << u" lParam=" << static_cast<int>(lparam) << u" ticks="
                  << decimal(GetTickCount()) << u"\n";
        // Control characters stop here: backspace (8) and Enter (13) reach the forms as keys
        // through WM_KEYDOWN only.
        if (wparam >= 32 && application) {
            application->on_char(text);
        }
        break;
    }
    case WM_COMMAND:
        if (HIWORD(static_cast<DWORD_PTR>(wparam)) == EN_CHANGE && edit_control_ &&
            reinterpret_cast<HWND>(lparam) == edit_control_ && focused_edit_) {
            focused_edit_->set_field_text(edit_text());
        }
        break;
    case WM_CTLCOLOREDIT:
        if (edit_control_ && reinterpret_cast<HWND>(lparam) == edit_control_) {
            return edit_control_colors(reinterpret_cast<HDC>(wparam));
        }
        break;
    case WM_TIMER:
        // With a display the loop does the ticking, so a timer message left in the queue must not
        // tick a second time. Invalidating without erasing is enough, since paint_window covers
        // the whole client area.
        if (!deactivated_ && !suspended_ && !display_) {
            const double dt = take_elapsed();
            if (application) {
                application->tick(dt);
            }
            InvalidateRect(main_window_, nullptr, FALSE);
        }
        break;
    case WM_MOUSEMOVE: {
        suspended_ = false;
        PointerEvent event;
        event.x = pen_x(lparam);
        event.y = pen_y(lparam);
        event.time = current_message().time;
        if (application) {
            application->on_pointer_move(event);
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        // Forgets the last release point, so that a capture lost without a WM_LBUTTONUP, for
        // example to a message box, reports no_position. The capture keeps pen messages coming
        // while the pen is outside the window.
        last_button_up_x_ = no_position;
        last_button_up_y_ = no_position;
        SetCapture(main_window_);
        suspended_ = false;
        PointerEvent event;
        event.x = pen_x(lparam);
        event.y = pen_y(lparam);
        event.time = current_message().time;
        event.pressed = true;
        if (application) {
            application->on_pointer_button(event);
        }
        break;
    }
    case WM_LBUTTONUP:
        // The release reaches the forms through the WM_CAPTURECHANGED this causes.
        last_button_up_x_ = pen_x(lparam);
        last_button_up_y_ = pen_y(lparam);
        // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so both coordinates must
        // already be stored.
        ReleaseCapture();
        break;
    case WM_CAPTURECHANGED: {
        suspended_ = false;
        PointerEvent event;
        event.x = last_button_up_x_;
        event.y = last_button_up_y_;
        event.time = current_message().time;
        event.pressed = false;
        event.no_position = last_button_up_x_ == no_position && last_button_up_y_ == no_position;
        if (application) {
            application->on_pointer_button(event);
        }
        break;
    }
    case SingleInstance::command_line_message:
        deliver_command_line();
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void GameBase::on_create(HWND window) {
    if (!main_window_) {
        main_window_ = window;
    }
    menu_bar_info_ = SHMENUBARINFO{};
    menu_bar_info_.cbSize = shmenubarinfo_size;
    menu_bar_info_.hwndParent = window;
    menu_bar_info_.dwFlags = SHCMBF_EMPTYBAR;
    menu_bar_info_.nToolBarId =
        is_smartphone() || os_major_version() >= 5 ? menu_bar_resource_v5 : menu_bar_resource;
    menu_bar_info_.hInstRes = instance_handle();
    if (SHCreateMenuBar(&menu_bar_info_)) {
        HWND bar = SHFindMenuBar(window);
        const LPARAM override_flags = MAKELPARAM(soft_key_override, soft_key_override);
        SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_F1, override_flags);
        SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_F2, override_flags);
        RECT rect{};
        GetWindowRect(bar, &rect);
        menu_bar_height_ = rect.bottom - rect.top;
    } else {
        menu_bar_info_.hwndMB = nullptr;
    }
    layout_window();
}

double GameBase::take_elapsed() {
    const std::uint32_t now = GetTickCount();
    // Limits a step to 1 to 100 ms: after a pause of 5000 ms the forms advance by 0.1 s instead of
    // jumping, and two calls in the same tick still give 0.001 s.
    const double dt = std::clamp((now - last_tick_) * 0.001, 0.001, 0.1);
    last_tick_ = now;
    return dt;
}

void GameBase::deliver_key(UINT message, WPARAM wparam, LPARAM lparam, bool ask_listener) {
    KeyEvent event;
    const char16_t* label = u"WM_HOTKEY = ";
    if (message == WM_HOTKEY) {
        // WM_HOTKEY carries the key in the high word of lParam and the modifier flags, with
        // MOD_KEYUP for a release, in the low word.
        event.code = key_code_from_vk(HIWORD(static_cast<DWORD_PTR>(lparam)));
        event.down = (lparam & MOD_KEYUP) == 0;
        event.first_press = true;
    } else {
        event.code = key_code_from_vk(static_cast<std::uint32_t>(wparam));
        event.down = message == WM_KEYDOWN;
        // Auto-repeat sets bit 30 (the key was down before); a release is always a first press.
        event.first_press = message == WM_KEYUP || (lparam & auto_repeat_bit) == 0;
        label = message == WM_KEYDOWN ? u"WM_KEYDOWN = " : u"WM_KEYUP = ";
    }
    // A key without a code shows empty parentheses.
    LogStream& log = get_log();
    log << label << static_cast<int>(wparam) << u"(";
    if (event.code != KeyCode::None) {
        log << event.code;
    }
    log << u")" << u" lParam=" << static_cast<int>(lparam) << u" ticks=" << decimal(GetTickCount())
        << u"\n";

    Application* application = Application::instance();
    if (!application) {
        return;
    }
    ApplicationListener* listener = application->listener();
    if (ask_listener && listener && listener->on_key(event)) {
        return;
    }
    application->on_key(event);
}

// Copies the text, since the sender's buffer is valid only during WM_COPYDATA. cbData counts
// bytes, so 10 bytes give five units, and no terminating zero is looked for. The sender waits
// until this message is handled; posting command_line_message lets it go on before the listener
// does its work.
void GameBase::receive_command_line(LPARAM lparam) {
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (!record || record->dwData != 0 || (record->cbData > 0 && !record->lpData)) {
        return;
    }
    std::u16string text(static_cast<const char16_t*>(record->lpData),
                        record->cbData / sizeof(char16_t));
    if (text == SingleInstance::empty_command_line) {
        text.clear();
    }
    received_command_lines_.push_back(std::move(text));
    PostMessageW(main_window_, SingleInstance::command_line_message, 0, 0);
}

void GameBase::deliver_command_line() {
    Application* application = Application::instance();
    ApplicationListener* listener = application ? application->listener() : nullptr;
    // Without a listener (the program is still making it, and a message box handles messages
    // meanwhile) the text waits; setting the listener asks for it again.
    if (received_command_lines_.empty() || !listener) {
        return;
    }
    // Takes the newest line first, one per message. It is removed before the listener runs, so a
    // message loop inside the listener cannot deliver it again.
    const std::u16string text = std::move(received_command_lines_.back());
    received_command_lines_.pop_back();
    listener->on_other_instance_started(text);
}

void GameBase::post_waiting_command_lines() {
    // A line may still have its first message in the queue; the surplus one then finds the list
    // empty and does nothing.
    for (std::size_t i = 0; i < received_command_lines_.size(); ++i) {
        PostMessageW(main_window_, SingleInstance::command_line_message, 0, 0);
    }
}

// Draws the whole frame into window_surface_ and copies it to the window in one step. The surface
// is made again only when the client size changes. BeginPaint and EndPaint run even when nothing
// can be drawn, because otherwise Windows would keep sending WM_PAINT.
void GameBase::paint_window(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    const ScreenInfo client = client_rect();
    if (!window_surface_ || window_surface_->width() != client.client_width ||
        window_surface_->height() != client.client_height) {
        window_surface_ = ce::DcSurface::create(client.client_width, client.client_height);
    }
    Application* application = Application::instance();
    if (window_surface_ && application) {
        application->paint(SurfaceView(*window_surface_));
        BitBlt(dc, 0, 0, client.client_width, client.client_height, window_surface_->dc(), 0, 0,
               SRCCOPY);
    }
    EndPaint(window, &paint);
}

int GameBase::message_loop() {
    // Without a window nothing would ever arrive.
    if (!main_window_) {
        return 1;
    }
    MSG& message = current_message();
    for (;;) {
        // Checked again for every message, since a handler may have changed the display, the
        // activation or the suspension. In this state GetMessageW sleeps until something arrives,
        // and in window mode the frame timer is what wakes it.
        if (deactivated_ || suspended_ || !display_) {
            const BOOL result = GetMessageW(&message, nullptr, 0, 0);
            if (result == 0) {
                return 0;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
            continue;
        }
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The quit's own code, as GetMessageW's path gives it.
                return static_cast<int>(message.wParam);
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
            continue;
        }
        frame();
        Sleep(10);
    }
}

void GameBase::frame() {
    const double dt = take_elapsed();
    Application* application = Application::instance();
    if (!application) {
        return;
    }
    application->tick(dt);
    // display_ is tested again because tick may have dropped it, for example when a form focuses
    // an edit field. If begin_frame fails nothing is painted, the repaint flags stay as they are
    // and the next frame tries again.
    if (application->needs_repaint(true) && display_ && display_->begin_frame()) {
        application->paint(SurfaceView(display_->back_buffer()));
        display_->present(0);
    }
}

// Gives the area the forms are drawn in. Full screen takes it from the display configuration; a
// focused edit field counts as window mode even while windowed_ is false. With a 240 x 320 screen,
// a menu bar of 26 and the taskbar shown, client_y is 26 and the height is 320 - 26 - 26 = 268.
ScreenInfo GameBase::client_rect() const {
    ScreenInfo info = screen_info_;
    if (!windowed_ && !focused_edit_) {
        info.width = info.client_width = display_config_.width;
        info.height = info.client_height = display_config_.height;
        info.orientation = display_config_.orientation;
        return info;
    }
    std::int32_t bottom_reserve = menu_bar_height_;
    if (!is_smartphone()) {
        SIPINFO sip{};
        sip.cbSize = sipinfo_size;
        if (SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0) && (sip.fdwFlags & SIPF_ON)) {
            // The panel's reserve replaces the menu bar's rather than adding to it: a visible
            // desktop ending at 214 on a height of 320 reserves 106.
            bottom_reserve = info.height - sip.rcVisibleDesktop.bottom;
        }
    }
    if (taskbar_) {
        // The taskbar is taken to be as high as the menu bar.
        info.client_x = 0;
        info.client_y = menu_bar_height_;
    }
    info.client_height = info.height - bottom_reserve - info.client_y;
    info.client_width = info.width - info.client_x;
    return info;
}

// Puts the window, the shell's taskbar and the menu bar in the places the current mode asks for.
// It reads windowed_, focused_edit_ and taskbar_, so these must be changed before the call.
void GameBase::layout_window() {
    const ScreenInfo client = client_rect();
    HWND bar = menu_bar_info_.hwndMB;
    if (windowed_ || focused_edit_) {
        MoveWindow(main_window_, client.client_x, client.client_y, client.client_width,
                   client.client_height, TRUE);
        SHFullScreen(main_window_, taskbar_ ? SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON
                                            : SHFS_HIDETASKBAR | SHFS_SHOWSIPBUTTON);
        if (bar) {
            MoveWindow(bar, 0, screen_info_.height - menu_bar_height_, screen_info_.width,
                       menu_bar_height_, TRUE);
        }
    } else {
        MoveWindow(main_window_, 0, 0, client.width, client.height, TRUE);
        SHFullScreen(main_window_, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
        if (bar) {
            MoveWindow(bar, 0, screen_info_.height, screen_info_.width, menu_bar_height_, FALSE);
        }
    }
}

void GameBase::ResolutionChanged() {
    const ScreenInfo now = read_screen_info();
    if (!same_resolution(now, screen_info_)) {
        screen_info_ = now;
        get_log() << u"Application::ResolutionChanged 2\n";
        Application* application = Application::instance();
        if (ApplicationListener* listener = application ? application->listener() : nullptr) {
            listener->on_resolution_changed();
        }
    }
    // Runs even when the resolution is the same, because the input panel's coming and going also
    // leads here and changes the client height.
    layout_window();
}

void GameBase::fall_back_to_window() {
    windowed_ = true;
    display_.reset();
    SetTimer(main_window_, frame_timer, frame_timer_ms, nullptr);
    layout_window();
}

std::u16string GameBase::edit_text() const {
    if (!edit_control_) {
        return {};
    }
    // One unit more than the length, for the terminating zero GetWindowTextW writes; the resize
    // cuts it off. A control holding "a\r\nb" has length 4, and the field gets the three units
    // "a\nb".
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(edit_control_)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(edit_control_, text.data(), static_cast<int>(text.size()))));
    std::erase(text, u'\r');
    return text;
}

// Covers four changes: giving the control to a field, taking it away, moving it between fields,
// and bringing it up to date with the field that already has it. focused_edit_ is stored first
// because client_rect, used by both attach and detach, reads it to tell window mode from full
// screen. Null after null only asks for a repaint.
void GameBase::set_focused_edit(EditField* node) {
    EditField* previous = focused_edit_;
    focused_edit_ = node;
    if (previous && !node) {
        detach_edit_control();
        return;
    }
    if (!previous && node) {
        attach_edit_control(*node);
    } else if (previous && node && previous != node && edit_control_ &&
               previous->field_multi_line() != node->field_multi_line()) {
        // A control keeps its line style for life: a field of the other kind gets a new one.
        DestroyWindow(edit_control_);
        create_edit_control(*node);
    }
    if (Application* application = Application::instance()) {
        application->repaint_ = true;
    }
    if (!edit_control_ || !node) {
        return;
    }
    RECT rect{};
    GetWindowRect(edit_control_, &rect);
    POINT top_left{rect.left, rect.top};
    ScreenToClient(main_window_, &top_left);
    if (top_left.x != node->field_x() || top_left.y != node->field_y() ||
        rect.right - rect.left != node->field_width() ||
        rect.bottom - rect.top != node->field_height()) {
        MoveWindow(edit_control_, node->field_x(), node->field_y(), node->field_width(),
                   node->field_height(), TRUE);
    }
    // The EN_CHANGE of this reset finds no focused field and is not reported back.
    focused_edit_ = nullptr;
    // Replaces the text only when it differs, since WM_SETTEXT would move the caret of someone
    // typing to the start.
    if (edit_text() != node->field_text()) {
        set_edit_control_text(node->field_text());
    }
    focused_edit_ = node;
    if (node != previous) {
        // After the control's text, whose line breaks take two units each.
        const auto caret = static_cast<WPARAM>(GetWindowTextLengthW(edit_control_));
        if (edit_brush_) {
            DeleteObject(edit_brush_);
        }
        const Color background = node->field_background_color();
        edit_brush_ = CreateSolidBrush(RGB(background.red, background.green, background.blue));
        SendMessageW(edit_control_, EM_SETSEL, caret, static_cast<LPARAM>(caret));
        SendMessageW(edit_control_, WM_SETFONT, reinterpret_cast<WPARAM>(node->field_font()), TRUE);
    }
}

void GameBase::attach_edit_control(const EditField& node) {
    // windowed_ is left alone, so that detach_edit_control knows whether to go back to full
    // screen. The layout comes before the control is made, in the client area the control will
    // live in.
    display_.reset();
    SetTimer(main_window_, frame_timer, frame_timer_ms, nullptr);
    layout_window();
    if (input_panel_state_ != 0) {
        SHSipPreference(main_window_, SIP_UP);
    }
    create_edit_control(node);
    // Registers the class of the window created next, so it must come first.
    SHInitExtraControls();
    input_panel_window_ = CreateWindowExW(0, ce::sip_preference_class_name, u"", WS_CHILD, 0, 0, 0,
                                          0, main_window_, nullptr, instance_handle(), nullptr);
}

void GameBase::create_edit_control(const EditField& node) {
    const DWORD style = WS_CHILD | WS_VISIBLE |
                        (node.field_multi_line() ? ES_MULTILINE | ES_AUTOVSCROLL : ES_AUTOHSCROLL);
    edit_control_ = CreateWindowExW(0, ce::edit_class_name, u"", style, node.field_x(),
                                    node.field_y(), node.field_width(), node.field_height(),
                                    main_window_, nullptr, instance_handle(), nullptr);
    if (edit_control_) {
        set_edit_control_text(node.field_text());
        SetFocus(edit_control_);
    }
}

void GameBase::destroy_edit_control() {
    if (edit_control_) {
        DestroyWindow(edit_control_);
        edit_control_ = nullptr;
    }
    if (input_panel_window_) {
        DestroyWindow(input_panel_window_);
        input_panel_window_ = nullptr;
    }
    if (edit_brush_) {
        DeleteObject(edit_brush_);
        edit_brush_ = nullptr;
    }
}

// Runs with focused_edit_ already null. The control goes first; then, if full screen was the
// requested mode, the display is made again and the timer stopped, or window mode stays when that
// fails. The panel's state is read before SIP_DOWN lowers it, so that what is stored is the state
// during editing.
void GameBase::detach_edit_control() {
    destroy_edit_control();
    if (!windowed_) {
        display_ = ce::Display::Create(main_window_, display_config_);
        if (!display_) {
            fall_back_to_window();
        } else {
            KillTimer(main_window_, frame_timer);
            if (!input_grabbed_) {
                GXCloseInput();
            }
        }
    }
    layout_window();
    SIPINFO sip{};
    sip.cbSize = sipinfo_size;
    input_panel_state_ = SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0) && (sip.fdwFlags & SIPF_ON) ? 1 : 0;
    reg_set_dword(settings_key, sip_preference, static_cast<DWORD>(input_panel_state_));
    SHSipPreference(main_window_, SIP_DOWN);
}

// The control's text: line breaks as the control keeps them ("\r\n"), from the field's "\n".
void GameBase::set_edit_control_text(const std::u16string& text) {
    // Drops carriage returns already there and writes one before each line feed, so both "a\nb"
    // and "a\r\nb" become "a\r\nb". edit_text reverses this.
    std::u16string shown;
    shown.reserve(text.size());
    for (char16_t unit : text) {
        if (unit == u'\n') {
            shown += u"\r\n";
        } else if (unit != u'\r') {
            shown += unit;
        }
    }
    SendMessageW(edit_control_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
}

LRESULT GameBase::edit_control_colors(HDC dc) {
    // Without a focused field, as during the text reset in set_focused_edit, the colours of the
    // device context stay as they are.
    if (focused_edit_) {
        const Color text = focused_edit_->field_text_color();
        const Color background = focused_edit_->field_background_color();
        SetTextColor(dc, RGB(text.red, text.green, text.blue));
        SetBkColor(dc, RGB(background.red, background.green, background.blue));
    }
    return reinterpret_cast<LRESULT>(edit_brush_);
}
