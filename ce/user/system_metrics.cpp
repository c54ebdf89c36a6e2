#include "ce/user/system_metrics.h"

#include "ce/gdi/icon.h"

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return ce::system_icon_size();
    default:
        return 0;
    }
}
