#include "ce/mapi/mapi.h"

#include <cstdlib>

HRESULT MAPIAllocateBuffer(ULONG size, LPVOID* buffer) {
    if (buffer == nullptr) {
        return E_INVALIDARG;
    }
    *buffer = std::calloc(1, size == 0 ? 1 : size);
    return *buffer != nullptr ? S_OK : E_OUTOFMEMORY;
}

ULONG MAPIFreeBuffer(LPVOID buffer) {
    std::free(buffer);
    return 0;
}

void FreeProws(LPSRowSet rows) {
    if (rows == nullptr) {
        return;
    }
    for (ULONG i = 0; i < rows->cRows; ++i) {
        MAPIFreeBuffer(rows->aRow[i].lpProps);
    }
    MAPIFreeBuffer(rows);
}
