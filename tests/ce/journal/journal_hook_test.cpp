#include "ce/journal/journal_hook.h"

#include "ce/kernel/builtin_library.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/resource_module.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "ce/user/window_geometry.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What the hook procedure was called with, gathered from the journal's thread.
struct Journal {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<EVENTMSG> records;
    std::vector<int> codes;

    // Waits until `count` records came.
    bool wait_for(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return records.size() >= count; });
    }
};

Journal journal;

LRESULT record_event(int code, WPARAM, LPARAM lparam) {
    std::lock_guard lock(journal.mutex);
    journal.codes.push_back(code);
    journal.records.push_back(*reinterpret_cast<const EVENTMSG*>(lparam));
    journal.changed.notify_all();
    return 0;
}

LRESULT plain_window(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(window, message, wparam, lparam);
}

TEST(BuiltinLibrary, TheCoreLibraryHandsOutTheJournalHookCalls) {
    HMODULE core = LoadLibraryW(u"coredll.dll");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(LoadLibraryW(u"\\Windows\\COREDLL.DLL"), core);
    EXPECT_EQ(GetProcAddressW(core, u"QASetWindowsJournalHook"),
              reinterpret_cast<FARPROC>(&QASetWindowsJournalHook));
    EXPECT_EQ(GetProcAddressW(core, u"QAUnhookWindowsJournalHook"),
              reinterpret_cast<FARPROC>(&QAUnhookWindowsJournalHook));
    EXPECT_EQ(GetProcAddressW(core, u"CallNextHookEx"), reinterpret_cast<FARPROC>(&CallNextHookEx));
    EXPECT_EQ(GetProcAddressW(core, u"NoSuchCall"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetProcAddressW(nullptr, u"CallNextHookEx"), nullptr);
    EXPECT_TRUE(FreeLibrary(core));
    EXPECT_EQ(LoadLibraryW(u"coredll.dll"), core);
}

TEST(JournalHook, SeesThePenMessagesOfAWindowInScreenCoordinatesWhileItIsSet) {
    test::ScratchDevice device;
    EVENTMSG given{};
    HHOOK hook = QASetWindowsJournalHook(WH_JOURNALRECORD, record_event, &given);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(QASetWindowsJournalHook(WH_JOURNALRECORD, record_event, &given), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = plain_window;
    window_class.lpszClassName = u"JournalTest";
    ASSERT_NE(RegisterClassW(&window_class), 0);
    HWND window = CreateWindowExW(0, u"JournalTest", u"", WS_VISIBLE, 10, 20, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    POINT screen{5, 6};
    ClientToScreen(window, &screen);
    PostMessageW(window, WM_KEYDOWN, 0x41, 0); // not pen input: not journaled
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(7, 6));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(7, 6));
    ASSERT_TRUE(journal.wait_for(3));
    {
        std::lock_guard lock(journal.mutex);
        ASSERT_EQ(journal.records.size(), 3u);
        const UINT messages[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(journal.codes[i], HC_ACTION);
            EXPECT_EQ(journal.records[i].message, messages[i]);
            EXPECT_EQ(journal.records[i].hwnd, window);
            EXPECT_EQ(static_cast<int>(LOWORD(journal.records[i].paramL)),
                      screen.x + (i == 0 ? 0 : 2));
            EXPECT_EQ(static_cast<int>(HIWORD(journal.records[i].paramL)), screen.y);
        }
        journal.records.clear();
        journal.codes.clear();
    }

    EXPECT_TRUE(QAUnhookWindowsJournalHook(WH_JOURNALRECORD));
    EXPECT_FALSE(QAUnhookWindowsJournalHook(WH_JOURNALRECORD));
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    // Set again, the hook sees what comes from now on, and only that.
    ASSERT_NE(QASetWindowsJournalHook(WH_JOURNALRECORD, record_event, &given), nullptr);
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(8, 9));
    ASSERT_TRUE(journal.wait_for(1));
    {
        std::lock_guard lock(journal.mutex);
        ASSERT_EQ(journal.records.size(), 1u);
        EXPECT_EQ(journal.records[0].message, WM_LBUTTONUP);
    }
    EXPECT_TRUE(QAUnhookWindowsJournalHook(WH_JOURNALRECORD));
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    DestroyWindow(window);
    UnregisterClassW(u"JournalTest", nullptr);
}

TEST(JournalHook, OnlyJournalRecordHooksWithAProcedureAreSet) {
    test::ScratchDevice device;
    EXPECT_EQ(QASetWindowsJournalHook(WH_JOURNALPLAYBACK, record_event, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(QASetWindowsJournalHook(WH_JOURNALRECORD, nullptr, nullptr), nullptr);
    EXPECT_EQ(CallNextHookEx(nullptr, HC_ACTION, 0, 0), 0);
}

} // namespace
