/*
 * Walks the message stores the way a client does: initialise, log on, list the table, open each
 * store by its entry id and read its properties. CE_MESSAGE_STORES decides which stores exist;
 * stores_with sets it for one complete session and read_stores collects the rows. Logging on works
 * only between MAPIInitialize and MAPIUninitialize. Results are owned by the caller, who frees row
 * sets with FreeProws, property arrays with MAPIFreeBuffer and interfaces with Release.
 */
#include "ce/mapi/mapi.h"

#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct StoreRow {
    std::u16string name;
    LONG unread;
    bool operator==(const StoreRow&) const = default;
};

// Every row of the store table, each store opened by its entry id and its properties read back.
std::vector<StoreRow> read_stores(IMAPISession& session) {
    // The rows are fetched one at a time. An empty row set, not an error code, marks the end of
    // the table, and it has to be freed like the others.
    std::vector<StoreRow> result;
    IMAPITable* table = nullptr;
    EXPECT_EQ(session.GetMsgStoresTable(MAPI_UNICODE, &table), S_OK);
    for (;;) {
        LPSRowSet rows = nullptr;
        EXPECT_EQ(table->QueryRows(1, 0, &rows), S_OK);
        if (rows->cRows == 0) {
            FreeProws(rows);
            break;
        }
        const SRow& row = rows->aRow[0];
        EXPECT_EQ(row.cValues, 3u);
        EXPECT_EQ(row.lpProps[0].ulPropTag, PR_ENTRYID);
        EXPECT_EQ(row.lpProps[1].ulPropTag, PR_DISPLAY_NAME_W);
        IMsgStore* store = nullptr;
        // Only the size and the pointer are copied; the id's bytes still belong to the row set, so
        // that must not be freed before the store is opened.
        const SBinary entry = row.lpProps[0].Value.bin;
        EXPECT_EQ(session.OpenMsgStore(0, entry.cb, reinterpret_cast<LPENTRYID>(entry.lpb), nullptr,
                                       0, &store),
                  S_OK);
        SPropTagArray tags{1, {PR_DISPLAY_NAME_W}};
        ULONG count = 0;
        LPSPropValue name = nullptr;
        EXPECT_EQ(store->GetProps(&tags, MAPI_UNICODE, &count, &name), S_OK);
        // A null tag list asks for all properties. There are three, and the unread count is the
        // last, at index 2.
        LPSPropValue all = nullptr;
        EXPECT_EQ(store->GetProps(nullptr, MAPI_UNICODE, &count, &all), S_OK);
        EXPECT_EQ(count, 3u);
        EXPECT_EQ(std::u16string(row.lpProps[1].Value.lpszW), std::u16string(name->Value.lpszW));
        // The name is copied into a string here, before the buffer that holds it is freed.
        result.push_back({name->Value.lpszW, all[2].Value.l});
        MAPIFreeBuffer(name);
        MAPIFreeBuffer(all);
        store->Release();
        FreeProws(rows);
    }
    table->Release();
    return result;
}

// Without a setting the default stores are expected. An empty result means that MAPIInitialize
// failed, which differs from a list with no stores in it. The setting stays in force until the
// session has ended.
std::optional<std::vector<StoreRow>> stores_with(const std::optional<std::string>& setting) {
    test::ScopedEnv env("CE_MESSAGE_STORES", setting);
    if (FAILED(MAPIInitialize(nullptr))) {
        return std::nullopt;
    }
    IMAPISession* session = nullptr;
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), S_OK);
    auto stores = read_stores(*session);
    EXPECT_EQ(session->Logoff(0, 0, 0), S_OK);
    session->Release();
    MAPIUninitialize();
    return stores;
}

TEST(Mapi, TheStoreTableListsTheDevicesStoresWithTheirUnreadCounts) {
    using Stores = std::vector<StoreRow>;
    EXPECT_EQ(stores_with(std::nullopt), (Stores{{u"ActiveSync", 0}, {u"SMS", 0}}));
    // The escaped bytes are UTF-8, ten of them for five letters. An entry without "=" has an
    // unread count of 0.
    EXPECT_EQ(stores_with("Outlook=3,SMS=12,\xD0\x9F\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0"),
              (Stores{{u"Outlook", 3}, {u"SMS", 12}, {u"\u041F\u043E\u0447\u0442\u0430", 0}}));
    // With "none" the session still works and its table is empty, while "absent" below makes
    // initialisation itself fail.
    EXPECT_EQ(stores_with("none"), Stores{});
    // One bad entry discards the whole setting: "SMS,,x" gives the two default stores, not the
    // readable part.
    for (const char* malformed : {"", "SMS=", "SMS=x", "SMS,,x", "=2", "SMS=-1"}) {
        EXPECT_EQ(stores_with(malformed), (Stores{{u"ActiveSync", 0}, {u"SMS", 0}})) << malformed;
    }
    EXPECT_EQ(stores_with("absent"), std::nullopt);
}

TEST(Mapi, SessionsNeedInitialisationAndRefuseForeignEntryIds) {
    test::ScopedEnv env("CE_MESSAGE_STORES", std::nullopt);
    IMAPISession* session = nullptr;
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), MAPI_E_LOGON_FAILED);
    EXPECT_EQ(session, nullptr);

    ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
    ASSERT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), S_OK);
    IMsgStore* store = nullptr;
    // Byte 8 decides here: with the two default stores 2 is refused, and the same id with 1 opens
    // a store.
    BYTE foreign[12] = {0, 0, 0, 0, 'C', 'E', 'M', 'S', 2, 0, 0, 0};
    EXPECT_EQ(
        session->OpenMsgStore(0, 12, reinterpret_cast<LPENTRYID>(foreign), nullptr, 0, &store),
        MAPI_E_INVALID_ENTRYID);
    EXPECT_EQ(
        session->OpenMsgStore(0, 11, reinterpret_cast<LPENTRYID>(foreign), nullptr, 0, &store),
        MAPI_E_INVALID_ENTRYID);
    foreign[8] = 1;
    ASSERT_EQ(
        session->OpenMsgStore(0, 12, reinterpret_cast<LPENTRYID>(foreign), nullptr, 0, &store),
        S_OK);
    // A property the store lacks makes the call return a warning, not a failure. Its place in the
    // array keeps the id 0x1234 but gets the type PT_ERROR, with the reason as its value, and the
    // array must still be freed.
    SPropTagArray tags{1, {PROP_TAG(PT_LONG, 0x1234)}};
    ULONG count = 0;
    LPSPropValue values = nullptr;
    EXPECT_EQ(store->GetProps(&tags, MAPI_UNICODE, &count, &values), MAPI_W_ERRORS_RETURNED);
    EXPECT_EQ(values[0].ulPropTag, PROP_TAG(PT_ERROR, 0x1234));
    EXPECT_EQ(values[0].Value.err, MAPI_E_NOT_FOUND);
    MAPIFreeBuffer(values);
    store->Release();

    ASSERT_EQ(session->Logoff(0, 0, 0), S_OK);
    IMAPITable* table = nullptr;
    // After Logoff the session object lives on until Release but refuses to work.
    EXPECT_EQ(session->GetMsgStoresTable(MAPI_UNICODE, &table), MAPI_E_LOGON_FAILED);
    session->Release();
    MAPIUninitialize();
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), MAPI_E_LOGON_FAILED);
}

} // namespace
