#include "model/model_event.h"

ModelEvent::ModelEvent(std::initializer_list<ModelFlag> set_flags) {
    for (ModelFlag flag : set_flags) {
        set(flag);
    }
}
