// Messaging: the device's message stores, reached through a logon session. The stores come from
// the device setting CE_MESSAGE_STORES (message_store_setting.h): by default "ActiveSync" and
// "SMS", with no unread messages. Only what reading the stores needs is offered: the store table
// (one row per store: its entry id, display name and unread count), opening a store by its entry
// id and reading those properties of it.
#pragma once

#include "ce/com/unknown.h"
#include "ce/kernel/win_types.h"

using SCODE = LONG;

inline constexpr ULONG MAPI_UNICODE = 0x80000000;

inline constexpr HRESULT MAPI_E_NOT_INITIALIZED = static_cast<HRESULT>(0x80040605);
inline constexpr HRESULT MAPI_E_NOT_FOUND = static_cast<HRESULT>(0x8004010F);
inline constexpr HRESULT MAPI_E_INVALID_ENTRYID = static_cast<HRESULT>(0x80040107);
inline constexpr HRESULT MAPI_E_LOGON_FAILED = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT MAPI_W_ERRORS_RETURNED = 0x00040380;

// A property tag is its id in the high word and its type in the low word.
inline constexpr ULONG PT_LONG = 0x0003;
inline constexpr ULONG PT_ERROR = 0x000A;
inline constexpr ULONG PT_UNICODE = 0x001F;
inline constexpr ULONG PT_BINARY = 0x0102;
inline constexpr ULONG PROP_TAG(ULONG type, ULONG id) {
    return (id << 16) | type;
}
inline constexpr ULONG PROP_ID(ULONG tag) {
    return tag >> 16;
}

inline constexpr ULONG PR_ENTRYID = PROP_TAG(PT_BINARY, 0x0FFF);
inline constexpr ULONG PR_DISPLAY_NAME_W = PROP_TAG(PT_UNICODE, 0x3001);
inline constexpr ULONG PR_CONTENT_UNREAD = PROP_TAG(PT_LONG, 0x3603);

struct SBinary {
    ULONG cb;
    LPBYTE lpb;
};

struct ENTRYID {
    BYTE abFlags[4];
    BYTE ab[1];
};
using LPENTRYID = ENTRYID*;

union PropValueData {
    LONG l;
    LPWSTR lpszW;
    SBinary bin;
    SCODE err;
};

struct SPropValue {
    ULONG ulPropTag;
    ULONG dwAlignPad;
    PropValueData Value;
};
using LPSPropValue = SPropValue*;

struct SRow {
    ULONG ulAdrEntryPad;
    ULONG cValues;
    LPSPropValue lpProps;
};

// cRows rows follow one another from aRow.
struct SRowSet {
    ULONG cRows;
    SRow aRow[1];
};
using LPSRowSet = SRowSet*;

// cValues tags follow one another from aulPropTag.
struct SPropTagArray {
    ULONG cValues;
    ULONG aulPropTag[1];
};
using LPSPropTagArray = SPropTagArray*;

class IMAPITable : public IUnknown {
public:
    // The next `row_count` rows (at most) from the table's position, which moves past them; none
    // (cRows 0) at the end. The rows are freed with FreeProws.
    virtual HRESULT QueryRows(LONG row_count, ULONG flags, LPSRowSet* rows) = 0;

protected:
    ~IMAPITable() = default;
};

class IMsgStore : public IUnknown {
public:
    // The properties named by `tags` (all three for a null list), in that order, in one buffer
    // freed with MAPIFreeBuffer. A property the store does not have comes as PT_ERROR with
    // MAPI_E_NOT_FOUND, and the result is then MAPI_W_ERRORS_RETURNED.
    virtual HRESULT GetProps(const SPropTagArray* tags, ULONG flags, ULONG* count,
                             LPSPropValue* values) = 0;

protected:
    ~IMsgStore() = default;
};

class IMAPISession : public IUnknown {
public:
    // The table of the message stores: one row each, PR_ENTRYID, PR_DISPLAY_NAME_W and
    // PR_CONTENT_UNREAD.
    virtual HRESULT GetMsgStoresTable(ULONG flags, IMAPITable** table) = 0;
    // The store of an entry id from the table; MAPI_E_INVALID_ENTRYID for any other.
    virtual HRESULT OpenMsgStore(ULONG_PTR ui_param, ULONG entry_id_size, LPENTRYID entry_id,
                                 const IID* interface_id, ULONG flags, IMsgStore** store) = 0;
    // Ends the session: later calls fail with MAPI_E_LOGON_FAILED.
    virtual HRESULT Logoff(ULONG_PTR ui_param, ULONG flags, ULONG reserved) = 0;

protected:
    ~IMAPISession() = default;
};

// Counted per process: each successful MAPIInitialize needs one MAPIUninitialize. Fails with
// MAPI_E_NOT_INITIALIZED while CE_MESSAGE_STORES is "absent" (no messaging on the device).
HRESULT MAPIInitialize(LPVOID init);
void MAPIUninitialize();

// A session on the device's stores; profile, password and flags are not used. MAPI_E_LOGON_FAILED
// before MAPIInitialize; E_INVALIDARG for a null out-pointer.
HRESULT MAPILogonEx(ULONG_PTR ui_param, LPWSTR profile, LPWSTR password, ULONG flags,
                    IMAPISession** session);

// Buffers handed out by the messaging calls.
HRESULT MAPIAllocateBuffer(ULONG size, LPVOID* buffer);
ULONG MAPIFreeBuffer(LPVOID buffer);
// Frees every row's properties and the row set; a null set is accepted.
void FreeProws(LPSRowSet rows);
