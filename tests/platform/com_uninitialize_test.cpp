#include "platform/com_uninitialize.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ComUninitializeGuard, UndoesOnlyASucceededInitialisation) {
    std::thread([] {
        { com_uninitialize guard(CoInitializeEx(nullptr, COINIT_MULTITHREADED)); }
        // Back to no initialisation: the next one is the first again.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        {
            const HRESULT refused = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            ASSERT_EQ(refused, RPC_E_CHANGED_MODE);
            com_uninitialize guard(refused);
        }
        // The refused one must not have undone the first.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        CoUninitialize();
        CoUninitialize();
    }).join();
}

} // namespace
