#include "ce/com/com.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Each case runs on a thread of its own, which starts uninitialised.
template <class Body>
void on_new_thread(Body body) {
    std::thread(body).join();
}

TEST(ComInit, CountsPerThreadAndKeepsTheFirstModel) {
    on_new_thread([] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
        // Another thread is not initialised by this one.
        on_new_thread([] {
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
            CoUninitialize();
        });
        CoUninitialize();
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE); // one still open
        CoUninitialize();
        CoUninitialize(); // the failed one was not counted: this closes the first
        CoUninitialize(); // none left: ignored
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_OK);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
        CoUninitialize();
    });
}

TEST(ComInit, RefusesAReservedPointer) {
    on_new_thread([] {
        int reserved = 0;
        EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); // nothing was counted
        CoUninitialize();
    });
}

} // namespace
