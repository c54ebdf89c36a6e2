#include "model/task_list.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/module.h"
#include "ce/kernel/process.h"
#include "ce/kernel/process_handle.h"
#include "ce/kernel/resource_module.h"
#include "ce/shell/file_info.h"
#include "ce/user/messages.h"
#include "platform/log.h"
#include "platform/wide_text.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace {

// Windows that are never listed. The shell's own main window has the class "TessaroClass_" +
// "Hearthpane", not "Hearthpane": it is named too, so that neither the task switcher nor the
// daemon's close gesture can close the shell.
const std::vector<std::u16string>& excluded_classes() {
    static const std::vector<std::u16string> classes = {
        u"Hearthpane", u"Explore", u"MS_SIPBUTTON",           u"Dialog",
        u"MSClog",     u"BOOKWIN", u"TessaroClass_Hearthpane"};
    return classes;
}

// Windows that are listed but may not be closed or ended.
const std::vector<std::u16string>& non_closable_classes() {
    static const std::vector<std::u16string> classes = {u"DesktopExplorerWindow"};
    return classes;
}

bool contains(const std::vector<std::u16string>& list, const std::u16string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The library of the stock class icons. Each list loads it, and none frees it: it stays for the
// life of the process.
HMODULE stock_icon_library() {
    return LoadLibraryW(u"\\windows\\outres.dll");
}

HICON load_stock_icon(HMODULE library, WORD id) {
    if (library == nullptr) {
        return nullptr;
    }
    return static_cast<HICON>(LoadImageW(library, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0,
                                         LR_DEFAULTSIZE | LR_DEFAULTCOLOR));
}

std::u16string decimal(std::uintptr_t value) {
    return widened(std::to_string(value));
}

// Whether the process behind the handle still runs.
bool running(const TaskInfo& task) {
    return task.process && task.process->valid() &&
           WaitForSingleObject(task.process->get(), 0) == WAIT_TIMEOUT;
}

} // namespace

TaskList::TaskList() {
    HMODULE library = stock_icon_library();
    class_icons_[u"Calendar"] = load_stock_icon(library, 0x2712);
    class_icons_[u"Tasks Application"] = load_stock_icon(library, 0x2711);
    class_icons_[u"MSContactsUI"] = load_stock_icon(library, 0x2710);
}

TaskList::~TaskList() {
    // Two classes may hold one handle: each is destroyed once.
    std::set<HICON> destroyed;
    for (const auto& [name, icon] : class_icons_) {
        if (icon != nullptr && destroyed.insert(icon).second) {
            DestroyIcon(icon);
        }
    }
}

BOOL TaskList::enum_window(HWND window, LPARAM list) {
    reinterpret_cast<TaskList*>(list)->add_window(window);
    return TRUE;
}

void TaskList::add_window(HWND window) {
    DWORD process_id = 0;
    if (GetWindowThreadProcessId(window, &process_id) == 0 || !IsWindowVisible(window)) {
        return;
    }
    std::array<char16_t, 256> title{};
    if (GetWindowTextW(window, title.data(), static_cast<int>(title.size())) <= 0 ||
        title[0] == 0) {
        return;
    }
    std::array<char16_t, 256> window_class{};
    GetClassNameW(window, window_class.data(), 255);
    TaskInfo task;
    task.window = window;
    task.process_id = process_id;
    task.title = title.data();
    task.window_class = window_class.data();
    if (contains(excluded_classes(), task.window_class)) {
        return;
    }
    task.closable = !contains(non_closable_classes(), task.window_class);
    // The process is opened now and kept. The window still being that process's after the
    // opening shows that the handle reached the window's own process.
    HandleHolder process(OpenProcess(PROCESS_ALL_ACCESS, FALSE, process_id));
    DWORD owner = 0;
    if (process.valid() && GetWindowThreadProcessId(window, &owner) != 0 && owner == process_id) {
        task.process = std::make_shared<const HandleHolder>(std::move(process));
    }
    tasks_.push_back(std::move(task));
}

void TaskList::load() {
    tasks_.clear();
    EnumWindows(enum_window, reinterpret_cast<LPARAM>(this));
    auto desktop = std::find_if(tasks_.begin(), tasks_.end(), [](const TaskInfo& task) {
        return task.window_class == u"DesktopExplorerWindow";
    });
    if (desktop != tasks_.end()) {
        tasks_.erase(desktop);
    }
    load_icons();
}

void TaskList::load_icons() {
    get_log() << u"load_icons\n";
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        auto& task = tasks_[i];
        get_log() << u"icon = " << static_cast<int>(i) << u"\n";
        if (task.process && task.process->valid()) {
            std::array<char16_t, MAX_PATH> path{};
            const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(task.process->get()),
                                                    path.data(), MAX_PATH);
            if (length > 0 && length < MAX_PATH) {
                task.module_path.assign(path.data(), length);
            }
        }
        SHFILEINFO info{};
        SHGetFileInfo(task.module_path.c_str(), 0, &info, sizeof info,
                      SHGFI_ICON | SHGFI_SYSICONINDEX);
        get_log() << u"path=" << task.module_path << u" " << task.window_class << u" " << task.title
                  << u"   icon = '" << decimal(reinterpret_cast<std::uintptr_t>(info.hIcon))
                  << u"'  icon_index='" << info.iIcon << u"\n";
        // A class shows the first icon it was given; another copy is not kept. The handle kept
        // already is never destroyed here, even when it comes back.
        const HICON kept = class_icon(task.window_class, info.hIcon);
        if (info.hIcon != nullptr && info.hIcon != kept) {
            DestroyIcon(info.hIcon);
        }
        task.icon = kept;
    }
    get_log() << u"end\n";
}

void TaskList::sort_by_title() {
    std::stable_sort(tasks_.begin(), tasks_.end(), [](const TaskInfo& a, const TaskInfo& b) {
        return to_lower(a.title) < to_lower(b.title);
    });
}

bool TaskList::activate_task(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tasks_.size()) {
        return false;
    }
    // Bringing a window to the front also makes it the active window of its program (it receives
    // WM_ACTIVATE), which is all that activating it asks for here.
    SetForegroundWindow(tasks_[static_cast<std::size_t>(index)].window);
    return true;
}

const TaskInfo* TaskList::closable_task(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= tasks_.size()) {
        return nullptr;
    }
    const auto& task = tasks_[static_cast<std::size_t>(index)];
    return task.closable ? &task : nullptr;
}

bool TaskList::close_task(int index) {
    const TaskInfo* task = closable_task(index);
    if (task == nullptr || !running(*task)) {
        return false;
    }
    DWORD owner = 0;
    if (GetWindowThreadProcessId(task->window, &owner) == 0 || owner != task->process_id) {
        return false;
    }
    // Posted is done: whether and when the program closes is its own affair.
    PostMessageW(task->window, WM_CLOSE, 0, 0);
    return true;
}

bool TaskList::kill_task(int index) {
    const TaskInfo* task = closable_task(index);
    if (task == nullptr || !running(*task)) {
        return false;
    }
    return TerminateProcess(task->process->get(), 0) != FALSE;
}

HICON TaskList::class_icon(const std::u16string& window_class, HICON icon) {
    return class_icons_.emplace(window_class, icon).first->second;
}
