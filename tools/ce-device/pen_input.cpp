/*
 * Routes a pen message to the foreground window or to the journal, and parses the coordinates that
 * commands pass in. A timed-out post changes the object's state, so events of one gesture must go
 * through the same object.
 */
#include "pen_input.h"

#include "ce/journal/journal_hook.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/time.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <cerrno>
#include <cstdlib>

namespace ce_device {

void PenInput::put(UINT message, PenPoint point) {
    // Each coordinate keeps its low 16 bits, y in the upper word: 10, 20 gives 0x0014000A.
    const LPARAM position = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    const WPARAM keys = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
    // The device's windows fill the screen: a window's coordinates are the screen's.
    if (HWND front = front_answers_ ? GetForegroundWindow() : nullptr) {
        if (ce::post_message_within(front, message, keys, position, front_wait_ms)) {
            return;
        }
        // Only a timeout gives up on the window; after another failure the next event tries it
        // again.
        front_answers_ = GetLastError() != ERROR_TIMEOUT;
    }
    ce::journal_event({message, static_cast<UINT>(position), 0, GetTickCount(), nullptr});
}

std::optional<int> parse_coordinate(const char* text) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < -32768 || value > 32767) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace ce_device
