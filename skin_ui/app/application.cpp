#include "skin_ui/app/application.h"

#include "ce/gdi/bit_blt.h"
#include "ce/gdi/window_dc.h"
#include "ce/gx/game_input.h"
#include "ce/locale/time.h"
#include "ce/user/messages.h"
#include "ce/user/window_enable.h"
#include "platform/fatal_error.h"
#include "platform/log.h"
#include "platform/wide_text.h"
#include "skin_ui/app/game_base.h"
#include "skin_ui/app/stack_form.h"
#include "skin_ui/node/node_registry.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/clip_node.h"
#include "skin_ui/nodes/color_fill_node.h"
#include "skin_ui/nodes/edit_node.h"
#include "skin_ui/nodes/htable_node.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/label_edit_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/progress_node.h"
#include "skin_ui/nodes/rich_text.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/nodes/vtable_node.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/dim_op.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/raster/surface_view.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

Application* the_application = nullptr;

constexpr std::size_t frame_history_size = 20;
constexpr std::int32_t full_brightness = 256;
constexpr std::int32_t popup_brightness = 128;
constexpr std::int32_t fade_step = 16;
constexpr int show_to_front = 13;

struct OverlayColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Green for fast frames, through yellow to red for slow ones.
OverlayColour frame_time_colour(double a) {
    if (a >= 60) {
        return {255, 64, 64};
    }
    if (a >= 40) {
        return {255, static_cast<std::uint8_t>(64 + static_cast<int>(191 * (1 - (a - 40) / 20))),
                64};
    }
    if (a >= 20) {
        return {static_cast<std::uint8_t>(64 + static_cast<int>(191 * (a - 20) / 20)), 255, 64};
    }
    return {64, 255, 64};
}

void dim_view(const SurfaceView& view, std::int32_t level) {
    view.fill(view.top_left(), {view.right() - view.left(), view.bottom() - view.top()},
              DimOp(level));
}

} // namespace

Application::Application(const std::u16string& name)
    : name_(name) {
    if (the_application) {
        fatal_error(u"Singleton::Singleton()", u"Singleton is already instantiated");
    }
    the_application = this;
    game_ = std::make_unique<GameBase>(name_);
    // The built-in node types; the others join this list as they are built.
    register_node_type(u"node", &make_node<Node>);
    register_node_type(u"text", &make_node<TextNode>);
    register_node_type(u"color", &make_node<ColorFillNode>);
    register_node_type(u"image", &make_node<ImageNode>);
    register_node_type(u"edit", &make_node<EditNode>);
    register_node_type(u"htable", &make_node<HTableNode>);
    register_node_type(u"vtable", &make_node<VTableNode>);
    register_node_type(u"button", &make_node<ButtonNode>);
    register_node_type(u"vlist", &make_node<VListNode>);
    register_node_type(u"multinode", &make_node<MultiNode>);
    register_node_type(u"progress", &make_node<ProgressNode>);
    register_node_type(u"label_edit", &make_node<LabelEditNode>);
    register_node_type(u"clip", &make_node<ClipNode>);
    register_node_type(u"richtext", &make_node<RichText>);
    default_font_ = make_font(FontDescription(u"Tahoma", 10, 1));
    frame_history_.clear();
    repaint_ = true;
    previous_frame_needed_painting_ = true;
    get_log() << u"Application::Application() this="
              << widened(std::to_string(reinterpret_cast<std::uintptr_t>(this))) << u"\n";
}

Application::~Application() {
    get_log() << u"Application::~Application()\n";
    unregister_node_type(u"richtext");
    unregister_node_type(u"clip");
    unregister_node_type(u"label_edit");
    unregister_node_type(u"progress");
    unregister_node_type(u"multinode");
    unregister_node_type(u"vlist");
    unregister_node_type(u"button");
    unregister_node_type(u"vtable");
    unregister_node_type(u"htable");
    unregister_node_type(u"edit");
    unregister_node_type(u"image");
    unregister_node_type(u"color");
    unregister_node_type(u"text");
    unregister_node_type(u"node");
    frame_history_.clear();
    default_font_ = FontRef();
    game_.reset();
    back_surface_.recreate({0, 0});
    forms_.clear();
    forms_.shrink_to_fit();
    the_application = nullptr;
}

Application* Application::instance() {
    return the_application;
}

int Application::run() {
    return game_->message_loop();
}

void Application::quit() {
    PostQuitMessage(0);
}

void Application::push_form(StackForm* form, bool popup, bool /*animate*/) {
    repaint_ = true;
    if (!forms_.empty()) {
        const FormEntry& top = forms_.back();
        if (popup && !top.popup) {
            // The picture the popup is shown over.
            const ScreenInfo client = client_rect();
            back_surface_.recreate({client.client_width, client.client_height});
            top.form->paint(back_surface_, {0, 0});
        } else if (!popup && top.popup) {
            back_surface_.recreate({0, 0});
            fade_level_ = full_brightness;
        }
    }
    forms_.push_back({form, popup});
    if (listener_) {
        listener_->on_form_pushed(form);
    }
}

bool Application::remove_form(StackForm* form, bool /*animate*/) {
    const auto found = std::find_if(forms_.begin(), forms_.end(),
                                    [&](const FormEntry& entry) { return entry.form == form; });
    if (found == forms_.end()) {
        return false;
    }
    repaint_ = true;
    if (listener_) {
        listener_->on_form_removed(form);
    }
    if (found + 1 != forms_.end()) {
        forms_.erase(found);
        return true;
    }
    const bool was_popup = found->popup;
    forms_.pop_back();
    if (forms_.empty()) {
        return true;
    }
    if (was_popup && !forms_.back().popup) {
        back_surface_.recreate({0, 0});
    }
    return true;
}

void Application::on_pointer_move(const PointerEvent& event) {
    if (!forms_.empty()) {
        forms_.back().form->pointer_move(event);
    }
}

bool Application::on_pointer_button(const PointerEvent& event) {
    return forms_.empty() ? true : forms_.back().form->pointer_button(event);
}

bool Application::on_key(const KeyEvent& event) {
    return forms_.empty() ? true : forms_.back().form->key(event);
}

bool Application::on_char(const std::u16string& text) {
    return forms_.empty() ? true : forms_.back().form->char_input(text);
}

void Application::tick(double dt) {
    if (!forms_.empty()) {
        forms_.back().form->tick(dt);
    }
}

bool Application::needs_repaint(bool also_previous) const {
    if (!forms_.empty() && forms_.back().form->needs_redraw()) {
        return true;
    }
    if (repaint_) {
        return true;
    }
    return also_previous && previous_frame_needed_painting_;
}

void Application::paint(const SurfaceView& view) {
    previous_frame_needed_painting_ = needs_repaint(false);
    repaint_ = false;
    const Point size{view.right() - view.left(), view.bottom() - view.top()};
    const bool popup_on_top = !forms_.empty() && forms_.back().popup;
    if (forms_.empty()) {
        fill_rgba(view, view.top_left(), size, background_[0], background_[1], background_[2],
                  background_[3]);
    } else {
        if (popup_on_top) {
            // The form below, dimmed toward half brightness.
            if (back_surface_.surface() && back_surface_.right() > 0 &&
                back_surface_.bottom() > 0) {
                back_surface_.blit_to(view, {0, 0}, CopyRowOp());
            } else {
                fill_rgba(view, view.top_left(), size, background_[0], background_[1],
                          background_[2], background_[3]);
            }
            dim_view(view, fade_level_);
            if (fade_level_ != popup_brightness) {
                repaint_ = true;
            }
            fade_level_ = std::max(fade_level_ - fade_step, popup_brightness);
        }
        forms_.back().form->paint(view, {0, 0});
    }
    if (!popup_on_top) {
        dim_view(view, fade_level_);
        if (fade_level_ != full_brightness) {
            repaint_ = true;
        }
        fade_level_ = std::min(fade_level_ + fade_step, full_brightness);
    }
    if (is_log_enabled()) {
        draw_frame_overlay(view);
    }
}

void Application::draw_frame_overlay(const SurfaceView& view) {
    frame_history_.push_back(GetTickCount());
    if (frame_history_.size() > frame_history_size) {
        frame_history_.pop_front();
    }
    view.fill({0, 0}, {150, 20}, DimOp(128));
    if (frame_history_.size() >= 2) {
        // The average time between the frames kept, in milliseconds.
        const double a = static_cast<double>(frame_history_.back() - frame_history_.front()) /
                         static_cast<double>(frame_history_.size() - 1);
        const bool bracketed = !previous_frame_needed_painting_;
        std::string text = bracketed ? "[" : "";
        text += std::to_string(static_cast<long long>(a)) + "." +
                std::to_string(static_cast<long long>(a * 10) % 10) + " ms";
        if (bracketed) {
            text += "]";
        }
        text += " " + std::to_string(RenderSurface::total_pixels() / 1000) + " Kp";
        const OverlayColour colour = frame_time_colour(a);
        default_font_.draw_text(view, colour.red, colour.green, colour.blue, widened(text), {0, 0},
                                {160, 20}, 1, 1, false);
    }
    if (!previous_frame_needed_painting_) {
        frame_history_.clear();
    }
}

void Application::enter_direct_mode(int orientation) {
    GameBase& game = *game_;
    if (orientation == game.display_config_.orientation && !game.windowed_) {
        return;
    }
    game.display_config_.orientation = orientation;
    game.windowed_ = false;
    game.display_.reset();
    if (focused_edit()) {
        return;
    }
    repaint_ = true;
    game.display_ = ce::Display::Create(game.main_window_, game.display_config_);
    if (!game.display_) {
        game.fall_back_to_window();
        return;
    }
    if (forms_.empty()) {
        capture_screen();
    }
    KillTimer(game.main_window_, GameBase::frame_timer);
    if (!game.input_grabbed_) {
        GXCloseInput();
    }
    game.layout_window();
}

void Application::enter_window_mode(bool taskbar) {
    GameBase& game = *game_;
    if (game.windowed_ && game.taskbar_ == taskbar) {
        return;
    }
    game.windowed_ = true;
    game.taskbar_ = taskbar;
    if (focused_edit()) {
        return;
    }
    repaint_ = true;
    game.display_.reset();
    SetTimer(game.main_window_, GameBase::frame_timer, GameBase::frame_timer_ms, nullptr);
    game.layout_window();
}

void Application::grab_input(bool on) {
    GameBase& game = *game_;
    if (on == game.input_grabbed_) {
        return;
    }
    game.input_grabbed_ = on;
    if (game.display_) {
        if (on) {
            GXOpenInput();
        } else {
            GXCloseInput();
        }
    }
}

void Application::capture_screen() {
    const ce::DisplayConfig& config = game_->display_config_;
    auto picture = ce::DcSurface::create(config.width, config.height);
    HDC screen = GetDC(nullptr);
    if (picture) {
        BitBlt(picture->dc(), 0, 0, config.width, config.height, screen, 0, 0, SRCCOPY);
        back_surface_.recreate({config.width, config.height});
        blit(back_surface_.surface(), 0, 0, config.width, config.height, picture.get(), 0, 0,
             back_surface_.clip(), CopyRowOp());
    }
    ReleaseDC(nullptr, screen);
}

ScreenInfo Application::client_rect() const {
    return game_->client_rect();
}

void Application::minimize() {
    ShowWindow(game_->main_window_, SW_MINIMIZE);
}

void Application::bring_to_front() {
    HWND window = game_->main_window_;
    if (IsWindowEnabled(window)) {
        ShowWindow(window, show_to_front);
        SetForegroundWindow(window);
    }
}

void Application::suspend_until_input() {
    game_->suspended_ = true;
}

EditField* Application::focused_edit() const {
    return game_->focused_edit_;
}

void Application::set_focused_edit(EditField* node) {
    game_->set_focused_edit(node);
}
