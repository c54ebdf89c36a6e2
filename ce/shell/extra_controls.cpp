#include "ce/shell/extra_controls.h"

BOOL SHInitExtraControls() {
    return TRUE;
}
