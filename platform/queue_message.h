// The lock queue between the shell and the daemon: its name and the one-byte codes that travel
// through it. The daemon holds the only read end; everybody else writes one code per opening.
#pragma once

inline constexpr const char16_t* lock_queue_name = u"TALO/Hearthpane";

enum QueueMessage : int {
    MESSAGE_EXIT = 13,        // a start with "kill": the daemon ends
    MESSAGE_RUN = 14,         // any other start of the daemon
    MESSAGE_RUNLOCK = 15,     // read from a broadcast of the unattended power state
    MESSAGE_RUNLOCKDONE = 16, // the shell's lock engaged
    MESSAGE_RUNLOCKEXIT = 17, // the shell's lock was released
    MESSAGE_RUNTOUCH = 18,    // the arc gesture
    MESSAGE_RUNLOCKUP = 19,   // read from a broadcast of the suspend power state
    MESSAGE_TOUCHCLOSE = 20,  // the close gesture
};
