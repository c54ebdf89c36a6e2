#include "ce/user/messages.h"

#include "ce/device/window_directory.h"
#include "ce/journal/journal_hook.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/time.h"
#include "ce/user/message_queue.h"
#include "ce/user/window_geometry.h"
#include "ce/user/window_table.h"

#include <atomic>
#include <cstring>

namespace ce {
namespace {

const HWND thread_messages_only = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

thread_local DWORD last_message_time = 0;
thread_local HWND capture_window = nullptr;

// The pointer's last position in screen coordinates, from the last pen message queued.
std::atomic<std::uint64_t> last_pointer{0};

POINT pointer_position() {
    const std::uint64_t packed = last_pointer.load();
    return POINT{static_cast<LONG>(static_cast<std::int32_t>(packed >> 32)),
                 static_cast<LONG>(static_cast<std::int32_t>(packed & 0xFFFFFFFFu))};
}

MSG make_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && window) {
        POINT point{static_cast<std::int16_t>(LOWORD(static_cast<DWORD_PTR>(lparam))),
                    static_cast<std::int16_t>(HIWORD(static_cast<DWORD_PTR>(lparam)))};
        if (is_local_window(window)) {
            ClientToScreen(window, &point);
        }
        last_pointer.store((static_cast<std::uint64_t>(static_cast<std::uint32_t>(point.x)) << 32) |
                           static_cast<std::uint32_t>(point.y));
        // A journal hook on the device sees the pen input of every window, in screen coordinates.
        if (is_journal_pen_message(message)) {
            journal_event({message,
                           static_cast<UINT>(
                               MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y))),
                           0, GetTickCount(), window});
        }
    }
    return MSG{window, message, wparam, lparam, GetTickCount(), pointer_position()};
}

void handle_sent(SentMessage& sent) {
    auto route = WindowTable::get().route(sent.window);
    if (!route || !route->proc || route->thread_id != current_thread_id()) {
        sent.reply(0, false);
        return;
    }
    LPARAM lparam = sent.lparam;
    COPYDATASTRUCT copy{};
    if (sent.copy_data) {
        copy = *sent.copy_data;
        copy.cbData = static_cast<DWORD>(sent.payload.size());
        copy.lpData = sent.payload.empty() ? nullptr : sent.payload.data();
        lparam = reinterpret_cast<LPARAM>(&copy);
    }
    const LRESULT result = route->proc(sent.window, sent.message, sent.wparam, lparam);
    sent.reply(result, true);
}

void handle_all_sent(MessageQueue& queue) {
    while (auto sent = queue.pop_sent()) {
        handle_sent(*sent);
    }
}

bool anything_left(MessageQueue& queue) {
    return queue.anything_left() ||
           WindowTable::get().window_to_paint(queue.thread_id(), nullptr) != nullptr;
}

enum class Found { nothing, message, quit };

bool in_range(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// One look at the queue, in the platform's order: sent messages are handled, then posted
// messages, the quit request, WM_PAINT and WM_TIMER are looked for.
Found look(MessageQueue& queue, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    handle_all_sent(queue);
    auto& table = WindowTable::get();
    auto accept = [&](const MSG& message) {
        if (!in_range(message.message, first, last) && message.message != WM_QUIT) {
            return false;
        }
        if (filter == thread_messages_only) {
            return message.hwnd == nullptr;
        }
        return !filter || table.matches_filter(filter, message.hwnd);
    };
    if (queue.take_posted(accept, remove, out)) {
        return out->message == WM_QUIT ? Found::quit : Found::message;
    }
    int exit_code = 0;
    if (queue.take_quit(remove, &exit_code)) {
        *out = MSG{nullptr, WM_QUIT,        static_cast<WPARAM>(exit_code),
                   0,       GetTickCount(), pointer_position()};
        return Found::quit;
    }
    if (in_range(WM_PAINT, first, last) && filter != thread_messages_only) {
        if (HWND window = table.window_to_paint(queue.thread_id(), filter)) {
            *out = MSG{window, WM_PAINT, 0, 0, GetTickCount(), pointer_position()};
            return Found::message;
        }
    }
    if (in_range(WM_TIMER, first, last) && queue.take_due_timer(accept, remove, out)) {
        out->pt = pointer_position();
        return Found::message;
    }
    return Found::nothing;
}

bool valid_filter(HWND filter) {
    return !filter || filter == thread_messages_only ||
           (is_local_window(filter) && WindowTable::get().route(filter));
}

// The window directory entry of another program's window and the socket that reaches it.
struct RemoteWindow {
    std::filesystem::path socket;
};

std::optional<RemoteWindow> find_remote(HWND window) {
    auto directory = WindowDirectory::current();
    if (!directory) {
        return std::nullopt;
    }
    auto record = directory->find(reinterpret_cast<std::uintptr_t>(window));
    if (!record) {
        return std::nullopt;
    }
    return RemoteWindow{directory->socket_path(record->process_id)};
}

void set_delivery_error(Delivery status) {
    switch (status) {
    case Delivery::delivered:
        break;
    case Delivery::timed_out:
        SetLastError(ERROR_TIMEOUT);
        break;
    case Delivery::denied:
        SetLastError(ERROR_ACCESS_DENIED);
        break;
    case Delivery::refused:
        SetLastError(ERROR_INVALID_PARAMETER);
        break;
    default:
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        break;
    }
}

DeliveryResult deliver_remote(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                              bool wants_result, DWORD timeout_ms = cross_process_send_timeout_ms) {
    WindowRequest request;
    request.wants_result = wants_result;
    request.window = reinterpret_cast<std::uintptr_t>(window);
    request.message = message;
    request.wparam = wparam;
    request.lparam = lparam;
    // Only a sent record is read here: a posted WM_COPYDATA is refused below without touching it.
    if (message == WM_COPYDATA && wants_result) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        if (!copy || (copy->cbData > 0 && !copy->lpData) || copy->cbData > max_window_payload) {
            return {Delivery::refused, 0};
        }
        request.lparam = 0;
        request.copy_data = true;
        request.copy_data_tag = copy->dwData;
        const auto* bytes = static_cast<const std::byte*>(copy->lpData);
        request.payload.assign(bytes, bytes + copy->cbData);
    }
    if (!may_cross_processes(request)) {
        return {Delivery::refused, 0};
    }
    auto remote = find_remote(window);
    if (!remote) {
        return {Delivery::no_window, 0};
    }
    if (!wants_result) {
        return deliver_to_window_socket(remote->socket, request, static_cast<int>(timeout_ms));
    }
    // Messages sent to this thread meanwhile are handled, so that two programs sending to each
    // other do not wait on each other.
    auto queue = MessageQueue::current();
    auto outcome = deliver_to_window_socket(remote->socket, request, static_cast<int>(timeout_ms),
                                            queue->fd(), [&] {
                                                queue->begin_check();
                                                handle_all_sent(*queue);
                                            });
    queue->end_check(anything_left(*queue));
    return outcome;
}

LRESULT send_to_other_thread(const WindowRoute& route, HWND window, UINT message, WPARAM wparam,
                             LPARAM lparam) {
    struct Completion {
        std::atomic<bool> done{false};
        LRESULT result = 0;
        bool handled = false;
    };
    auto completion = std::make_shared<Completion>();
    auto queue = MessageQueue::current();
    auto sent = std::make_shared<SentMessage>();
    sent->window = window;
    sent->message = message;
    sent->wparam = wparam;
    sent->lparam = lparam;
    std::weak_ptr<MessageQueue> waiting = queue;
    sent->reply = [completion, waiting](LRESULT result, bool handled) {
        completion->result = result;
        completion->handled = handled;
        completion->done.store(true);
        if (auto waiter = waiting.lock()) {
            waiter->signal();
        }
    };
    route.queue->push_sent(std::move(sent));
    for (;;) {
        queue->begin_check();
        handle_all_sent(*queue);
        if (completion->done.load()) {
            break;
        }
        queue->wait(-1);
    }
    queue->end_check(anything_left(*queue));
    if (!completion->handled) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return completion->result;
}

} // namespace

int message_queue_fd() {
    return MessageQueue::current()->fd();
}

void deliver_remote_request(WindowRequest request, WindowReply reply) {
    const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(request.window));
    auto route = is_local_window(window) ? WindowTable::get().route(window) : std::nullopt;
    if (!route || !route->queue) {
        reply(Delivery::no_window, 0);
        return;
    }
    if (!request.wants_result) {
        // The answer goes out before the message is queued: a receiver that ends on it (WM_CLOSE)
        // could otherwise be gone before the sender hears that it arrived.
        reply(Delivery::delivered, 0);
        route->queue->post(make_message(window, request.message,
                                        static_cast<WPARAM>(request.wparam),
                                        static_cast<LPARAM>(request.lparam)));
        return;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->window = window;
    sent->message = request.message;
    sent->wparam = static_cast<WPARAM>(request.wparam);
    sent->lparam = static_cast<LPARAM>(request.lparam);
    if (request.copy_data) {
        sent->copy_data = COPYDATASTRUCT{static_cast<ULONG_PTR>(request.copy_data_tag), 0, nullptr};
        sent->payload = std::move(request.payload);
    }
    sent->reply = [reply = std::move(reply)](LRESULT result, bool handled) {
        reply(handled ? Delivery::delivered : Delivery::dropped, result);
    };
    route->queue->push_sent(std::move(sent));
}

// Keyboard input goes to the window with the keyboard focus: a key or character message posted
// to a window is handed to the focus window when that is one of its child windows (a control
// typed into), as the device's keyboard does.
void hand_keyboard_to_focus(MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || !message.hwnd) {
        return;
    }
    HWND focus = GetFocus();
    if (!focus || focus == message.hwnd) {
        return;
    }
    auto& table = WindowTable::get();
    std::lock_guard lock(table.mutex());
    for (const WindowEntry* entry = table.find_locked(focus); entry && !entry->top_level();
         entry = table.find_locked(entry->parent)) {
        if (entry->parent == message.hwnd) {
            message.hwnd = focus;
            return;
        }
    }
}

} // namespace ce

using ce::Found;

BOOL GetMessageW(LPMSG message, HWND window, UINT first, UINT last) {
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!ce::valid_filter(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    auto queue = ce::MessageQueue::current();
    for (;;) {
        queue->begin_check();
        const Found found = ce::look(*queue, message, window, first, last, true);
        if (found != Found::nothing) {
            queue->end_check(ce::anything_left(*queue));
            ce::last_message_time = message->time;
            if (found == Found::quit) {
                return FALSE;
            }
            ce::hand_keyboard_to_focus(*message);
            return TRUE;
        }
        queue->wait(-1);
    }
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!ce::valid_filter(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto queue = ce::MessageQueue::current();
    queue->begin_check();
    const Found found = ce::look(*queue, message, window, first, last, (remove & PM_REMOVE) != 0);
    queue->end_check(ce::anything_left(*queue));
    if (found == Found::nothing) {
        return FALSE;
    }
    ce::last_message_time = message->time;
    ce::hand_keyboard_to_focus(*message);
    return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
    if (!message) {
        return FALSE;
    }
    switch (message->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT DispatchMessageW(const MSG* message) {
    if (!message) {
        return 0;
    }
    if (message->message == WM_TIMER && message->lParam) {
        auto callback = reinterpret_cast<TIMERPROC>(message->lParam);
        // Only a timer of this thread names a callback that may be called.
        if (ce::MessageQueue::current()->has_timer_callback(message->hwnd, message->wParam,
                                                            callback)) {
            callback(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        }
        return 0;
    }
    if (!message->hwnd) {
        return 0;
    }
    auto route = ce::WindowTable::get().route(message->hwnd);
    if (!route || !route->proc || route->thread_id != ce::current_thread_id()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return route->proc(message->hwnd, message->message, message->wParam, message->lParam);
}

namespace ce {

BOOL post_message_within(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                         DWORD timeout_ms) {
    if (!window) {
        MessageQueue::current()->post(make_message(nullptr, message, wparam, lparam));
        return TRUE;
    }
    if (is_local_window(window)) {
        auto route = WindowTable::get().route(window);
        if (!route || !route->queue) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        route->queue->post(make_message(window, message, wparam, lparam));
        return TRUE;
    }
    auto outcome = deliver_remote(window, message, wparam, lparam, false, timeout_ms);
    set_delivery_error(outcome.status);
    return outcome.status == Delivery::delivered ? TRUE : FALSE;
}

} // namespace ce

BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return ce::post_message_within(window, message, wparam, lparam,
                                   ce::cross_process_send_timeout_ms);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (ce::is_local_window(window)) {
        auto route = ce::WindowTable::get().route(window);
        if (!route || !route->proc) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (route->thread_id == ce::current_thread_id()) {
            return route->proc(window, message, wparam, lparam);
        }
        if (!route->queue) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        return ce::send_to_other_thread(*route, window, message, wparam, lparam);
    }
    auto outcome = ce::deliver_remote(window, message, wparam, lparam, true);
    ce::set_delivery_error(outcome.status);
    return outcome.status == ce::Delivery::delivered ? static_cast<LRESULT>(outcome.result) : 0;
}

void PostQuitMessage(int exit_code) {
    ce::MessageQueue::current()->request_quit(exit_code);
}

LONG GetMessageTime() {
    return static_cast<LONG>(ce::last_message_time);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC callback) {
    if (window) {
        auto route = ce::WindowTable::get().route(window);
        if (!route || !route->queue || route->thread_id != ce::current_thread_id()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        route->queue->set_timer(window, id, elapse_ms, callback);
        return id != 0 ? id : 1;
    }
    return ce::MessageQueue::current()->set_timer(nullptr, 0, elapse_ms, callback);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    if (!ce::MessageQueue::current()->kill_timer(window, id)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

HWND SetCapture(HWND window) {
    HWND previous = GetCapture();
    auto route = window ? ce::WindowTable::get().route(window) : std::nullopt;
    if (!route || route->thread_id != ce::current_thread_id()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return previous;
    }
    ce::capture_window = window;
    if (previous && previous != window) {
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return previous;
}

BOOL ReleaseCapture() {
    HWND previous = GetCapture();
    ce::capture_window = nullptr;
    if (previous) {
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    if (ce::capture_window && !ce::WindowTable::get().route(ce::capture_window)) {
        ce::capture_window = nullptr;
    }
    return ce::capture_window;
}
