/*
 * Registers the class with the default window procedure and counts an existing registration as
 * success, so calls may repeat.
 */
#include "ce/shell/extra_controls.h"

#include "ce/kernel/last_error.h"
#include "ce/user/window.h"

BOOL SHInitExtraControls() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = ce::sip_preference_class_name;
    return RegisterClassW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
