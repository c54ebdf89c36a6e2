#include "shell/icons/icon_factory.h"

#include "model/applet_info.h"
#include "shell/icons/plus_icon.h"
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
    icon_class<PlusIcon>(),
    icon_class<TaskIcon>(),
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
