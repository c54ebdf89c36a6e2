#include "ce/kernel/builtin_library.h"

#include "ce/inet/connection_manager.h"
#include "ce/journal/journal_hook.h"
#include "ce/kernel/applet_library.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/case_mapping.h"
#include "ce/phone/phone.h"
#include "ce/shell/sound.h"

#include <span>
#include <string>
#include <string_view>

namespace ce {
namespace {

// The address is given by a function, so that the tables below are constant data, complete
// before any static initialiser of a program asks for an export.
struct Export {
    std::u16string_view name;
    FARPROC (*address)();
};

struct BuiltinLibrary {
    std::u16string_view file_name;
    std::span<const Export> exports;
    // Null for a library the device always has; else whether the device has it at the moment.
    bool (*present)() = nullptr;
};

template <auto function>
FARPROC export_of() {
    return reinterpret_cast<FARPROC>(function);
}

constinit const Export coredll_exports[] = {
    {u"QASetWindowsJournalHook", &export_of<&QASetWindowsJournalHook>},
    {u"QAUnhookWindowsJournalHook", &export_of<&QAUnhookWindowsJournalHook>},
    {u"CallNextHookEx", &export_of<&CallNextHookEx>},
};

constinit const Export cellcore_exports[] = {
    {u"ConnMgrEstablishConnection", &export_of<&ConnMgrEstablishConnection>},
    {u"ConnMgrConnectionStatus", &export_of<&ConnMgrConnectionStatus>},
    {u"ConnMgrReleaseConnection", &export_of<&ConnMgrReleaseConnection>},
};

constinit const Export aygshell_exports[] = {
    {u"SndGetSound", &export_of<&SndGetSound>},
    {u"SndSetSound", &export_of<&SndSetSound>},
};

constinit const Export phone_exports[] = {
    {u"PhoneMakeCall", &export_of<&PhoneMakeCall>},
};

// The handle of a built-in library is the address of its entry here.
constinit const BuiltinLibrary libraries[] = {
    {u"coredll.dll", coredll_exports},
    {u"cellcore.dll", cellcore_exports, &connection_manager_present},
    {u"aygshell.dll", aygshell_exports, &sound_library_present},
    {u"phone.dll", phone_exports, &phone_library_present},
};

const BuiltinLibrary* library_of(HMODULE module) {
    for (const auto& library : libraries) {
        if (module == static_cast<HMODULE>(const_cast<BuiltinLibrary*>(&library))) {
            return &library;
        }
    }
    return nullptr;
}

} // namespace

HMODULE builtin_library(LPCWSTR file_name) {
    if (file_name == nullptr) {
        return nullptr;
    }
    std::u16string_view name(file_name);
    if (const auto separator = name.find_last_of(u"\\/"); separator != name.npos) {
        name.remove_prefix(separator + 1);
    }
    for (const auto& library : libraries) {
        std::u16string_view stem = library.file_name.substr(0, library.file_name.size() - 4);
        if ((equal_ignoring_case(name, library.file_name) || equal_ignoring_case(name, stem)) &&
            (library.present == nullptr || library.present())) {
            return static_cast<HMODULE>(const_cast<BuiltinLibrary*>(&library));
        }
    }
    return nullptr;
}

bool is_builtin_library(HMODULE module) {
    return library_of(module) != nullptr;
}

} // namespace ce

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
    if (ce::is_applet_library(module)) {
        if ((reinterpret_cast<ULONG_PTR>(name) >> 16) == 0) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        return ce::applet_library_export(module, name);
    }
    const auto* library = ce::library_of(module);
    if (library == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Exports are found by name only: a number in place of a name finds nothing.
    if ((reinterpret_cast<ULONG_PTR>(name) >> 16) != 0) {
        for (const auto& entry : library->exports) {
            if (entry.name == name) {
                return entry.address();
            }
        }
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}
