// Making component objects by class id. The device's classes are built in: the XML document
// (CLSID_DOMDocument, xml/dom_document.h), the contacts application (CLSID_Application,
// contacts/pocket_outlook.h) and the imaging factory (CLSID_ImagingFactory, imaging/imaging.h).
#pragma once

#include "ce/com/unknown.h"

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_ALL =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);

// A new object of the class, asked for interface `id`. The calling thread must have joined the
// component runtime (CoInitializeEx); built-in classes run in process and cannot be aggregated.
HRESULT CoCreateInstance(REFCLSID class_id, IUnknown* outer, DWORD context, REFIID id,
                         LPVOID* object);
