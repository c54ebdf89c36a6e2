#include "shell/forms/form_contacts_list.h"

#include "model/model_event.h"
#include "model/system_model.h"
#include "platform/log.h"
#include "platform/wide_text.h"
#include "shell/forms/contact_item.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/stopwatch.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/skin/properties.h"

#include <algorithm>

namespace {

std::u16string initial(const std::u16string& name) {
    return to_upper(std::u16string_view(name).substr(0, 1));
}

} // namespace

FormContactsList::FormContactsList(Properties& properties)
    : SkinObserver(properties)
    , ruler_(*this) {
    Stopwatch watch;
    bind(properties);
    get_log() << u"load FormContactsList " << watch.elapsed() << u"\n";
}

FormContactsList::~FormContactsList() {
    if (Application* application = Application::instance()) {
        application->remove_form(this, false);
    }
}

void FormContactsList::reload_skin(Properties& properties) {
    bind(properties);
}

void FormContactsList::bind(Properties& properties) {
    require_template(*this, properties, u"FormContactsList");
    require_child(list_, *this, u"list");
    list_->set_provider(this);
    require_button(confirm_, *this, u"btnConfirm", this);
    require_button(back_, *this, u"btnBack", this);
    require_child(hint_, *this, u"hint");
    ruler_.bind(*this, properties);
}

void FormContactsList::show() {
    shown_ = true;
    fill();
    if (Application* application = Application::instance()) {
        application->push_form(this, false, true);
    }
}

void FormContactsList::fill() {
    SystemModel* model = SystemModel::instance();
    entries_.clear();
    if (model != nullptr) {
        for (const auto& [id, record] : model->contacts()) {
            entries_.push_back({id, record.display_name});
        }
    }
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return to_lower(a.name) < to_lower(b.name);
    });
    // The rows are in place before the list asks for any of them.
    checked_.assign(entries_.size(), false);
    list_->refresh(static_cast<int>(entries_.size()));
    hint_->set_visible(false);

    std::vector<std::u16string> letters;
    for (const Entry& entry : entries_) {
        if (entry.name.empty()) {
            continue;
        }
        std::u16string letter = initial(entry.name);
        if (letters.empty() || letters.back() != letter) {
            letters.push_back(std::move(letter));
        }
    }
    ruler_.set_letters(std::move(letters));
}

void FormContactsList::on_event(const ModelEvent& event) {
    if (event.has(ModelFlag::contacts_changed) && shown_) {
        get_log() << u"update contacts\n";
        if (SystemModel* model = SystemModel::instance()) {
            model->load_contacts();
        }
        fill();
    }
    if (event.has(ModelFlag::close_forms)) {
        close();
    }
}

std::unique_ptr<ListItem> FormContactsList::create_item(VListNode& /*list*/, int index) {
    SystemModel* model = SystemModel::instance();
    if (index < 0 || index >= static_cast<int>(entries_.size()) || model == nullptr) {
        return nullptr;
    }
    const auto found = model->contacts().find(entries_[static_cast<std::size_t>(index)].contact_id);
    if (found == model->contacts().end()) {
        return nullptr;
    }
    return std::make_unique<ContactItem>(observed(), found->second, *this);
}

void FormContactsList::on_item_click(VListNode& list, int index) {
    if (index < 0 || index >= static_cast<int>(checked_.size())) {
        return;
    }
    checked_[static_cast<std::size_t>(index)] = !checked_[static_cast<std::size_t>(index)];
    list.update_row(index);
}

bool FormContactsList::on_click(Node& button, const ButtonClick& /*click*/) {
    if (&button != confirm_ && &button != back_) {
        return false;
    }
    if (&button == confirm_) {
        ModelEvent event{ModelFlag::contacts_chosen};
        event.kind = u"contact";
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (checked_[i]) {
                event.contact_ids.push_back(entries_[i].contact_id);
            }
        }
        if (SystemModel* model = SystemModel::instance()) {
            model->notify(event);
        }
    }
    close();
    return true;
}

void FormContactsList::close() {
    shown_ = false;
    if (Application* application = Application::instance()) {
        application->remove_form(this, true);
    }
}

void FormContactsList::invoke(void* sender, void* value) {
    if (sender != &ruler_ || value == nullptr) {
        return;
    }
    const auto& event = *static_cast<const RulerEvent*>(value);
    hint_->set_visible(event.shown);
    hint_->set_text(u"#text", event.letter);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].name.empty() && initial(entries_[i].name) == event.letter) {
            list_->scroll_to(static_cast<int>(i));
            return;
        }
    }
}

bool FormContactsList::is_checked(int index) const {
    return index >= 0 && index < static_cast<int>(checked_.size()) &&
           checked_[static_cast<std::size_t>(index)];
}
