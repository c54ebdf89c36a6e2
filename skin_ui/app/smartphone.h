// Whether the device is a smartphone (no touch screen) rather than a touch phone.
#pragma once

// Asks the platform type every time.
bool static_capability_is_smartphone();
// Asks once per process and keeps the answer.
bool is_smartphone();
