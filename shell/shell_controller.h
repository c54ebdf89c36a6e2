// The shell's controller: the Application's listener. It loads the language and the skin, makes
// the home form and shows it, obeys the command words that later starts of the program and the
// daemon hand over, sends the state event every 10 seconds, and turns activation and resolution
// changes into events of the model's bus.
//
// Words handed over: "run" shows the home form, "lock" shows it locked, "runsplash" shows the
// gesture tutorial (each loading the home form first when there is none), "lockup" sends a state
// event, "lockoff" releases the lock; any other word is only logged. Every word clears the lock
// and tutorial wishes of the word before.
#pragma once

#include "platform/callback.h"
#include "platform/timer.h"
#include "skin_ui/app/application_listener.h"
#include "skin_ui/app/stopwatch.h"
#include "skin_ui/skin/properties.h"

#include <memory>
#include <string>

class FormMain;

class ShellController : public virtual ApplicationListener, public virtual Callback {
public:
    // Loads and shows the home form for the start word ("run", "lock" or "runsplash"), starts
    // the state timer and only then becomes the Application's listener. A language or skin that
    // cannot be loaded is told in a message box and the Application quits.
    explicit ShellController(const std::u16string& command_line);
    // Stops being the Application's listener and takes the home form off the stack first.
    ~ShellController() override;
    ShellController(const ShellController&) = delete;
    ShellController& operator=(const ShellController&) = delete;

    // Loads language and skin, makes the home form and shows it.
    void load_main_form();
    // Shows the home form, or the tutorial, and applies lock mode.
    void view();

    void on_other_instance_started(const std::u16string& command_line) override;
    bool on_close() override;
    void on_resolution_changed() override;
    void on_activate() override;
    bool on_key(const KeyEvent& event) override;
    // The state timer fired.
    void on_timer(Timer& timer);

    // The home form, or null before the first successful load.
    FormMain* home_form() const { return home_form_.get(); }
    const std::u16string& command_line() const { return command_line_; }

private:
    static constexpr double state_period_seconds = 10.0;

    void invoke(void* sender, void* value) override;
    // Takes the home form off the form stack, then deletes it.
    void drop_home_form();
    // Tells the user that there is no skin to use and ends the shell; a refused skin is logged.
    void tell_no_skin();
    void refuse_skin(const std::u16string& reason);
    bool home_form_on_stack() const;
    void log_load_time();

    std::u16string command_line_;
    Properties store_;
    std::unique_ptr<FormMain> home_form_;
    Timer state_timer_;
    bool lock_ = false;
    bool splash_ = false;
    Stopwatch load_watch_;
};
