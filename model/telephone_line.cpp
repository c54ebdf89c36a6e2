#include "model/telephone_line.h"

#include "model/line_buffer.h"
#include "model/line_manager.h"
#include "platform/log.h"

namespace {

constexpr DWORD lowest_version = 0x20000;
constexpr DWORD highest_version = 0x20002;

} // namespace

TelephoneLine::TelephoneLine(LineManager& manager, DWORD device_id)
    : manager_(manager) {
    get_log() << u"TelephoneLine: device id = " << static_cast<int>(device_id) << u"\n";

    DWORD version = 0;
    LINEEXTENSIONID extension{};
    const LONG negotiated = lineNegotiateAPIVersion(manager.line_app(), device_id, lowest_version,
                                                    highest_version, &version, &extension);
    get_log() << u"TelephoneLine: version = " << static_cast<int>(version) << u"\n";
    if (negotiated != 0) {
        return;
    }

    LineBuffer caps;
    const LONG result = caps.fill_while_too_small([&](void* record) {
        return lineGetDevCaps(manager.line_app(), device_id, version, 0,
                              static_cast<LINEDEVCAPS*>(record));
    });
    const DWORD media_modes = caps.record<LINEDEVCAPS>().dwMediaModes;
    get_log() << u"TelephoneLine: caps = " << static_cast<int>(media_modes) << u"\n";
    if (result == 0 && (media_modes & LINEMEDIAMODE_INTERACTIVEVOICE)) {
        const LONG opened = lineOpen(manager.line_app(), device_id, &line_, manager.api_version(),
                                     0, reinterpret_cast<DWORD_PTR>(this), LINECALLPRIVILEGE_OWNER,
                                     LINEMEDIAMODE_INTERACTIVEVOICE, nullptr);
        get_log() << u"TelephoneLine: line open = " << static_cast<int>(opened) << u"\n";
        if (opened != 0) {
            line_ = 0;
        }
    }
}
