// The single-instance handshake. A start opens the bracket: under the named mutex
// "TessaroClass_" + application name it looks for the running instance's main window and hands
// it the command line by WM_COPYDATA, or brings the instance's message box titled with the
// application name to the front. When nothing was found, the caller builds what a later start
// must find (its main window, or the started shell) and then closes the bracket.
//
// Application derives from SingleInstance, so the handshake is reached as
// Application::show_running_instance_open_bracket and friends, also by the daemon, which needs
// nothing else of Application.
#pragma once

#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <string>

class SingleInstance {
public:
    // True when a running instance was reached; the caller should then end.
    static bool show_running_instance_open_bracket(const std::u16string& command_line,
                                                   const std::u16string& application_name);
    // Releases and closes the mutex when one is held; otherwise does nothing.
    static void show_running_instance_close_bracket();
    static BOOL EnumProc(HWND window, LPARAM lparam);

    // The text that stands for an empty command line in the hand-over record.
    static constexpr const char16_t* empty_command_line = u"%CommandLineEmpty%";
    // Posted by the receiving main window to itself after each hand-over, so that the text is
    // delivered from its own message loop.
    static constexpr UINT command_line_message = WM_USER + 34;
};
