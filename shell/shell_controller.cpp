#include "shell/shell_controller.h"

#include "ce/user/message_box.h"
#include "model/model_event.h"
#include "model/system_model.h"
#include "platform/log.h"
#include "shell/form_main.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/game_base.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "skin_ui/skin/skin_choice.h"

namespace {

constexpr const char16_t* program_name = u"Hearthpane";
constexpr const char16_t* no_languages =
    u"No languages, please reinstall\nНе найдены языковые файлы, нужна переустановка\n";

void send(std::initializer_list<ModelFlag> flags) {
    if (SystemModel* model = SystemModel::instance()) {
        model->notify(ModelEvent(flags));
    }
}

HWND main_window() {
    Application* application = Application::instance();
    return application ? application->game().main_window() : nullptr;
}

} // namespace

ShellController::ShellController(const std::u16string& command_line)
    : command_line_(command_line)
    , state_timer_(*this) {
    log_load_time();
    state_timer_.start(state_period_seconds);
    if (command_line_ == u"lock") {
        lock_ = true;
    } else if (command_line_ == u"runsplash") {
        splash_ = true;
    }
    load_main_form();
    // Only now: while the home form is loaded and shown (a message box handles messages), the
    // Application has no listener, and words handed over meanwhile wait for this one.
    if (Application* application = Application::instance()) {
        application->set_listener(this);
    }
}

ShellController::~ShellController() {
    state_timer_.cancel();
    Application* application = Application::instance();
    if (application && application->listener() == this) {
        application->set_listener(nullptr);
    }
    drop_home_form();
}

void ShellController::load_main_form() {
    Application* application = Application::instance();
    if (!load_startup_language(store_, program_name)) {
        MessageBoxW(main_window(), no_languages, program_name, MB_OK);
        if (application) {
            application->quit();
        }
        return;
    }
    if (!load_startup_skin(store_, program_name, u"")) {
        tell_no_skin();
        return;
    }
    std::unique_ptr<FormMain> form;
    if (const auto missing =
            zendro::missing_in_skin([&] { form = std::make_unique<FormMain>(store_); })) {
        refuse_skin(*missing);
        return;
    }
    drop_home_form();
    home_form_ = std::move(form);
    view();
}

// A skin that cannot build the home form and the forms it owns leaves the shell nothing to show:
// the user is told, as when there is no skin, and the shell ends instead of failing.
void ShellController::refuse_skin(const std::u16string& reason) {
    get_log() << u"skin refused: " << reason << u"\n";
    tell_no_skin();
}

void ShellController::tell_no_skin() {
    const std::u16string text = store_.translate(u"NoSkins");
    MessageBoxW(main_window(), text.c_str(), program_name, MB_OK);
    if (Application* application = Application::instance()) {
        application->quit();
    }
}

void ShellController::view() {
    get_log() << u"view\n";
    Application* application = Application::instance();
    if (!home_form_ || !application) {
        return;
    }
    if (!splash_ && !home_form_on_stack()) {
        application->push_form(&home_form_->root(), false, true);
    }
    application->bring_to_front();
    if (splash_) {
        home_form_->show_tutorial(true);
        return;
    }
    if (lock_) {
        home_form_->set_lock(true);
    }
    log_load_time();
}

void ShellController::on_other_instance_started(const std::u16string& command_line) {
    get_log() << u"on_other_instance_started1:" << command_line << u"\n";
    command_line_ = command_line;
    lock_ = false;
    splash_ = false;
    if (command_line == u"lock") {
        lock_ = true;
        if (home_form_) {
            view();
        } else {
            load_main_form();
        }
    } else if (command_line == u"run") {
        if (home_form_) {
            get_log() << u"run on\n";
            get_log() << u"run on view\n";
            view();
        } else {
            load_main_form();
        }
    } else if (command_line == u"lockup") {
        send({ModelFlag::state_changed});
    } else if (command_line == u"lockoff") {
        if (home_form_) {
            home_form_->set_lock(false);
        }
    } else if (command_line == u"runsplash") {
        splash_ = true;
        if (home_form_) {
            view();
        } else {
            load_main_form();
        }
    }
}

bool ShellController::on_close() {
    return true;
}

void ShellController::on_resolution_changed() {
    if (Application* application = Application::instance()) {
        application->enter_direct_mode(read_screen_info().orientation);
    }
    send({ModelFlag::resolution_changed});
}

void ShellController::on_activate() {
    send({ModelFlag::refresh_applets, ModelFlag::state_changed, ModelFlag::tasks_changed,
          ModelFlag::contacts_changed});
}

bool ShellController::on_key(const KeyEvent& /*event*/) {
    return false;
}

void ShellController::on_timer(Timer& timer) {
    if (&timer != &state_timer_) {
        return;
    }
    send({ModelFlag::state_changed});
    state_timer_.start(state_period_seconds);
}

void ShellController::invoke(void* sender, void* /*value*/) {
    if (sender == &state_timer_) {
        on_timer(state_timer_);
    }
}

void ShellController::drop_home_form() {
    if (!home_form_) {
        return;
    }
    if (Application* application = Application::instance()) {
        application->remove_form(&home_form_->root(), false);
    }
    home_form_.reset();
}

bool ShellController::home_form_on_stack() const {
    Application* application = Application::instance();
    if (!application || !home_form_) {
        return false;
    }
    for (std::size_t i = 0; i < application->form_count(); ++i) {
        if (application->form(i) == &home_form_->root()) {
            return true;
        }
    }
    return false;
}

void ShellController::log_load_time() {
    get_log() << u"load time " << load_watch_.elapsed_restart() << u"\n";
}
