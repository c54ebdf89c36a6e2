// ce-device power: announces a power state as the device's power manager does, to every queue
// registered for power notifications.
#include "command.h"

#include "ce/kernel/power.h"

#include <cstdio>
#include <cstring>

namespace ce_device {
namespace {

// The narrow word is matched against the command line and printed; the UTF-16 name and the flags
// go into the broadcast. Keeping them in one row means a new state needs just one table entry.
struct PowerState {
    const char* word;
    const char16_t* name;
    DWORD flags;
};

constexpr PowerState states[] = {
    {"on", u"on", POWER_STATE_ON},
    {"unattended", u"unattended", POWER_STATE_UNATTENDED},
    {"suspend", u"suspend", POWER_STATE_SUSPEND},
};

int run(std::span<char*> args);

} // namespace

extern const Command power_command;
const Command power_command{
    "power", "announce a power state to the queues registered for power notifications",
    "power on|unattended|suspend\n\n"
    "Writes a power transition record (flags 0x00010000, 0x00400000 or 0x00200000) into every\n"
    "queue registered for power notifications that has a reader, and prints how many received it.",
    run};

namespace {

int run(std::span<char*> args) {
    if (args.size() != 1) {
        return usage_error(power_command);
    }
    for (const auto& state : states) {
        // The match is exact, including case: "on" is accepted and "On" ends in the usage error
        // after the loop.
        if (std::strcmp(args[0], state.word) != 0) {
            continue;
        }
        const auto result = ce::broadcast_power_transition(state.flags, state.name);
        // The delivered count is printed before failures are examined, so a partly failed
        // broadcast still shows what got through. With 2 delivered and 1 failed, both numbers
        // appear and the exit code is 1. Zero queues without a failure exits with 0.
        std::printf("power %s: %d queue(s)\n", state.word, result.delivered);
        if (result.failed > 0) {
            std::fprintf(stderr, "ce-device power: %d queue(s) did not take it\n", result.failed);
            return 1;
        }
        return 0;
    }
    return usage_error(power_command);
}

} // namespace
} // namespace ce_device
