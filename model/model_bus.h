// The model's event bus and its singleton slot: the one SystemModel of the process registers
// here, and its listeners, in the order they joined, hear every event it sends.
//
// A walk of notify goes from the first listener to the one that follows the current one at that
// moment: a listener that joins during the walk (an icon made by a handler) is reached by the
// same walk, one that leaves before its turn is not.
#pragma once

#include <cstddef>
#include <vector>

class ModelListener;
class SystemModel;
struct ModelEvent;

class ModelBus {
public:
    // Delivers the event to every listener, synchronously.
    void notify(const ModelEvent& event);

    // Not owned. Appended at the end of the list.
    void add_listener(ModelListener* listener);
    // Removes every occurrence of the listener.
    void remove_listener(ModelListener* listener);

    // The registered model, or null before its construction and after its destruction.
    static SystemModel* registered_model();

protected:
    // Registers the model; a second one while one is registered ends the process.
    explicit ModelBus(SystemModel* model);
    // The listeners are not touched; the slot is cleared.
    ~ModelBus();
    ModelBus(const ModelBus&) = delete;
    ModelBus& operator=(const ModelBus&) = delete;

private:
    std::vector<ModelListener*> listeners_;
    // The position of the listener being called, for every walk under way (a handler may send
    // an event of its own); removals before or at a position move it back by one, so that the
    // walk goes on with the listener that follows.
    std::vector<std::ptrdiff_t*> walks_;
};
