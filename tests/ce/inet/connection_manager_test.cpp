#include "ce/inet/connection_manager.h"

#include "ce/kernel/builtin_library.h"
#include "ce/kernel/resource_module.h"
#include "ce/kernel/threads.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

namespace {

DWORD status_of(HANDLE connection) {
    DWORD status = 0xFFFF;
    EXPECT_EQ(ConnMgrConnectionStatus(connection, &status), S_OK);
    return status;
}

TEST(ConnectionManager, IsABuiltInLibraryUnlessTheDeviceSaysItIsAbsent) {
    {
        test::ScopedEnv present("CE_CONNECTION", std::nullopt);
        HMODULE library = LoadLibraryW(u"\\Windows\\CellCore.dll");
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(GetProcAddressW(library, u"ConnMgrEstablishConnection"),
                  reinterpret_cast<FARPROC>(&ConnMgrEstablishConnection));
        EXPECT_NE(GetProcAddressW(library, u"ConnMgrConnectionStatus"), nullptr);
        EXPECT_NE(GetProcAddressW(library, u"ConnMgrReleaseConnection"), nullptr);
        EXPECT_EQ(GetProcAddressW(library, u"ConnMgrMapURL"), nullptr);
        FreeLibrary(library);
    }
    test::ScopedEnv absent("CE_CONNECTION", "absent");
    EXPECT_EQ(LoadLibraryW(u"cellcore.dll"), nullptr);
}

TEST(ConnectionManager, ReportsTheStateTheDeviceSettingGives) {
    CONNMGR_CONNECTIONINFO info{};
    info.cbSize = sizeof info;
    info.guidDestNet = IID_DestNetInternet;
    HANDLE connection = nullptr;
    ASSERT_EQ(ConnMgrEstablishConnection(&info, &connection), S_OK);
    {
        test::ScopedEnv state("CE_CONNECTION", std::nullopt);
        EXPECT_EQ(status_of(connection), CONNMGR_STATUS_CONNECTED);
    }
    {
        test::ScopedEnv state("CE_CONNECTION", "disconnected");
        EXPECT_EQ(status_of(connection), CONNMGR_STATUS_DISCONNECTED);
    }
    {
        test::ScopedEnv state("CE_CONNECTION", "connecting");
        EXPECT_EQ(status_of(connection), CONNMGR_STATUS_WAITINGCONNECTION);
    }
    {
        test::ScopedEnv state("CE_CONNECTION", "connecting:150");
        HANDLE waiting = nullptr;
        ASSERT_EQ(ConnMgrEstablishConnection(&info, &waiting), S_OK);
        EXPECT_EQ(status_of(waiting), CONNMGR_STATUS_WAITINGCONNECTION);
        Sleep(200);
        EXPECT_EQ(status_of(waiting), CONNMGR_STATUS_CONNECTED);
        EXPECT_EQ(ConnMgrReleaseConnection(waiting, 0), S_OK);
    }
    EXPECT_EQ(ConnMgrReleaseConnection(connection, 10), S_OK);
    DWORD status = 0;
    EXPECT_LT(ConnMgrConnectionStatus(connection, &status), 0) << "released";
    EXPECT_LT(ConnMgrReleaseConnection(connection, 10), 0);
    info.cbSize = 12;
    EXPECT_LT(ConnMgrEstablishConnection(&info, &connection), 0);
}

} // namespace
