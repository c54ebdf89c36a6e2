// Game input: a program that opens it takes the device's hardware keys for itself (the soft keys,
// the call keys and the volume keys reach its window instead of the phone shell) until it closes
// it again. The grab belongs to the process.
#pragma once

// 1 on success, also when the keys are held already.
int GXOpenInput();
// 1 when the keys were held, 0 otherwise.
int GXCloseInput();

namespace ce {

// Whether this process holds the hardware keys.
bool game_input_open();

} // namespace ce
