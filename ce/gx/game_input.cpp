/*
 * Keeps the key grab as one atomic flag, not a count: one close undoes several opens.
 */
#include "ce/gx/game_input.h"

#include <atomic>

namespace {

std::atomic<bool> keys_held{false};

} // namespace

int GXOpenInput() {
    keys_held = true;
    return 1;
}

int GXCloseInput() {
    return keys_held.exchange(false) ? 1 : 0;
}

namespace ce {

bool game_input_open() {
    return keys_held;
}

} // namespace ce
