#include "shell/icons/icon_factory.h"

#include "model/applet_info.h"
#include "shell/icons/active_sync_icon.h"
#include "shell/icons/battery_icon.h"
#include "shell/icons/calendar_icon.h"
#include "shell/icons/camera_icon.h"
#include "shell/icons/clock_icon.h"
#include "shell/icons/contact_icon.h"
#include "shell/icons/email_icon.h"
#include "shell/icons/ie_icon.h"
#include "shell/icons/link_icon.h"
#include "shell/icons/memory_icon.h"
#include "shell/icons/phone_icon.h"
#include "shell/icons/plus_icon.h"
#include "shell/icons/profile_icon.h"
#include "shell/icons/setting_icon.h"
#include "shell/icons/sms_icon.h"
#include "shell/icons/task_icon.h"

#include <string_view>

namespace {

using IconMaker = std::unique_ptr<AppletIcon> (*)(Properties&, const AppletInfo&, bool);

struct IconClass {
    std::u16string_view word;
    IconMaker make;
};

template <class Icon>
std::unique_ptr<AppletIcon> make_icon(Properties& store, const AppletInfo& record,
                                      bool show_caption) {
    return std::make_unique<Icon>(store, record, show_caption);
}

template <class Icon>
constexpr IconClass icon_class() {
    return {Icon::type_word, &make_icon<Icon>};
}

// One line per class.
constexpr IconClass icon_classes[] = {
    icon_class<PlusIcon>(),    icon_class<TaskIcon>(),     icon_class<BatteryIcon>(),
    icon_class<MemoryIcon>(),  icon_class<PhoneIcon>(),    icon_class<EmailIcon>(),
    icon_class<SmsIcon>(),     icon_class<CalendarIcon>(), icon_class<ActiveSyncIcon>(),
    icon_class<ProfileIcon>(), icon_class<ClockIcon>(),    icon_class<CameraIcon>(),
    icon_class<IEIcon>(),      icon_class<LinkIcon>(),     icon_class<SettingIcon>(),
    icon_class<ContactIcon>(),
};

} // namespace

std::unique_ptr<AppletIcon> create_icon(const std::u16string& word, Properties& store,
                                        const AppletInfo& record, bool show_caption) {
    for (const IconClass& icon : icon_classes) {
        if (icon.word == word) {
            return icon.make(store, record, show_caption);
        }
    }
    return nullptr;
}
