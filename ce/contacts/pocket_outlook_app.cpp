/*
 * Implements the contacts object model over the records of read_contact_folder. A caller creates
 * the application, logs on, asks for the contacts folder, takes its item collection and reads
 * properties from the collection or from single items; both ways end in read_properties. Each
 * object owns copies of what it serves, so items outlive their collection and picture streams
 * outlive their item. Objects start with one reference, which passes to the caller that receives
 * them.
 */
#include "ce/com/com_object.h"
#include "ce/contacts/contact_folder.h"
#include "ce/contacts/pocket_outlook.h"
#include "ce/files/file_handle.h"
#include "ce/kernel/heap.h"
#include "ce/kernel/last_error.h"

#include <cstring>
#include <memory>
#include <new>

namespace ce {
namespace {

// The Win32 facility in the upper half and the error code in the low word: code 122 gives
// 0x8007007A.
constexpr HRESULT insufficient_buffer =
    static_cast<HRESULT>(0x80070000u | ERROR_INSUFFICIENT_BUFFER);

bool is_string_property(CEPROPID id) {
    return (id & 0xFFFF) == CEVT_LPWSTR;
}

// Works in two passes over `ids`: the first adds up the bytes needed, the second writes records
// and strings. Both must pick strings by the same condition, or the second would write past the
// buffer. An id asked for twice is counted and stored twice.
HRESULT read_properties(const ContactRecord& record, const CEPROPID* ids, ULONG flags, WORD count,
                        CEPROPVAL** values, ULONG* size, HANDLE heap) {
    if (ids == nullptr || values == nullptr || size == nullptr) {
        return E_INVALIDARG;
    }
    if (!record.readable) {
        return E_FAIL;
    }
    // Two ids of which one has the text "Ann" need 2 * sizeof(CEPROPVAL) plus 4 WCHARs, the
    // terminator included.
    std::size_t needed = std::size_t{count} * sizeof(CEPROPVAL);
    for (WORD i = 0; i < count; ++i) {
        if (const auto found = record.texts.find(ids[i]);
            is_string_property(ids[i]) && found != record.texts.end()) {
            needed += (found->second.size() + 1) * sizeof(WCHAR);
        }
    }
    // The size is reported through a ULONG, so a larger total would be cut off there.
    if (needed > 0xFFFFFFFFu) {
        return E_OUTOFMEMORY;
    }
    // A buffer that is large enough is used as it is, and *size keeps its capacity, not the bytes
    // filled.
    if (*values == nullptr || *size < needed) {
        if ((flags & CEDB_ALLOWREALLOC) == 0) {
            return insufficient_buffer;
        }
        // *values and *size change only after success, so on failure the caller still holds its
        // old pointer and size. Pointers into the old buffer must not be used after growth, as the
        // block may have moved.
        void* grown = HeapReAlloc(heap, 0, *values, needed);
        if (grown == nullptr) {
            return E_OUTOFMEMORY;
        }
        *values = static_cast<CEPROPVAL*>(grown);
        *size = static_cast<ULONG>(needed);
    }
    CEPROPVAL* out = *values;
    // The strings start right behind the last record and `text` moves along as they are written.
    // They share the records' allocation, so freeing that buffer ends the strings as well.
    auto* text = reinterpret_cast<WCHAR*>(out + count);
    for (WORD i = 0; i < count; ++i) {
        // The caller's buffer may hold old data. Clearing the record leaves wFlags 0 for a found
        // value and a null lpwstr for a missing string.
        std::memset(&out[i], 0, sizeof(CEPROPVAL));
        out[i].propid = ids[i];
        const auto found = record.texts.find(ids[i]);
        if (ids[i] == PIMPR_OID) {
            out[i].val.ulVal = record.id;
        } else if (is_string_property(ids[i]) && found != record.texts.end()) {
            const std::u16string& value = found->second;
            std::memcpy(text, value.c_str(), (value.size() + 1) * sizeof(WCHAR));
            out[i].val.lpwstr = text;
            // A length in bytes with the terminator: "Ann" gives 4 * sizeof(WCHAR). The field is a
            // WORD, so longer texts report 0xFFFF although the whole string is stored.
            out[i].wLenData = static_cast<WORD>(
                std::min<std::size_t>((value.size() + 1) * sizeof(WCHAR), 0xFFFF));
            text += value.size() + 1;
        } else {
            // Also reached by ids that are neither PIMPR_OID nor strings, PIMPR_PICTURE among
            // them; the picture comes only through OpenProperty.
            out[i].wFlags = CEDB_PROPNOTFOUND;
        }
    }
    return S_OK;
}

// One contact, detached from the collection it came from: later changes to the file do not show in
// it.
class ContactItem final : public ComObject<IItem> {
public:
    explicit ContactItem(ContactRecord record)
        : record_(std::move(record)) {}

    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IItem*>(this), id, out, {IID_IItem});
    }

    HRESULT GetProps(const CEPROPID* ids, ULONG flags, WORD count, CEPROPVAL** values, ULONG* size,
                     HANDLE heap) override {
        return read_properties(record_, ids, flags, count, values, size, heap);
    }

    HRESULT OpenProperty(CEPROPID id, DWORD access, IStream** stream) override {
        if (stream == nullptr) {
            return E_POINTER;
        }
        *stream = nullptr;
        if (id != PIMPR_PICTURE) {
            return E_INVALIDARG;
        }
        // Refuses any bit besides GENERIC_READ, so read and write together fail too, while an
        // access of 0 passes.
        if ((access & ~GENERIC_READ) != 0) {
            return STG_E_ACCESSDENIED;
        }
        if (record_.photo.empty()) {
            return E_FAIL;
        }
        *stream = create_memory_stream(record_.photo);
        return *stream != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    ContactRecord record_;
};

// A snapshot of the folder. Unreadable records stay in it: they are counted and Item hands them
// out, but their GetProps fails with E_FAIL.
class ItemCollection final : public ComObject<IPOlItems2> {
public:
    explicit ItemCollection(std::vector<ContactRecord> records)
        : records_(std::move(records)) {}

    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IPOlItems2*>(this), id, out,
                               {IID_IPOlItems2, IID_IPOutlookItemCollection});
    }

    HRESULT get_Count(int* count) override {
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = static_cast<int>(records_.size());
        return S_OK;
    }

    HRESULT Item(int index, IItem** item) override {
        if (item == nullptr) {
            return E_POINTER;
        }
        *item = nullptr;
        const ContactRecord* record = at(index);
        if (record == nullptr) {
            return E_INVALIDARG;
        }
        *item = new (std::nothrow) ContactItem(*record);
        return *item != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT GetProps(int index, const CEPROPID* ids, ULONG flags, WORD count, CEPROPVAL** values,
                     ULONG* size, HANDLE heap) override {
        const ContactRecord* record = at(index);
        if (record == nullptr) {
            return E_INVALIDARG;
        }
        return read_properties(*record, ids, flags, count, values, size, heap);
    }

private:
    const ContactRecord* at(int index) const {
        // The sign is tested before the cast, since a negative index would become a huge unsigned
        // one. With three records, 1 to 3 are valid and 3 maps to element 2.
        if (index < 1 || static_cast<std::size_t>(index) > records_.size()) {
            return nullptr;
        }
        return &records_[static_cast<std::size_t>(index) - 1];
    }

    std::vector<ContactRecord> records_;
};

// Holds no records itself, so two get_Items calls can return different collections if the files
// changed in between.
class ContactsFolder final : public ComObject<IFolder> {
public:
    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IFolder*>(this), id, out, {IID_IFolder});
    }

    HRESULT get_Items(IPOutlookItemCollection** items) override {
        if (items == nullptr) {
            return E_POINTER;
        }
        *items = new (std::nothrow) ItemCollection(read_contact_folder());
        return *items != nullptr ? S_OK : E_OUTOFMEMORY;
    }
};

class PocketOutlookApp final : public ComObject<IPOutlookApp2> {
public:
    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IPOutlookApp2*>(this), id, out,
                               {IID_IPOutlookApp, IID_IPOutlookApp2});
    }

    HRESULT Logon(LONG /*window*/) override {
        // A flag and not a count: one Logoff ends the session however often Logon was called.
        logged_on_ = true;
        return S_OK;
    }

    HRESULT Logoff() override {
        if (!logged_on_) {
            return E_FAIL;
        }
        logged_on_ = false;
        return S_OK;
    }

    HRESULT GetDefaultFolder(int folder, IFolder** result) override {
        if (result == nullptr) {
            return E_POINTER;
        }
        *result = nullptr;
        if (!logged_on_) {
            return E_FAIL;
        }
        if (folder != olFolderContacts) {
            return E_INVALIDARG;
        }
        *result = new (std::nothrow) ContactsFolder();
        return *result != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT GetItemFromOidEx(OID id, DWORD /*flags*/, IItem** item) override {
        if (item == nullptr) {
            return E_POINTER;
        }
        *item = nullptr;
        if (!logged_on_) {
            return E_FAIL;
        }
        // Reads the whole folder for each lookup. The range-for keeps the returned vector alive,
        // so the matching record can be moved into the item.
        for (ContactRecord& record : read_contact_folder()) {
            // Unreadable records all carry id 0; without the first test a request for id 0 would
            // return one of them.
            if (record.readable && record.id == id) {
                *item = new (std::nothrow) ContactItem(std::move(record));
                return *item != nullptr ? S_OK : E_OUTOFMEMORY;
            }
        }
        return E_FAIL;
    }

private:
    bool logged_on_ = false;
};

} // namespace

HRESULT create_pocket_outlook_app(REFIID id, void** object) {
    auto* app = new (std::nothrow) PocketOutlookApp();
    if (app == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The new object already has one reference. On success QueryInterface makes it two and Release
    // leaves the caller's one; on failure Release drops the only one and frees the object, so
    // neither path needs a delete.
    const HRESULT result = app->QueryInterface(id, object);
    app->Release();
    return result;
}

} // namespace ce
