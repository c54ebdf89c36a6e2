#include "ce/phone/phone.h"

#include "ce/device/device_root.h"
#include "ce/locale/utf8.h"
#include "ce/tapi/line_event_broadcast.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool log_call(std::u16string_view number) {
    const std::string line = ce::to_utf8(number) + "\n";
    const auto file = ce::host_path(u"\\Temp\\phone_calls.txt");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return written;
}

} // namespace

LONG PhoneMakeCall(PHONEMAKECALLINFO* info) {
    if (info == nullptr || info->cbSize != sizeof(PHONEMAKECALLINFO) ||
        info->pszDestAddress == nullptr) {
        return E_INVALIDARG;
    }
    const std::u16string number(info->pszDestAddress);
    if (!ce::is_caller_number(number)) {
        return E_INVALIDARG;
    }
    if (!log_call(number)) {
        return E_FAIL;
    }
    ce::broadcast_line_event(ce::LineEvent{ce::LineEventKind::dial, number});
    return 0;
}

namespace ce {

bool phone_library_present() {
    const char* value = std::getenv("CE_PHONE");
    return value == nullptr || std::string_view(value) != "absent";
}

} // namespace ce
