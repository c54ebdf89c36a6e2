#include "ce/mapi/mapi.h"

#include "ce/com/com_object.h"
#include "ce/mapi/message_store_setting.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

// The entry id of a store: four zero flag bytes, this mark and the store's index.
constexpr BYTE entry_mark[4] = {'C', 'E', 'M', 'S'};
constexpr ULONG entry_id_size = 12;

constexpr ULONG all_tags[] = {PR_ENTRYID, PR_DISPLAY_NAME_W, PR_CONTENT_UNREAD};

struct Initialization {
    std::mutex mutex;
    int count = 0;
};

Initialization& initialization() {
    static Initialization value;
    return value;
}

bool initialized() {
    auto& state = initialization();
    std::lock_guard lock(state.mutex);
    return state.count > 0;
}

// The session's objects answer for IUnknown alone.
template <class Interface>
class RefCounted : public ce::ComObject<Interface> {
public:
    HRESULT QueryInterface(REFIID id, void** object) override {
        return ce::query_interface(this, id, object, {});
    }
};

std::size_t aligned(std::size_t offset, std::size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

// The properties named by `tags` of one store, in one buffer; `missing` tells whether a tag was
// not one of the store's.
HRESULT store_properties(const ce::MessageStore& store, ULONG index, const ULONG* tags, ULONG count,
                         LPSPropValue* values, bool& missing) {
    const std::size_t entry_offset = aligned(count * sizeof(SPropValue), 8);
    const std::size_t name_offset = aligned(entry_offset + entry_id_size, alignof(WCHAR));
    const std::size_t size = name_offset + (store.name.size() + 1) * sizeof(WCHAR);
    LPVOID buffer = nullptr;
    if (FAILED(MAPIAllocateBuffer(static_cast<ULONG>(size), &buffer))) {
        return E_OUTOFMEMORY;
    }
    auto* bytes = static_cast<BYTE*>(buffer);
    BYTE* entry = bytes + entry_offset;
    std::memcpy(entry + 4, entry_mark, 4);
    std::memcpy(entry + 8, &index, 4);
    auto* name = reinterpret_cast<WCHAR*>(bytes + name_offset);
    std::memcpy(name, store.name.data(), store.name.size() * sizeof(WCHAR));

    auto* props = static_cast<LPSPropValue>(buffer);
    missing = false;
    for (ULONG i = 0; i < count; ++i) {
        SPropValue& value = props[i];
        value.ulPropTag = tags[i];
        if (tags[i] == PR_ENTRYID) {
            value.Value.bin = SBinary{entry_id_size, entry};
        } else if (tags[i] == PR_DISPLAY_NAME_W) {
            value.Value.lpszW = name;
        } else if (tags[i] == PR_CONTENT_UNREAD) {
            value.Value.l = static_cast<LONG>(store.unread);
        } else {
            value.ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(tags[i]));
            value.Value.err = MAPI_E_NOT_FOUND;
            missing = true;
        }
    }
    *values = props;
    return S_OK;
}

class MsgStore final : public RefCounted<IMsgStore> {
public:
    MsgStore(ce::MessageStore store, ULONG index)
        : store_(std::move(store))
        , index_(index) {}

    HRESULT GetProps(const SPropTagArray* tags, ULONG, ULONG* count,
                     LPSPropValue* values) override {
        if (count == nullptr || values == nullptr) {
            return E_INVALIDARG;
        }
        const ULONG* list = tags != nullptr ? tags->aulPropTag : all_tags;
        const ULONG size = tags != nullptr ? tags->cValues : 3;
        bool missing = false;
        const HRESULT result = store_properties(store_, index_, list, size, values, missing);
        if (FAILED(result)) {
            return result;
        }
        *count = size;
        return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
    }

private:
    ce::MessageStore store_;
    ULONG index_;
};

class StoresTable final : public RefCounted<IMAPITable> {
public:
    explicit StoresTable(std::vector<ce::MessageStore> stores)
        : stores_(std::move(stores)) {}

    HRESULT QueryRows(LONG row_count, ULONG, LPSRowSet* rows) override {
        if (rows == nullptr || row_count < 0) {
            return E_INVALIDARG;
        }
        const std::size_t left = stores_.size() - position_;
        const std::size_t taken = std::min<std::size_t>(left, static_cast<std::size_t>(row_count));
        LPVOID buffer = nullptr;
        const std::size_t size = sizeof(SRowSet) + (taken > 0 ? taken - 1 : 0) * sizeof(SRow);
        if (FAILED(MAPIAllocateBuffer(static_cast<ULONG>(size), &buffer))) {
            return E_OUTOFMEMORY;
        }
        auto* set = static_cast<LPSRowSet>(buffer);
        for (std::size_t i = 0; i < taken; ++i) {
            const auto index = static_cast<ULONG>(position_ + i);
            bool missing = false;
            SRow& row = set->aRow[i];
            if (FAILED(
                    store_properties(stores_[index], index, all_tags, 3, &row.lpProps, missing))) {
                FreeProws(set);
                return E_OUTOFMEMORY;
            }
            row.cValues = 3;
            set->cRows = static_cast<ULONG>(i + 1);
        }
        position_ += taken;
        *rows = set;
        return S_OK;
    }

private:
    std::vector<ce::MessageStore> stores_;
    std::size_t position_ = 0;
};

class Session final : public RefCounted<IMAPISession> {
public:
    explicit Session(std::vector<ce::MessageStore> stores)
        : stores_(std::move(stores)) {}

    HRESULT GetMsgStoresTable(ULONG, IMAPITable** table) override {
        if (table == nullptr) {
            return E_INVALIDARG;
        }
        if (logged_off_) {
            return MAPI_E_LOGON_FAILED;
        }
        *table = new (std::nothrow) StoresTable(stores_);
        return *table != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT OpenMsgStore(ULONG_PTR, ULONG size, LPENTRYID entry_id, const IID*, ULONG,
                         IMsgStore** store) override {
        if (store == nullptr) {
            return E_INVALIDARG;
        }
        if (logged_off_) {
            return MAPI_E_LOGON_FAILED;
        }
        if (entry_id == nullptr || size != entry_id_size) {
            return MAPI_E_INVALID_ENTRYID;
        }
        const auto* bytes = reinterpret_cast<const BYTE*>(entry_id);
        ULONG index = 0;
        std::memcpy(&index, bytes + 8, 4);
        if (std::memcmp(bytes + 4, entry_mark, 4) != 0 || index >= stores_.size()) {
            return MAPI_E_INVALID_ENTRYID;
        }
        *store = new (std::nothrow) MsgStore(stores_[index], index);
        return *store != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT Logoff(ULONG_PTR, ULONG, ULONG) override {
        logged_off_ = true;
        return S_OK;
    }

private:
    std::vector<ce::MessageStore> stores_;
    bool logged_off_ = false;
};

} // namespace

HRESULT MAPIInitialize(LPVOID) {
    if (!ce::message_stores()) {
        return MAPI_E_NOT_INITIALIZED;
    }
    auto& state = initialization();
    std::lock_guard lock(state.mutex);
    ++state.count;
    return S_OK;
}

void MAPIUninitialize() {
    auto& state = initialization();
    std::lock_guard lock(state.mutex);
    if (state.count > 0) {
        --state.count;
    }
}

HRESULT MAPILogonEx(ULONG_PTR, LPWSTR, LPWSTR, ULONG, IMAPISession** session) {
    if (session == nullptr) {
        return E_INVALIDARG;
    }
    *session = nullptr;
    auto stores = ce::message_stores();
    if (!initialized() || !stores) {
        return MAPI_E_LOGON_FAILED;
    }
    *session = new (std::nothrow) Session(std::move(*stores));
    return *session != nullptr ? S_OK : E_OUTOFMEMORY;
}
