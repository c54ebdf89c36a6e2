#include "ce/user/window_table.h"

#include "ce/device/window_directory.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/threads.h"
#include "ce/locale/case_mapping.h"
#include "ce/user/message_queue.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>

namespace ce {
namespace {

constexpr unsigned handle_counter_bits = 20;

DWORD forking_thread = 0;

} // namespace

WindowTable::WindowTable() {
    // Fork handlers registered later run first before a fork: the table's lock is taken before
    // the directory's, as when a window is published.
    prepare_presence();
    ::pthread_atfork(prepare_fork, after_fork_in_parent, after_fork_in_child);
}

WindowTable& WindowTable::get() {
    // Process-wide; serving threads use it to the end. Private constructor: no make_unique.
    static WindowTable* table = new WindowTable;
    return *table;
}

void WindowTable::prepare_fork() {
    get().mutex_.lock();
    forking_thread = GetCurrentThreadId();
}

void WindowTable::after_fork_in_parent() {
    get().mutex_.unlock();
}

// Only the forking thread goes on in the child, under a new id: its windows and queue follow it.
void WindowTable::after_fork_in_child() {
    auto& table = get();
    const DWORD now = GetCurrentThreadId();
    for (auto& [value, entry] : table.windows_) {
        if (entry.thread_id == forking_thread) {
            entry.thread_id = now;
        }
    }
    table.mutex_.unlock();
    MessageQueue::adopt_after_fork();
}

WindowEntry* WindowTable::find_locked(HWND window) {
    auto found = windows_.find(reinterpret_cast<std::uintptr_t>(window));
    return found == windows_.end() ? nullptr : &found->second;
}

HWND WindowTable::insert_locked(WindowEntry entry) {
    const std::uintptr_t process = static_cast<std::uint32_t>(::getpid());
    std::uintptr_t value = 0;
    do {
        next_counter_ = (next_counter_ + 1) & ((1u << handle_counter_bits) - 1);
        if (next_counter_ == 0) {
            continue;
        }
        value = (process << handle_counter_bits) | next_counter_;
    } while (value == 0 || windows_.count(value) != 0);
    entry.handle = reinterpret_cast<HWND>(value);
    windows_.emplace(value, std::move(entry));
    return reinterpret_cast<HWND>(value);
}

void WindowTable::erase_locked(HWND window) {
    windows_.erase(reinterpret_cast<std::uintptr_t>(window));
}

std::shared_ptr<const WindowClassEntry> WindowTable::find_class_locked(std::u16string_view name) {
    for (const auto& entry : classes_) {
        if (equal_ignoring_case(entry->name, name)) {
            return entry;
        }
    }
    return nullptr;
}

std::vector<HWND> WindowTable::top_level_locked() const {
    std::vector<const WindowEntry*> entries;
    for (const auto& [value, entry] : windows_) {
        if (entry.top_level() && !entry.destroying) {
            entries.push_back(&entry);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const WindowEntry* a, const WindowEntry* b) {
        return a->created != b->created ? a->created > b->created : a->handle > b->handle;
    });
    std::vector<HWND> handles;
    for (const auto* entry : entries) {
        handles.push_back(entry->handle);
    }
    return handles;
}

std::optional<WindowRoute> WindowTable::route(HWND window) {
    std::lock_guard lock(mutex_);
    WindowEntry* entry = find_locked(window);
    if (!entry) {
        return std::nullopt;
    }
    return WindowRoute{entry->proc, entry->queue.lock(), entry->thread_id};
}

bool WindowTable::matches_filter(HWND filter, HWND window) {
    if (!filter) {
        return true;
    }
    std::lock_guard lock(mutex_);
    for (HWND current = window; current;) {
        if (current == filter) {
            return true;
        }
        WindowEntry* entry = find_locked(current);
        if (!entry || !(entry->style & WS_CHILD)) {
            return false;
        }
        current = entry->parent;
    }
    return false;
}

HWND WindowTable::window_to_paint(DWORD thread_id, HWND filter) {
    std::vector<HWND> candidates;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [value, entry] : windows_) {
            if (entry.thread_id == thread_id && entry.update && !entry.destroying) {
                candidates.push_back(entry.handle);
            }
        }
    }
    std::sort(candidates.begin(), candidates.end());
    for (HWND candidate : candidates) {
        if (matches_filter(filter, candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

void WindowTable::republish_locked(const WindowEntry& entry) {
    if (!entry.published_in || !entry.top_level()) {
        return;
    }
    WindowRecord record;
    record.handle = reinterpret_cast<std::uintptr_t>(entry.handle);
    record.parent = reinterpret_cast<std::uintptr_t>(entry.parent);
    record.process_id = static_cast<std::uint32_t>(::getpid());
    record.thread_id = entry.thread_id;
    record.visible = entry.visible;
    record.created = entry.created;
    record.class_name = entry.window_class->name;
    record.title = entry.title;
    WindowDirectory(*entry.published_in).publish(record);
}

LockedWindow::LockedWindow(HWND window)
    : table_(WindowTable::get())
    , lock_(table_.mutex())
    , entry_(table_.find_locked(window)) {
    if (!entry_) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
}

bool is_local_window(HWND window) {
    if (!window) {
        return false;
    }
    auto& table = WindowTable::get();
    std::lock_guard lock(table.mutex());
    return table.find_locked(window) != nullptr;
}

DWORD current_thread_id() {
    return static_cast<DWORD>(::gettid());
}

} // namespace ce
