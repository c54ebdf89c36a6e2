// The contacts object model of the device's personal information manager, in process: the
// application object (logon, logoff, the default folders, items by object id), the contacts
// folder and its item collection, and items whose properties are read by id in one call and whose
// picture is opened as a stream. The store behind it is the folder of vCard files
// "\My Documents\Contacts" (contact_folder.h).
#pragma once

#include "ce/com/stream.h"
#include "ce/com/unknown.h"

using CEPROPID = DWORD;
using OID = DWORD;

struct CEBLOB {
    DWORD dwCount;
    LPBYTE lpb;
};

union CEVALUNION {
    short iVal;
    WORD uiVal;
    LONG lVal;
    ULONG ulVal;
    LPWSTR lpwstr;
    BOOL boolVal;
    double dblVal;
    CEBLOB blob;
};

struct CEPROPVAL {
    CEPROPID propid;
    WORD wLenData;
    WORD wFlags;
    CEVALUNION val;
};

// A property type is the low word of its id.
inline constexpr WORD CEVT_I4 = 3;
inline constexpr WORD CEVT_UI4 = 19;
inline constexpr WORD CEVT_LPWSTR = 31;
inline constexpr WORD CEVT_BLOB = 65;
inline constexpr CEPROPID PIMPR_OID = 0x10000066;     // the object id (CEVT_I4 kind)
inline constexpr CEPROPID PIMPR_PICTURE = 0x00FF0064; // the picture, opened as a stream

// GetProps flag: the property buffer may be allocated or grown on the given heap.
inline constexpr ULONG CEDB_ALLOWREALLOC = 0x1;
// wFlags of a value the item does not have.
inline constexpr WORD CEDB_PROPNOTFOUND = 0x100;

inline constexpr int olFolderContacts = 10;

inline constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005);

// {05058F23-20BE-11D2-8F18-0000F87A4335}
inline constexpr CLSID CLSID_Application = {
    0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
// {05058F22-20BE-11D2-8F18-0000F87A4335}
inline constexpr IID IID_IPOutlookApp = {
    0x05058F22, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
// {AF7D0DC7-3D35-424B-AA60-27A38B8B629E}
inline constexpr IID IID_IPOutlookApp2 = {
    0xAF7D0DC7, 0x3D35, 0x424B, {0xAA, 0x60, 0x27, 0xA3, 0x8B, 0x8B, 0x62, 0x9E}};
// {6E3DBE90-5411-11D3-8F39-0000F87A4335}
inline constexpr IID IID_IPOlItems2 = {
    0x6E3DBE90, 0x5411, 0x11D3, {0x8F, 0x39, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
// The interfaces below are handed out directly and asked for by these ids only within the store.
// {4E0C1A52-9D43-4C5B-9E0A-6B1F3C2D7A11}
inline constexpr IID IID_IFolder = {
    0x4E0C1A52, 0x9D43, 0x4C5B, {0x9E, 0x0A, 0x6B, 0x1F, 0x3C, 0x2D, 0x7A, 0x11}};
// {4E0C1A53-9D43-4C5B-9E0A-6B1F3C2D7A11}
inline constexpr IID IID_IPOutlookItemCollection = {
    0x4E0C1A53, 0x9D43, 0x4C5B, {0x9E, 0x0A, 0x6B, 0x1F, 0x3C, 0x2D, 0x7A, 0x11}};
// {4E0C1A54-9D43-4C5B-9E0A-6B1F3C2D7A11}
inline constexpr IID IID_IItem = {
    0x4E0C1A54, 0x9D43, 0x4C5B, {0x9E, 0x0A, 0x6B, 0x1F, 0x3C, 0x2D, 0x7A, 0x11}};

// Property reads: `ids` are the `count` properties asked for; the values come back in that order
// in one buffer (*values, *size bytes) that holds the CEPROPVAL records followed by their strings.
// When the buffer is null or too small it is allocated or grown on `heap` with CEDB_ALLOWREALLOC
// (HRESULT of ERROR_INSUFFICIENT_BUFFER without); the caller frees it with HeapFree. A property
// the item does not have comes back with CEDB_PROPNOTFOUND in wFlags. An item whose file could
// not be read fails with E_FAIL and leaves the buffer as it was.
class IItem : public IUnknown {
public:
    virtual HRESULT GetProps(const CEPROPID* ids, ULONG flags, WORD count, CEPROPVAL** values,
                             ULONG* size, HANDLE heap) = 0;
    // PIMPR_PICTURE with GENERIC_READ: the picture's bytes. E_FAIL for an item without a picture
    // (an empty one included), E_INVALIDARG for another property, STG_E_ACCESSDENIED for writing.
    virtual HRESULT OpenProperty(CEPROPID id, DWORD access, IStream** stream) = 0;

protected:
    ~IItem() = default;
};

// The items of a folder as they were when the folder's Items were asked for, counted from 1.
class IPOutlookItemCollection : public IUnknown {
public:
    virtual HRESULT get_Count(int* count) = 0;
    virtual HRESULT Item(int index, IItem** item) = 0;

protected:
    ~IPOutlookItemCollection() = default;
};

class IPOlItems2 : public IPOutlookItemCollection {
public:
    // GetProps of item `index` (from 1), as IItem::GetProps.
    virtual HRESULT GetProps(int index, const CEPROPID* ids, ULONG flags, WORD count,
                             CEPROPVAL** values, ULONG* size, HANDLE heap) = 0;

protected:
    ~IPOlItems2() = default;
};

class IFolder : public IUnknown {
public:
    // A fresh reading of the folder's files.
    virtual HRESULT get_Items(IPOutlookItemCollection** items) = 0;

protected:
    ~IFolder() = default;
};

// Every call but Logon fails with E_FAIL until the application is logged on.
class IPOutlookApp : public IUnknown {
public:
    virtual HRESULT Logon(LONG window) = 0;
    virtual HRESULT Logoff() = 0;
    // olFolderContacts only (E_INVALIDARG for other folders).
    virtual HRESULT GetDefaultFolder(int folder, IFolder** result) = 0;

protected:
    ~IPOutlookApp() = default;
};

class IPOutlookApp2 : public IPOutlookApp {
public:
    // The item of that object id as the folder holds it now; E_FAIL when there is none.
    virtual HRESULT GetItemFromOidEx(OID id, DWORD flags, IItem** item) = 0;

protected:
    ~IPOutlookApp2() = default;
};

namespace ce {

// A new application object asked for interface `id` (CoCreateInstance of CLSID_Application).
HRESULT create_pocket_outlook_app(REFIID id, void** object);

} // namespace ce
