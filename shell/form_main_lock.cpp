// The home form as the phone's lock screen: lock mode, the slider that releases it, the status
// row and the lock panel's texts, and the lock words the daemon hears.
#include "shell/form_main.h"

#include "ce/kernel/last_error.h"
#include "model/model_event.h"
#include "model/system_model.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/queue_message.h"
#include "platform/write_queue.h"
#include "shell/nodes/icon_page.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/progress_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

#include <algorithm>

namespace {

// Pixels a let-go slider slides back per frame.
constexpr int spring_back_step = 10;

} // namespace

void FormMain::set_lock(bool on) {
    get_log() << u"lock value=" << on << u"\n";
    if (Application* application = Application::instance()) {
        application->grab_input(on);
    }
    const bool entering = on && !locked_;
    // A pen already on the pages would otherwise be released into them under the lock, and a
    // held press would still turn into edit mode or a tap on an icon.
    if (entering && capture() == page_) {
        PointerEvent lost;
        lost.no_position = true;
        pointer_button(lost);
    }
    locked_ = on;
    lock_panel_->set_visible(on);
    top_buttons_->set_visible(on);
    // The resting place is where the slider stands when the lock engages; a lock word while
    // locked leaves it, so that a slider being dragged does not come to rest where the pen holds
    // it. Unlocked, the slider waits at its resting place for the next lock.
    if (entering) {
        slider_rest_x_ = slider_x_ = slider_->border_min().x;
    } else if (!on) {
        rest_slider();
    }
    page_->stop_drag_mode();
    if (SystemModel* model = SystemModel::instance()) {
        model->notify(ModelEvent{ModelFlag::close_forms});
    }
    // Forms that do not close themselves on the event go too: nothing may show over the lock.
    if (on) {
        remove_forms_above();
    }
    page_->reset_target();
    page_->set_enabled(!on);
    refresh_status();
    if (on) {
        tell_daemon(MESSAGE_RUNLOCKDONE, false);
    } else {
        tell_daemon(MESSAGE_RUNLOCKEXIT, true);
    }
}

void FormMain::show_lock(bool on) {
    lock_panel_->set_visible(on);
    top_buttons_->set_visible(on);
    page_->set_enabled(!on);
}

void FormMain::remove_forms_above() {
    Application* application = Application::instance();
    if (!application) {
        return;
    }
    std::size_t index = 0;
    while (index < application->form_count() && application->form(index) != this) {
        ++index;
    }
    // Not on the stack: nothing lies above it.
    while (application->form_count() > index + 1) {
        application->remove_form(application->form(application->form_count() - 1), false);
    }
}

void FormMain::on_slider_drag(Node* node, ButtonDrag& move) {
    if (node != slider_ || slider_x_ < slider_rest_x_) {
        return;
    }
    slider_x_ = std::max(slider_x_ + move.dx, slider_rest_x_);
    slider_->set_border_min({slider_x_, slider_->border_min().y});
    // The slider's own position follows at the next layout; the panel's is current.
    if (lock_panel_->x() + slider_x_ + slider_->width() < width() * 3 / 4) {
        return;
    }
    get_log() << u"send message\n";
    tell_daemon(MESSAGE_RUNLOCKEXIT, true);
    if (Application* application = Application::instance()) {
        application->grab_input(false);
    }
    get_log() << u"remove_modal_form\n";
    locked_ = false;
    page_->set_enabled(true);
    lock_panel_->set_visible(false);
    top_buttons_->set_visible(false);
    rest_slider();
    get_log() << u"remove_modal_form done\n";
}

void FormMain::on_drag(Node& button, ButtonDrag& drag) {
    on_slider_drag(&button, drag);
}

void FormMain::rest_slider() {
    slider_x_ = slider_rest_x_;
    slider_->set_border_min({slider_x_, slider_->border_min().y});
}

void FormMain::spring_back_slider() {
    if (!lock_panel_->visible() || slider_->pressed() || slider_x_ == slider_rest_x_) {
        return;
    }
    slider_x_ = std::max(slider_x_ - spring_back_step, slider_rest_x_);
    slider_->set_border_min({slider_x_, slider_->border_min().y});
}

void FormMain::refresh_status() {
    SystemModel* model = SystemModel::instance();
    if (!lock_panel_->visible() || !model) {
        return;
    }
    const double battery = model->battery_level();
    battery_normal_->set_level(battery);
    battery_pressed_->set_level(battery);

    sound_mode_ = model->sound_mode();
    profiles_->set_state(sound_mode_, false);

    const DateTime now = DateTime::now();
    const std::u16string time = now.time_text();
    time_button_->set_text(time);
    lock_time_->set_text(time);
    lock_day_->set_text(get_day_name(model->day_of_week(), true));
    lock_month_year_->set_text(now.date_text(true));

    std::u16string name;
    operator_button_->set_text(model->operator_name(name, observed().translate(u"NoService")));

    const double signal = model->signal_strength();
    signal_normal_->set_level(signal);
    signal_pressed_->set_level(signal);

    wifi_->set_visible(model->network_connected());
    bluetooth_->set_visible(model->bluetooth_connected());
}

void FormMain::tell_daemon(int code, bool log_steps) {
    owed_lock_word_ = 0;
    WriteQueue queue(lock_queue_name);
    if (log_steps) {
        get_log() << u"queue create\n";
    }
    if (!queue.create()) {
        return;
    }
    if (log_steps) {
        get_log() << u"queue write\n";
    }
    // A daemon that is not there starts unlocked anyway; one that is behind has to hear it.
    if (!queue.write_message(static_cast<BYTE>(code)) && GetLastError() == ERROR_TIMEOUT) {
        owed_lock_word_ = code;
        get_log() << u"lock word " << code << u" not taken, told again later\n";
    }
}

void FormMain::tell_daemon_again() {
    if (owed_lock_word_ != 0) {
        tell_daemon(owed_lock_word_, false);
    }
}
