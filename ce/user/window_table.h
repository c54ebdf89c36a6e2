// The windows and window classes of this process. Every field of an entry is read and written
// under the table's lock; window procedures are never called with it held.
#pragma once

#include "ce/user/messages.h"
#include "ce/user/window.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ce {

class MessageQueue;

struct WindowClassEntry {
    std::u16string name;
    WNDCLASSW info{};
    ATOM atom = 0;
};

struct WindowEntry {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClassEntry> window_class;
    WNDPROC proc = nullptr;
    std::u16string title;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = nullptr;
    std::vector<HWND> children;
    DWORD thread_id = 0;
    std::weak_ptr<MessageQueue> queue;
    RECT rect{}; // top-level: screen coordinates; child: the parent's client coordinates
    bool visible = false;
    std::optional<RECT> update;
    std::uint64_t created = 0;
    std::optional<std::filesystem::path> published_in; // the window directory, for top-level ones
    bool destroying = false;

    bool top_level() const { return (style & WS_CHILD) == 0; }
};

// Where a message for a window goes.
struct WindowRoute {
    WNDPROC proc = nullptr;
    std::shared_ptr<MessageQueue> queue;
    DWORD thread_id = 0;
};

class WindowTable {
public:
    static WindowTable& get();

    std::mutex& mutex() { return mutex_; }
    // Under the lock.
    WindowEntry* find_locked(HWND window);
    // Gives the entry its handle: the process id above a per-process counter, so that handles are
    // unique across the device's programs.
    HWND insert_locked(WindowEntry entry);
    void erase_locked(HWND window);
    std::shared_ptr<const WindowClassEntry> find_class_locked(std::u16string_view name);
    std::vector<std::shared_ptr<WindowClassEntry>>& classes_locked() { return classes_; }
    std::vector<HWND> top_level_locked() const;

    std::optional<WindowRoute> route(HWND window);
    // Whether `window` is `filter` or one of its descendants.
    bool matches_filter(HWND filter, HWND window);
    // A window of the thread with an update region that the filter accepts.
    HWND window_to_paint(DWORD thread_id, HWND filter);
    // Rewrites the window's record in the window directory (top-level windows only).
    void republish_locked(const WindowEntry& entry);

private:
    WindowTable();
    static void prepare_fork();
    static void after_fork_in_parent();
    static void after_fork_in_child();

    std::mutex mutex_;
    std::unordered_map<std::uintptr_t, WindowEntry> windows_;
    std::vector<std::shared_ptr<WindowClassEntry>> classes_;
    std::uint32_t next_counter_ = 0;
    ATOM next_atom_ = 0xC000;
};

// The table's lock, held for one window of this process while the object lives. When the window
// is not in the table, the object is false and the last error is ERROR_INVALID_WINDOW_HANDLE.
class LockedWindow {
public:
    explicit LockedWindow(HWND window);

    explicit operator bool() const { return entry_ != nullptr; }
    WindowEntry* operator->() const { return entry_; }
    WindowEntry& operator*() const { return *entry_; }
    WindowTable& table() const { return table_; }

private:
    WindowTable& table_;
    std::lock_guard<std::mutex> lock_;
    WindowEntry* entry_;
};

// A window of this process: one in the table (a child made by fork has its parent's windows).
bool is_local_window(HWND window);
DWORD current_thread_id();

} // namespace ce
