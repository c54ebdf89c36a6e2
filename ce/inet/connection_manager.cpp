/*
 * Imitates a connection manager without opening any network connection: its answers come from the
 * CE_CONNECTION environment variable. Establishing stores the current tick count under a new
 * handle, a status call combines that time with the variable's present value, and releasing
 * removes the handle. The status of one handle can therefore change whenever the variable does.
 */
#include "ce/inet/connection_manager.h"

#include "ce/kernel/handle_table.h"
#include "ce/locale/time.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace ce {
namespace {

inline constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006);

struct Setting {
    enum class State { connected, connecting, disconnected, absent } state = State::connected;
    std::optional<DWORD> connecting_ms; // none: connecting for ever
};

// Text that matches none of the forms leaves the default, connected.
Setting read_setting() {
    const char* value = std::getenv("CE_CONNECTION");
    const std::string_view text = value ? value : "";
    Setting setting;
    if (text == "disconnected") {
        setting.state = Setting::State::disconnected;
    } else if (text == "absent") {
        setting.state = Setting::State::absent;
    } else if (text == "connecting") {
        setting.state = Setting::State::connecting;
    } else if (text.rfind("connecting:", 0) == 0) {
        setting.state = Setting::State::connecting;
        // Skips the 11 characters of the prefix: "connecting:1500" gives 1500. Without digits the
        // result is 0, and the connection is up at the first poll.
        setting.connecting_ms = static_cast<DWORD>(std::strtoul(value + 11, nullptr, 10));
    }
    return setting;
}

struct ManagedConnection {
    DWORD established_at = 0;
};

HandleTable<ManagedConnection, HANDLE>& connections() {
    static HandleTable<ManagedConnection, HANDLE> table{0x4A000000};
    return table;
}

} // namespace

bool connection_manager_present() {
    return read_setting().state != Setting::State::absent;
}

} // namespace ce

HRESULT ConnMgrEstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection) {
    // Beyond its size, nothing in info is looked at, so every destination is accepted.
    if (info == nullptr || connection == nullptr ||
        info->cbSize != sizeof(CONNMGR_CONNECTIONINFO)) {
        return E_INVALIDARG;
    }
    auto made = std::make_shared<ce::ManagedConnection>();
    made->established_at = GetTickCount();
    *connection = ce::connections().insert(std::move(made));
    return S_OK;
}

HRESULT ConnMgrConnectionStatus(HANDLE connection, DWORD* status) {
    const auto managed = ce::connections().lookup(connection);
    // A bad handle is reported before a null status pointer.
    if (!managed || status == nullptr) {
        return managed ? E_INVALIDARG : ce::E_HANDLE;
    }
    const ce::Setting setting = ce::read_setting();
    using State = ce::Setting::State;
    switch (setting.state) {
    case State::connected:
        *status = CONNMGR_STATUS_CONNECTED;
        break;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
    // 512 ms.
    case State::connecting:
        *status = setting.connecting_ms &&
                          GetTickCount() - managed->established_at >= *setting.connecting_ms
                      ? CONNMGR_STATUS_CONNECTED
                      : CONNMGR_STATUS_WAITINGCONNECTION;
        break;
    case State::disconnected:
    // Reached when the setting turns to "absent" while a program still holds a connection.
    case State::absent:
        *status = CONNMGR_STATUS_DISCONNECTED;
        break;
    }
    return S_OK;
}

HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG /*cache*/) {
    // Releasing the same handle twice gives E_HANDLE the second time.
    return ce::connections().remove(connection) ? S_OK : ce::E_HANDLE;
}
