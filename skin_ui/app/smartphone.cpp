#include "skin_ui/app/smartphone.h"

#include "ce/user/system_parameters.h"
#include "platform/log.h"
#include "platform/wide_text.h"

#include <string>

namespace {

constexpr UINT platform_type_units = 200;

bool smartphone_asked = false;
bool smartphone_answer = false;

} // namespace

bool static_capability_is_smartphone() {
    char16_t buffer[platform_type_units] = {};
    SystemParametersInfoW(SPI_GETPLATFORMTYPE, platform_type_units, buffer, 0);
    buffer[platform_type_units - 1] = 0;
    std::u16string type(buffer);
    get_log() << u"static_capability_is_smartphone=" << type << u"\n";
    return to_lower(type) == u"smartphone";
}

bool is_smartphone() {
    if (!smartphone_asked) {
        smartphone_answer = static_capability_is_smartphone();
        smartphone_asked = true;
    }
    return smartphone_answer;
}
