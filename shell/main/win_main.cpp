// Hearthpane: the home-screen shell. One instance runs: a later start hands its command word to
// the running shell and ends. The shell starts only with "run", "lock" or "runsplash" (the
// daemon and the Start-menu links use these); any other word is told in a message box and the
// program ends.
#include "ce/kernel/program_entry.h"
#include "ce/locale/time.h"
#include "ce/user/message_box.h"
#include "model/system_model.h"
#include "platform/log.h"
#include "platform/wide_text.h"
#include "shell/shell_controller.h"
#include "shell/shell_node_types.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/node_type_registration.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/app/startup_prefetch.h"

#include <memory>
#include <string>

namespace {

const std::u16string application_name = u"Hearthpane";

void log_step(const char16_t* step) {
    get_log() << widened(std::to_string(GetTickCount())) << step;
}

bool is_start_word(const std::u16string& word) {
    return word == u"run" || word == u"lock" || word == u"runsplash";
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line_text, int) {
    StartupPrefetch prefetch;
    log_step(u"WinMain 0\n");
    // The registry is open: the second thread may go on to the pictures.
    prefetch.make_pictures();
    log_step(u"WinMain 1\n");
    const std::u16string command_line = command_line_text ? command_line_text : u"";
    if (Application::show_running_instance_open_bracket(command_line, application_name)) {
        return 0;
    }
    log_step(u"WinMain 2\n");
    Application application(application_name);
    application.enter_window_mode(false);
    application.grab_input(false);
    application.enter_direct_mode(read_screen_info().orientation);
    log_step(u"WinMain 3\n");
    // The shell's own node types; they leave after the model and before the Application.
    const ShellNodeTypes shell_node_types;
    SystemModel model(instance);
    if (is_start_word(command_line)) {
        auto controller = std::make_unique<ShellController>(command_line);
        log_step(u"WinMain 4\n");
        application.run();
        controller.reset();
    } else {
        MessageBoxW(nullptr, u"Please run links\n", application_name.c_str(), MB_OK);
        log_step(u"WinMain 5\n");
    }
    return 0;
}
