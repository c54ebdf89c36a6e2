// A listener of the model's bus that keeps everything the bus carried while it lived.
#pragma once

#include "model/model_event.h"
#include "model/model_listener.h"

#include <vector>

namespace test {

class EventRecorder : public ModelListener {
public:
    void on_event(const ModelEvent& event) override { events.push_back(event); }
    std::vector<ModelEvent> events;
};

} // namespace test
