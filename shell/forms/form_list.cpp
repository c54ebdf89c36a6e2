#include "shell/forms/form_list.h"

#include "model/model_bus.h"
#include "model/model_event.h"
#include "model/system_model.h"
#include "platform/log.h"
#include "platform/wide_text.h"
#include "shell/forms/applet_item.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/stopwatch.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/vlist_node.h"

#include <algorithm>
#include <set>

FormList::FormList(Properties& store)
    : SkinObserver(store) {
    Stopwatch watch;
    load(store);
    get_log() << u"load FormList " << watch.elapsed() << u"\n";
}

FormList::~FormList() = default;

void FormList::load(Properties& store) {
    require_template(*this, store, u"FormList");
    require_button(back_, *this, u"btnBack", this);
    require_button(confirm_, *this, u"btnConfirm", this);
    require_child(list_, *this, u"listApps");
    list_->set_provider(this);
}

void FormList::reload_skin(Properties& store) {
    load(store);
    if (shown_) {
        list_->refresh(static_cast<int>(entries_.size()));
    }
}

void FormList::show(const AppletMap& map, const std::u16string& kind) {
    shown_ = true;
    map_ = &map;
    kind_ = kind;
    ticks_.clear();
    rebuild_entries();
    list_->refresh(static_cast<int>(entries_.size()));
    if (Application* application = Application::instance()) {
        application->push_form(this, false, true);
    }
}

void FormList::rebuild_entries() {
    std::set<std::u16string> ticked;
    for (std::size_t i = 0; i < entries_.size() && i < ticks_.size(); ++i) {
        if (ticks_[i]) {
            ticked.insert(entries_[i].key);
        }
    }
    entries_.clear();
    for (const auto& [key, info] : *map_) {
        entries_.push_back({key, info.name});
    }
    // The map walks its keys in order, so a stable sort leaves equal names in key order.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return to_lower(a.name) < to_lower(b.name);
    });
    ticks_.assign(entries_.size(), false);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        ticks_[i] = ticked.count(entries_[i].key) != 0;
    }
}

void FormList::on_event(const ModelEvent& event) {
    if (event.has(ModelFlag::refresh_applets) && shown_) {
        // The map may have gained or lost items since the show: the rows follow it, and a tick
        // stays with its item rather than with its old place in the list.
        rebuild_entries();
        list_->refresh(static_cast<int>(entries_.size()));
    }
    if (event.has(ModelFlag::close_forms)) {
        close();
    }
}

void FormList::close() {
    if (Application* application = Application::instance()) {
        application->remove_form(this, true);
    }
    shown_ = false;
}

bool FormList::on_click(Node& button, const ButtonClick& /*click*/) {
    if (&button == back_) {
        close();
        return true;
    }
    if (&button == confirm_) {
        ModelEvent chosen{ModelFlag::applets_chosen};
        chosen.kind = kind_;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (ticks_[i]) {
                chosen.applet_keys.push_back(entries_[i].key);
            }
        }
        if (SystemModel* model = ModelBus::registered_model()) {
            model->notify(chosen);
        }
        close();
        return true;
    }
    return false;
}

void FormList::on_item_click(VListNode& list, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < ticks_.size()) {
        ticks_[index] = !ticks_[index];
        list.update_row(index);
    }
}

std::unique_ptr<ListItem> FormList::create_item(VListNode& /*list*/, int index) {
    if (map_ == nullptr || index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
        return nullptr;
    }
    const auto found = map_->find(entries_[index].key);
    if (found == map_->end()) {
        return nullptr;
    }
    return std::make_unique<AppletItem>(observed(), found->second, ticks_);
}
