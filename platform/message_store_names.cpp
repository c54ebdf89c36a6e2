#include "platform/message_store_names.h"

#include "ce/mapi/mapi.h"
#include "platform/com_ptr.h"
#include "platform/log.h"

#include <algorithm>

namespace {

// Frees a row set when it goes.
struct RowsHolder {
    LPSRowSet rows = nullptr;
    ~RowsHolder() { FreeProws(rows); }
};

// Frees a property buffer when it goes.
struct BufferHolder {
    LPSPropValue values = nullptr;
    ~BufferHolder() { MAPIFreeBuffer(values); }
};

void read_names(IMAPISession& session, std::vector<std::u16string>& names) {
    IMAPITable* opened_table = nullptr;
    if (FAILED(session.GetMsgStoresTable(MAPI_UNICODE, &opened_table))) {
        return;
    }
    ComPtr<IMAPITable> table(opened_table);
    for (;;) {
        RowsHolder rows;
        if (FAILED(table->QueryRows(1, 0, &rows.rows)) || rows.rows == nullptr ||
            rows.rows->cRows == 0) {
            return;
        }
        const SRow& row = rows.rows->aRow[0];
        if (row.cValues == 0 || row.lpProps[0].ulPropTag != PR_ENTRYID) {
            return;
        }
        const SBinary& entry = row.lpProps[0].Value.bin;
        IMsgStore* opened_store = nullptr;
        if (FAILED(session.OpenMsgStore(0, entry.cb, reinterpret_cast<LPENTRYID>(entry.lpb),
                                        nullptr, 0, &opened_store))) {
            return;
        }
        ComPtr<IMsgStore> store(opened_store);
        SPropTagArray tags{1, {PR_DISPLAY_NAME_W}};
        ULONG count = 0;
        BufferHolder values;
        if (store->GetProps(&tags, MAPI_UNICODE, &count, &values.values) != S_OK || count != 1 ||
            values.values[0].ulPropTag != PR_DISPLAY_NAME_W) {
            return;
        }
        std::u16string name = values.values[0].Value.lpszW;
        get_log() << "Store name: " << name << "\n";
        names.push_back(std::move(name));
    }
}

} // namespace

std::vector<std::u16string> get_message_store_names() {
    std::vector<std::u16string> names;
    if (FAILED(MAPIInitialize(nullptr))) {
        return names;
    }
    IMAPISession* session = nullptr;
    if (SUCCEEDED(MAPILogonEx(0, nullptr, nullptr, 0, &session)) && session != nullptr) {
        read_names(*session, names);
        session->Logoff(0, 0, 0);
        session->Release();
    }
    MAPIUninitialize();
    return names;
}

bool has_sms_store() {
    const auto names = get_message_store_names();
    return std::any_of(names.begin(), names.end(),
                       [](const std::u16string& name) { return name.find(u"SMS") != name.npos; });
}
