#include "model/model_bus.h"

#include "model/model_listener.h"
#include "platform/fatal_error.h"

#include <algorithm>

namespace {

SystemModel* the_model = nullptr;

} // namespace

ModelBus::ModelBus(SystemModel* model) {
    if (the_model) {
        fatal_error(u"Singleton::Singleton()", u"Singleton is already instantiated");
    }
    the_model = model;
}

ModelBus::~ModelBus() {
    the_model = nullptr;
}

SystemModel* ModelBus::registered_model() {
    return the_model;
}

void ModelBus::notify(const ModelEvent& event) {
    std::ptrdiff_t at = 0;
    walks_.push_back(&at);
    for (; at < static_cast<std::ptrdiff_t>(listeners_.size()); ++at) {
        listeners_[static_cast<std::size_t>(at)]->on_event(event);
    }
    walks_.pop_back();
}

void ModelBus::add_listener(ModelListener* listener) {
    listeners_.push_back(listener);
}

void ModelBus::remove_listener(ModelListener* listener) {
    for (std::size_t i = listeners_.size(); i > 0; --i) {
        const std::size_t index = i - 1;
        if (listeners_[index] != listener) {
            continue;
        }
        listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(index));
        for (std::ptrdiff_t* walk : walks_) {
            if (static_cast<std::ptrdiff_t>(index) <= *walk) {
                --*walk;
            }
        }
    }
}
