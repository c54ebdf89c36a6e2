// The one-operation listener of timers, the alphabet ruler and the HTTP client's time-out.
#pragma once

class Callback {
public:
    // A timer passes itself as the sender and no value; listeners that own several timers tell
    // them apart by the sender.
    virtual void invoke(void* sender, void* value) = 0;
    virtual ~Callback() = default;
};
