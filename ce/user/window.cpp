#include "ce/user/window.h"

#include "ce/device/window_directory.h"
#include "ce/device/window_socket.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/case_mapping.h"
#include "ce/user/edit_control.h"
#include "ce/user/message_queue.h"
#include "ce/user/messages.h"
#include "ce/user/window_geometry.h"
#include "ce/user/window_table.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace ce {
namespace {

thread_local HWND focus_window = nullptr;

std::u16string text_of(LPCWSTR text) {
    return text ? std::u16string(text) : std::u16string();
}

bool is_atom(LPCWSTR name) {
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}

std::uint64_t now_ns() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

int copy_text(const std::u16string& text, LPWSTR buffer, int buffer_units) {
    if (!buffer || buffer_units <= 0) {
        return 0;
    }
    const int count = std::min<int>(static_cast<int>(text.size()), buffer_units - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = u'\0';
    return count;
}

bool owned_by_this_thread(HWND window) {
    auto route = WindowTable::get().route(window);
    return route && route->thread_id == current_thread_id();
}

// The record of another program's window, when it lives.
std::optional<WindowRecord> remote_record(HWND window) {
    if (!window || is_local_window(window)) {
        return std::nullopt;
    }
    auto directory = WindowDirectory::current();
    if (!directory) {
        return std::nullopt;
    }
    return directory->find(reinterpret_cast<std::uintptr_t>(window));
}

// Makes this process reachable through the current window directory, which it returns. Never
// called with the window table locked: moving the socket waits for its serving thread.
std::optional<std::filesystem::path> reachable_directory() {
    auto directory = WindowDirectory::current();
    if (!directory ||
        !serve_window_socket(directory->socket_path(static_cast<std::uint32_t>(::getpid())),
                             deliver_remote_request)) {
        return std::nullopt;
    }
    return directory->path();
}

// WM_ACTIVATE: sent on this thread, posted to other threads and programs.
void tell_activation(HWND window, WORD state, HWND other) {
    if (!window) {
        return;
    }
    const WPARAM wparam = MAKEWPARAM(state, 0);
    const LPARAM lparam = reinterpret_cast<LPARAM>(other);
    if (owned_by_this_thread(window)) {
        SendMessageW(window, WM_ACTIVATE, wparam, lparam);
    } else {
        PostMessageW(window, WM_ACTIVATE, wparam, lparam);
    }
}

void destroy_tree(HWND window) {
    auto& table = WindowTable::get();
    std::vector<HWND> children;
    {
        std::lock_guard lock(table.mutex());
        WindowEntry* entry = table.find_locked(window);
        if (!entry) {
            return;
        }
        entry->destroying = true;
        children = entry->children;
    }
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    if (focus_window == window) {
        focus_window = nullptr;
    }
    SendMessageW(window, WM_DESTROY, 0, 0);
    for (HWND child : children) {
        destroy_tree(child);
    }
    std::shared_ptr<MessageQueue> queue;
    std::optional<std::filesystem::path> published;
    {
        std::lock_guard lock(table.mutex());
        WindowEntry* entry = table.find_locked(window);
        if (!entry) {
            return;
        }
        queue = entry->queue.lock();
        published = entry->published_in;
        if (WindowEntry* parent = table.find_locked(entry->parent)) {
            std::erase(parent->children, window);
        }
        table.erase_locked(window);
    }
    if (queue) {
        queue->kill_window_timers(window);
    }
    if (published) {
        WindowDirectory directory(*published);
        const auto handle = reinterpret_cast<std::uintptr_t>(window);
        directory.withdraw(handle);
        if (directory.foreground() == handle) {
            directory.set_foreground(0);
        }
    }
}

} // namespace

} // namespace ce

ATOM RegisterClassW(const WNDCLASSW* window_class) {
    if (!window_class || !window_class->lpfnWndProc || !window_class->lpszClassName ||
        ce::is_atom(window_class->lpszClassName) || !*window_class->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& table = ce::WindowTable::get();
    std::lock_guard lock(table.mutex());
    if (table.find_class_locked(window_class->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto entry = std::make_shared<ce::WindowClassEntry>();
    entry->name = window_class->lpszClassName;
    entry->info = *window_class;
    entry->info.lpszClassName = nullptr; // the caller's strings are not kept
    entry->info.lpszMenuName = nullptr;
    auto& classes = table.classes_locked();
    ATOM atom = 0xC000;
    while (std::any_of(classes.begin(), classes.end(),
                       [&](const auto& c) { return c->atom == atom; })) {
        ++atom;
    }
    entry->atom = atom;
    classes.push_back(std::move(entry));
    return atom;
}

BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE) {
    auto& table = ce::WindowTable::get();
    std::lock_guard lock(table.mutex());
    auto& classes = table.classes_locked();
    auto found = std::find_if(classes.begin(), classes.end(), [&](const auto& entry) {
        return ce::is_atom(class_name)
                   ? entry->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(class_name))
                   : class_name && ce::equal_ignoring_case(entry->name, class_name);
    });
    if (found == classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    if (found->use_count() > 1) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    classes.erase(found);
    return TRUE;
}

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU, HINSTANCE instance,
                     LPVOID param) {
    // The system's edit class needs no registration by the program.
    if (!ce::is_atom(class_name) && class_name &&
        ce::equal_ignoring_case(class_name, ce::edit_class_name)) {
        ce::register_edit_class();
    }
    auto& table = ce::WindowTable::get();
    HWND window = nullptr;
    std::shared_ptr<const ce::WindowClassEntry> window_class;
    const auto directory = (style & WS_CHILD) ? std::nullopt : ce::reachable_directory();
    {
        std::lock_guard lock(table.mutex());
        if (ce::is_atom(class_name)) {
            for (const auto& entry : table.classes_locked()) {
                if (entry->atom ==
                    static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(class_name))) {
                    window_class = entry;
                }
            }
        } else {
            window_class = table.find_class_locked(class_name);
        }
        if (!window_class) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        ce::WindowEntry* parent_entry = parent ? table.find_locked(parent) : nullptr;
        if ((parent && !parent_entry) || ((style & WS_CHILD) && !parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        ce::WindowEntry entry;
        entry.window_class = window_class;
        entry.proc = window_class->info.lpfnWndProc;
        entry.title = ce::text_of(window_name);
        entry.style = style;
        entry.ex_style = ex_style;
        entry.parent = parent;
        entry.thread_id = ce::current_thread_id();
        entry.queue = ce::MessageQueue::current();
        const int left = x == CW_USEDEFAULT ? 0 : x;
        const int top = x == CW_USEDEFAULT ? 0 : y;
        const int w = width == CW_USEDEFAULT ? 0 : width;
        const int h = width == CW_USEDEFAULT ? 0 : height;
        entry.rect = {left, top, left + std::max(w, 0), top + std::max(h, 0)};
        entry.visible = (style & WS_VISIBLE) != 0;
        entry.created = ce::now_ns();
        window = table.insert_locked(std::move(entry));
        if (parent_entry = parent ? table.find_locked(parent) : nullptr; parent_entry) {
            parent_entry->children.push_back(window);
        }
        ce::WindowEntry* created = table.find_locked(window);
        if (created->top_level() && directory) {
            created->published_in = directory;
            table.republish_locked(*created);
        }
    }
    CREATESTRUCTW create{
        param,       instance,   nullptr, parent, height, width, y, x, static_cast<LONG>(style),
        window_name, class_name, ex_style};
    if (SendMessageW(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        ce::destroy_tree(window);
        SetLastError(ERROR_GEN_FAILURE);
        return nullptr;
    }
    if ((style & WS_VISIBLE) && !(style & WS_CHILD) && !(ex_style & WS_EX_NOACTIVATE)) {
        SetForegroundWindow(window);
    }
    return window;
}

BOOL DestroyWindow(HWND window) {
    auto route = window ? ce::WindowTable::get().route(window) : std::nullopt;
    if (!route) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (route->thread_id != ce::current_thread_id()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    {
        auto& table = ce::WindowTable::get();
        std::lock_guard lock(table.mutex());
        ce::WindowEntry* entry = table.find_locked(window);
        if (!entry || entry->destroying) {
            return TRUE; // already on its way
        }
    }
    ce::destroy_tree(window);
    return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto& table = ce::WindowTable::get();
    switch (message) {
    case WM_SETTEXT: {
        std::lock_guard lock(table.mutex());
        ce::WindowEntry* entry = table.find_locked(window);
        if (!entry) {
            return FALSE;
        }
        entry->title = ce::text_of(reinterpret_cast<LPCWSTR>(lparam));
        table.republish_locked(*entry);
        return TRUE;
    }
    case WM_GETTEXT: {
        std::lock_guard lock(table.mutex());
        ce::WindowEntry* entry = table.find_locked(window);
        return entry ? ce::copy_text(entry->title, reinterpret_cast<LPWSTR>(lparam),
                                     static_cast<int>(wparam))
                     : 0;
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard lock(table.mutex());
        ce::WindowEntry* entry = table.find_locked(window);
        return entry ? static_cast<LRESULT>(entry->title.size()) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT:
        ce::take_update_rect(window, nullptr);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) != WA_INACTIVE && ce::owned_by_this_thread(window)) {
            SetFocus(window);
        }
        return 0;
    default:
        return 0;
    }
}

int GetClassNameW(HWND window, LPWSTR buffer, int buffer_units) {
    if (ce::is_local_window(window)) {
        auto& table = ce::WindowTable::get();
        std::lock_guard lock(table.mutex());
        if (ce::WindowEntry* entry = table.find_locked(window)) {
            return ce::copy_text(entry->window_class->name, buffer, buffer_units);
        }
    } else if (auto record = ce::remote_record(window)) {
        return ce::copy_text(record->class_name, buffer, buffer_units);
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int buffer_units) {
    if (ce::is_local_window(window)) {
        if (ce::owned_by_this_thread(window)) {
            if (!buffer || buffer_units <= 0) {
                return 0;
            }
            return static_cast<int>(SendMessageW(window, WM_GETTEXT,
                                                 static_cast<WPARAM>(buffer_units),
                                                 reinterpret_cast<LPARAM>(buffer)));
        }
        auto& table = ce::WindowTable::get();
        std::lock_guard lock(table.mutex());
        if (ce::WindowEntry* entry = table.find_locked(window)) {
            return ce::copy_text(entry->title, buffer, buffer_units);
        }
    } else if (auto record = ce::remote_record(window)) {
        return ce::copy_text(record->title, buffer, buffer_units);
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (buffer && buffer_units > 0) {
        buffer[0] = u'\0';
    }
    return 0;
}

int GetWindowTextLengthW(HWND window) {
    if (ce::owned_by_this_thread(window)) {
        return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    }
    if (ce::is_local_window(window)) {
        auto& table = ce::WindowTable::get();
        std::lock_guard lock(table.mutex());
        if (ce::WindowEntry* entry = table.find_locked(window)) {
            return static_cast<int>(entry->title.size());
        }
    } else if (auto record = ce::remote_record(window)) {
        return static_cast<int>(record->title.size());
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (ce::owned_by_this_thread(window)) {
        return static_cast<BOOL>(
            SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
    }
    if (ce::is_local_window(window)) {
        auto& table = ce::WindowTable::get();
        std::lock_guard lock(table.mutex());
        if (ce::WindowEntry* entry = table.find_locked(window)) {
            entry->title = ce::text_of(text);
            table.republish_locked(*entry);
            return TRUE;
        }
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SetLastError(ce::remote_record(window) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

HWND GetParent(HWND window) {
    if (ce::is_local_window(window)) {
        auto& table = ce::WindowTable::get();
        std::lock_guard lock(table.mutex());
        if (ce::WindowEntry* entry = table.find_locked(window)) {
            return entry->parent;
        }
    } else if (auto record = ce::remote_record(window)) {
        return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(record->parent));
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

BOOL IsWindow(HWND window) {
    if (ce::is_local_window(window)) {
        return ce::WindowTable::get().route(window) ? TRUE : FALSE;
    }
    return ce::remote_record(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    if (ce::is_local_window(window)) {
        auto& table = ce::WindowTable::get();
        std::lock_guard lock(table.mutex());
        ce::WindowEntry* entry = table.find_locked(window);
        if (!entry) {
            return FALSE;
        }
        // Visible only when every ancestor is too.
        while (entry) {
            if (!entry->visible) {
                return FALSE;
            }
            entry = entry->top_level() ? nullptr : table.find_locked(entry->parent);
        }
        return TRUE;
    }
    auto record = ce::remote_record(window);
    return record && record->visible ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD process_id) {
    if (ce::is_local_window(window)) {
        if (auto route = ce::WindowTable::get().route(window)) {
            if (process_id) {
                *process_id = static_cast<DWORD>(::getpid());
            }
            return route->thread_id;
        }
    } else if (auto record = ce::remote_record(window)) {
        if (process_id) {
            *process_id = record->process_id;
        }
        return record->thread_id;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

BOOL ShowWindow(HWND window, int command) {
    const bool show = command != SW_HIDE && command != SW_MINIMIZE;
    bool was_visible = false;
    bool top_level = false;
    {
        ce::LockedWindow entry(window);
        if (!entry) {
            return FALSE;
        }
        was_visible = entry->visible;
        top_level = entry->top_level();
        if (was_visible != show) {
            entry->visible = show;
            if (show) {
                entry->style |= WS_VISIBLE;
            } else {
                entry->style &= ~WS_VISIBLE;
            }
            entry.table().republish_locked(*entry);
        }
    }
    if (was_visible != show) {
        SendMessageW(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    }
    if (show && top_level && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
        SetForegroundWindow(window);
    }
    return was_visible ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND window) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto directory = ce::WindowDirectory::current();
    if (!directory) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    HWND previous = GetForegroundWindow();
    if (previous == window) {
        return TRUE;
    }
    if (!directory->set_foreground(reinterpret_cast<std::uintptr_t>(window))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    ce::tell_activation(previous, WA_INACTIVE, window);
    ce::tell_activation(window, WA_ACTIVE, previous);
    return TRUE;
}

HWND GetForegroundWindow() {
    auto directory = ce::WindowDirectory::current();
    if (!directory) {
        return nullptr;
    }
    HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(directory->foreground()));
    return window && IsWindow(window) ? window : nullptr;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lparam) {
    if (!callback) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct Listed {
        std::uint64_t created;
        HWND window;
    };
    std::vector<Listed> listed;
    {
        auto& table = ce::WindowTable::get();
        std::lock_guard lock(table.mutex());
        for (HWND window : table.top_level_locked()) {
            listed.push_back({table.find_locked(window)->created, window});
        }
    }
    if (auto directory = ce::WindowDirectory::current()) {
        for (const auto& record : directory->list_others()) {
            listed.push_back({record.created,
                              reinterpret_cast<HWND>(static_cast<std::uintptr_t>(record.handle))});
        }
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return a.created > b.created; });
    if (HWND front = GetForegroundWindow()) {
        std::stable_partition(listed.begin(), listed.end(),
                              [&](const Listed& entry) { return entry.window == front; });
    }
    for (const auto& entry : listed) {
        if (!callback(entry.window, lparam)) {
            return FALSE;
        }
    }
    return TRUE;
}

HWND SetFocus(HWND window) {
    HWND previous = GetFocus();
    if (window && !ce::owned_by_this_thread(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (previous == window) {
        return previous;
    }
    ce::focus_window = window;
    if (previous) {
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    if (window) {
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() {
    if (ce::focus_window && !ce::WindowTable::get().route(ce::focus_window)) {
        ce::focus_window = nullptr;
    }
    return ce::focus_window;
}
