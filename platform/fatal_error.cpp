#include "platform/fatal_error.h"

#include "ce/kernel/process.h"
#include "platform/log.h"

#include <cstdlib>

void fatal_error(const std::u16string& where, const std::u16string& message) {
    get_log() << u"Gluck: " << message << u" @ " << where << u"\n";
    get_log().flush();
    TerminateProcess(GetCurrentProcess(), 0);
    std::_Exit(0); // not reached: ending the calling process does not return
}
