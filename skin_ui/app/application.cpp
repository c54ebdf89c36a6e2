/*
 * Keeps the form stack and turns it into frames. GameBase passes input, ticks and paint requests
 * in; input goes to the top form alone, while tick advances either the transition or that form.
 * push_form and remove_form prepare what paint later shows: the transition, the back surface with
 * the picture under a popup, and the fade level, which paint moves one step per frame. repaint_
 * links the two sides: changes to the stack or the drawing mode set it, and paint clears it before
 * drawing. Mode switches work directly on GameBase's display, timer and window.
 */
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
#include "skin_ui/motion/transition.h"
#include "skin_ui/node/element.h"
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

// Set and cleared by InstanceSlot. It is already set while the GameBase member is being built, so
// window messages sent during window creation find the Application, though not yet a listener.
Application* the_application = nullptr;

constexpr std::size_t frame_history_size = 20;
constexpr std::int32_t full_brightness = 256;
constexpr std::int32_t popup_brightness = 128;
// From 256 to 128 takes eight steps of 16, so with a popup opened at full brightness the ninth
// frame is the first at half.
constexpr std::int32_t fade_step = 16;
constexpr int show_to_front = 13;

struct OverlayColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Green for fast frames, through yellow to red for slow ones.
OverlayColour frame_time_colour(double a) {
    // Times are in milliseconds. Each channel stays within 64 to 255: at 30 ms red is 64 + int(191
    // * 10 / 20) = 159 with green full, and at 50 ms green is 64 + int(191 * 0.5) = 159 with red
    // full. The bands meet at 40 ms in (255, 255, 64).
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

Application::InstanceSlot::InstanceSlot(Application* application) {
    if (the_application) {
        fatal_error(u"Singleton::Singleton()", u"Singleton is already instantiated");
    }
    the_application = application;
}

Application::InstanceSlot::~InstanceSlot() {
    the_application = nullptr;
}

// The members are declared in the order of construction, so that they go in the order of
// teardown: history, font, window, transition, back surface, stack, node types, instance.
Application::Application(const std::u16string& name)
    : instance_slot_(this)
    , node_type_(u"node", &make_node<Node>)
    , text_type_(u"text", &make_node<TextNode>)
    , color_type_(u"color", &make_node<ColorFillNode>)
    , image_type_(u"image", &make_node<ImageNode>)
    , edit_type_(u"edit", &make_node<EditNode>)
    , htable_type_(u"htable", &make_node<HTableNode>)
    , vtable_type_(u"vtable", &make_node<VTableNode>)
    , button_type_(u"button", &make_node<ButtonNode>)
    , vlist_type_(u"vlist", &make_node<VListNode>)
    , multinode_type_(u"multinode", &make_node<MultiNode>)
    , progress_type_(u"progress", &make_node<ProgressNode>)
    , label_edit_type_(u"label_edit", &make_node<LabelEditNode>)
    , clip_type_(u"clip", &make_node<ClipNode>)
    , richtext_type_(u"richtext", &make_node<RichText>)
    , name_(name)
    , game_(std::make_unique<GameBase>(name_))
    , default_font_(make_font(FontDescription(u"Tahoma", 10, 1))) {
    get_log() << u"Application::Application() this="
              << widened(std::to_string(reinterpret_cast<std::uintptr_t>(this))) << u"\n";
}

Application::~Application() {
    get_log() << u"Application::~Application()\n";
}

Application* Application::instance() {
    return the_application;
}

void Application::set_listener(ApplicationListener* listener) {
    listener_ = listener;
    // Lines received while there was no listener may have had their message consumed without
    // effect, so one is posted again for each of them.
    if (listener_) {
        game_->post_waiting_command_lines();
    }
}

int Application::run() {
    return game_->message_loop();
}

void Application::quit() {
    PostQuitMessage(0);
}

void Application::push_form(Element* form, bool popup, bool animate) {
    repaint_ = true;
    if (!forms_.empty()) {
        release_edit_of(*forms_.back().form);
    }
    fit_to_client(*form);
    if (forms_.empty()) {
        form->set_visible(true);
    } else if (popup) {
        // A popup over a popup keeps the back surface as it is, because it already holds the
        // ordinary form's picture; the lower popup is only hidden. Over an ordinary form the
        // picture must be taken before set_visible(false), as paint skips a hidden form.
        transition_.reset();
        Element& top = *forms_.back().form;
        if (!forms_.back().popup) {
            capture_form(top);
        }
        top.set_visible(false);
        form->set_visible_animated(true);
    } else {
        transition_.reset();
        const bool animated = animate && form->visibility_animation() != nullptr;
        if (animated) {
            transition_ = form->visibility_animation()->clone();
        }
        Element& top = *forms_.back().form;
        if (forms_.back().popup) {
            if (animated) {
                // Rebuilds what the user sees at this moment, the dimmed picture with the popup on
                // it, as the starting image of the transition. This overwrites the plain picture,
                // which remove_form makes again through capture_base_form when the popup returns.
                dim_view(back_surface_, fade_level_);
                top.paint(back_surface_, {0, 0});
            } else {
                back_surface_.recreate({0, 0});
            }
            top.set_visible(false);
            form->set_visible(true);
            // The dimming is already part of the starting image, so paint must not dim the
            // transition a second time.
            fade_level_ = full_brightness;
        } else {
            if (animated) {
                capture_form(top);
            }
            top.set_visible(false);
            form->set_visible(true);
        }
        if (animated) {
            start_transition_from_copy(*form);
        }
    }
    forms_.push_back({form, popup});
    if (listener_) {
        listener_->on_form_pushed(form);
    }
}

void Application::release_edit_of(Element& form) {
    // EditField is not a Node, so the cast goes across to the object's Node side and gives null
    // when no field is focused. Walking up the parents finds whether the field belongs to this
    // form; a field elsewhere keeps the control.
    for (auto* node = dynamic_cast<Node*>(focused_edit()); node != nullptr; node = node->parent()) {
        if (node == &form) {
            set_focused_edit(nullptr);
            return;
        }
    }
}

void Application::start_transition_from_copy(Element& form) {
    // The back surface stays: a popup below may still need its picture.
    RenderSurface from(back_surface_.surface_size());
    back_surface_.blit_to(from, {0, 0}, CopyRowOp());
    transition_->start(&from, 1, &form.render_cache());
}

bool Application::remove_form(Element* form, bool animate) {
    const auto found = std::find_if(forms_.begin(), forms_.end(),
                                    [&](const FormEntry& entry) { return entry.form == form; });
    if (found == forms_.end()) {
        return false;
    }
    repaint_ = true;
    // The listener hears of it first, while the form is still on the stack and counted by
    // form_count().
    if (listener_) {
        listener_->on_form_removed(form);
    }
    // A form below the top is already hidden, so it leaves without a transition, and the back
    // surface and the fade level stay as they are.
    if (found + 1 != forms_.end()) {
        form->set_visible(false);
        forms_.erase(found);
        return true;
    }
    release_edit_of(*form);
    const bool was_popup = found->popup;
    forms_.pop_back();
    if (forms_.empty()) {
        return true;
    }
    transition_.reset();
    Element& top = *forms_.back().form;
    const bool top_is_popup = forms_.back().popup;
    if (was_popup) {
        form->set_visible(false);
        if (top_is_popup) {
            top.set_visible_animated(true);
        } else {
            // No popup is left to show the picture, so its pixels are freed. The fade level is
            // kept, and paint raises it by 16 a frame back to 256.
            back_surface_.recreate({0, 0});
            top.set_visible(true);
        }
    } else {
        const bool animated = animate && form->visibility_animation() != nullptr;
        if (animated) {
            transition_ = form->visibility_animation()->clone();
        }
        if (top_is_popup) {
            // The popup comes back over the form the stack keeps hidden below it.
            capture_base_form();
            top.set_visible_animated(true);
        } else {
            top.set_visible(true);
            if (animated) {
                capture_form(top);
            }
        }
        if (animated) {
            if (top_is_popup) {
                // The transition ends on the frame that follows it: the popup over the dimmed
                // picture. The back surface keeps the plain picture for the popup's frames.
                RenderSurface shown(back_surface_.surface_size());
                back_surface_.blit_to(shown, {0, 0}, CopyRowOp());
                dim_view(shown, fade_level_);
                top.paint(shown, {0, 0});
                transition_->start(&shown, -1, &form->render_cache());
            } else {
                // The same two pictures as in a push, the lower form's and the removed form's,
                // with the direction -1 instead of 1.
                transition_->start(&back_surface_, -1, &form->render_cache());
            }
        }
        form->set_visible(false);
    }
    fit_to_client(*forms_.back().form);
    return true;
}

void Application::fit_to_client(Node& node) {
    const ScreenInfo client = client_rect();
    node.set_horizontal(0, client.client_width);
    node.set_vertical(0, client.client_height);
}

void Application::capture_form(Element& form) {
    const ScreenInfo client = client_rect();
    back_surface_.recreate({client.client_width, client.client_height});
    fit_to_client(form);
    form.paint(back_surface_, {0, 0});
}

void Application::capture_base_form() {
    const int base = find_base_form();
    if (base < 0) {
        back_surface_.recreate({0, 0});
        return;
    }
    Element& form = *forms_[static_cast<std::size_t>(base)].form;
    const ScreenInfo client = client_rect();
    back_surface_.recreate({client.client_width, client.client_height});
    fit_to_client(form);
    fill_background(back_surface_);
    // Drawn directly: paint would skip the form for the hidden flag the stack gave it.
    form.draw(back_surface_, {0, 0});
}

int Application::find_base_form() const {
    // Counts i from size down to 1 and looks at i - 1, since an unsigned index cannot fall below 0
    // to end the loop. For ordinary, popup, ordinary, popup the result is 2.
    for (std::size_t i = forms_.size(); i > 0; --i) {
        if (!forms_[i - 1].popup) {
            return static_cast<int>(i - 1);
        }
    }
    return -1;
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
    if (forms_.empty() || text.empty()) {
        return true;
    }
    return forms_.back().form->char_input(text.front());
}

void Application::tick(double dt) {
    if (transition_) {
        transition_->step(dt);
        // Direction 0 means the transition has ended. It is dropped here, and the same tick goes
        // on to the top form.
        if (transition_->direction() == 0) {
            transition_.reset();
        }
        repaint_ = true;
        if (transition_) {
            return;
        }
    }
    if (!forms_.empty()) {
        Element& top = *forms_.back().form;
        fit_to_client(top);
        top.tick(dt);
    }
}

bool Application::needs_repaint(bool also_previous) const {
    if (!forms_.empty()) {
        const Element& top = *forms_.back().form;
        if (top.redraw_dirty() || top.layout_dirty()) {
            return true;
        }
    }
    if (repaint_) {
        return true;
    }
    // paint stores needs_repaint(false) in this flag, so after the last needed frame just one more
    // is painted, and that one clears the flag.
    return also_previous && previous_frame_needed_painting_;
}

void Application::fill_background(const SurfaceView& view) const {
    fill_rgba(view, view.top_left(), {view.right() - view.left(), view.bottom() - view.top()},
              background_[0], background_[1], background_[2], background_[3]);
}

void Application::paint(const SurfaceView& view) {
    // The need is read first, then repaint_ is cleared, and only then does drawing start, because
    // the fades below set repaint_ again to ask for the next frame. Clearing it later would stop a
    // fade halfway.
    previous_frame_needed_painting_ = needs_repaint(false);
    repaint_ = false;
    const bool popup_on_top = !transition_ && !forms_.empty() && forms_.back().popup;
    if (transition_) {
        fill_background(view);
        transition_->draw(view, {0, 0});
    } else if (forms_.empty()) {
        fill_background(view);
    } else {
        Element& top = *forms_.back().form;
        fit_to_client(top);
        if (popup_on_top) {
            // The form below, dimmed toward half brightness.
            if (back_surface_.surface() && back_surface_.right() > 0 &&
                back_surface_.bottom() > 0) {
                back_surface_.blit_to(view, {0, 0}, CopyRowOp());
            } else {
                fill_background(view);
            }
            dim_view(view, fade_level_);
            // Tests the level just used, not the next one: the frame drawn at 144 still asks for
            // another, which is drawn at 128 and asks for none.
            if (fade_level_ != popup_brightness) {
                repaint_ = true;
            }
            fade_level_ = std::max(fade_level_ - fade_step, popup_brightness);
        }
        top.paint(view, {0, 0});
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
        // Cuts to one decimal without rounding: for 33.37, 33 is the whole part and 333 % 10 = 3
        // follows the point, giving "33.3 ms".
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
    // A frame that nothing required ends the series; starting afresh keeps an idle pause out of
    // the next average.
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
    // The orientation and mode are stored even while an edit holds the native control; the display
    // is then made later, in GameBase::detach_edit_control.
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
    // With a display the message loop draws frames itself, so the timer must stop; without one the
    // timer drives them.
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
    // A focused edit field has already removed the display and started the timer; the new taskbar
    // choice reaches the window at the next layout_window.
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
    // BitBlt needs a device context as its target, so the screen goes through a temporary
    // DcSurface. If that cannot be made, the back surface keeps its content.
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
    // A disabled window, such as one behind its modal message box, is left where it is.
    if (IsWindowEnabled(window)) {
        ShowWindow(window, show_to_front);
        SetForegroundWindow(window);
    }
}

void Application::suspend_until_input() {
    // Key, pointer and activation messages clear the flag in GameBase::window_proc; until then
    // neither timer ticks nor frames advance the forms.
    game_->suspended_ = true;
}

EditField* Application::focused_edit() const {
    return game_->focused_edit_;
}

void Application::set_focused_edit(EditField* node) {
    game_->set_focused_edit(node);
}
