/*
 * Keeps an initialisation count and a model per thread, so threads join and leave independently
 * and need no lock.
 */
#include "ce/com/com.h"

namespace {

// The calling thread's initialisations: how many are open and in which model.
struct ComThreadState {
    unsigned count = 0;
    bool apartment = false;
};

thread_local ComThreadState com_thread;

} // namespace

HRESULT CoInitializeEx(LPVOID reserved, DWORD coinit) {
    if (reserved != nullptr) {
        return E_INVALIDARG;
    }
    const bool apartment = (coinit & COINIT_APARTMENTTHREADED) != 0;
    // The stored model binds only while the count is above zero; after the last CoUninitialize the
    // thread may join again in the other model.
    if (com_thread.count == 0) {
        com_thread.apartment = apartment;
        com_thread.count = 1;
        return S_OK;
    }
    if (com_thread.apartment != apartment) {
        return RPC_E_CHANGED_MODE;
    }
    ++com_thread.count;
    return S_FALSE;
}

void CoUninitialize() {
    if (com_thread.count > 0) {
        --com_thread.count;
    }
}

bool ce::com_joined() {
    return com_thread.count > 0;
}
