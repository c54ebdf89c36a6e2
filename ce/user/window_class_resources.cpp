#include "ce/user/window_class_resources.h"

#include "ce/gdi/icon.h"
#include "ce/kernel/last_error.h"

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (instance != nullptr || name != IDC_ARROW) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Nothing is drawn for it; an address of our own keeps it apart from every icon handle.
    static char arrow = 0;
    return reinterpret_cast<HCURSOR>(&arrow);
}
