/*
 * Shows a list of commands and replaces it in place as the user drills down. A click on a row
 * leads to open(), which asks the listener for the next entries and then refills, rebuilds or
 * closes the menu. Rows read entries() by index, so the new entries are stored before the list is
 * touched.
 */
#include "shell/forms/menu.h"

#include "shell/forms/menu_element.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/skin/properties.h"

#include <utility>

Menu::Menu(Properties& store, MenuListener* listener, std::u16string template_name,
           std::u16string row_style)
    : SkinObserver(store)
    , template_name_(std::move(template_name))
    , row_style_(std::move(row_style))
    , listener_(listener) {
    load(store);
}

void Menu::load(Properties& store) {
    load_named(store, template_name_);
    require_child(panel_, *this, u"panel");
    // The caption is optional, unlike the panel and the list, so open() tests it for null.
    caption_ = find_child_as<TextNode>(*this, u"caption");
    if (caption_ != nullptr) {
        caption_->set_geometry_listener(nullptr);
    }
    require_child(list_, *this, u"vlist");
    list_->set_provider(this);
}

void Menu::open(std::u16string command, std::u16string caption, bool top_level) {
    if (caption.empty()) {
        caption = store().translate(command);
    }
    std::vector<MenuEntry> entries;
    if (listener_ != nullptr) {
        listener_->on_menu(*this, command, caption, entries);
    }
    // The old entries stay alive to the end: rows still being filled may read them.
    std::vector<MenuEntry> old = std::exchange(entries_, std::move(entries));

    // A top-level open never counts as the same, because it must push the form, nor does an empty
    // list, because it must close it. Only commands are compared: a changed check mark or text
    // reaches the existing rows through update_rows().
    bool same = !top_level && !entries_.empty() && entries_.size() == old.size();
    for (std::size_t i = 0; same && i < entries_.size(); ++i) {
        same = entries_[i].command == old[i].command;
    }
    if (caption_ != nullptr) {
        caption_->set_text(caption);
    }
    if (same) {
        list_->update_rows();
        return;
    }
    // Hidden while the rows are rebuilt, so the animated show at the end starts from a hidden
    // panel.
    panel_->set_visible(false);
    list_->refresh(static_cast<int>(entries_.size()));
    Application* application = Application::instance();
    if (entries_.empty()) {
        if (application != nullptr) {
            application->remove_form(this, true);
        }
        return;
    }
    if (application != nullptr) {
        if (top_level) {
            application->push_form(this, true, true);
        } else {
            application->fit_to_client(*this);
        }
    }
    panel_->set_visible_animated(true);
}

void Menu::on_item_click(VListNode& /*list*/, int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        return;
    }
    // A copy, since open() replaces entries_.
    const MenuEntry entry = entries_[static_cast<std::size_t>(index)];
    if (entry.enabled) {
        open(entry.command, entry.text, false);
    }
}

std::unique_ptr<ListItem> Menu::create_item(VListNode& /*list*/, int /*index*/) {
    return std::make_unique<MenuElement>(*this);
}

bool Menu::on_key(const KeyEvent& event) {
    // Only the press closes the menu; the release goes on to Element::key().
    if (event.code == KeyCode::Backspace && event.down) {
        if (Application* application = Application::instance()) {
            application->remove_form(this, true);
        }
        return true;
    }
    return Element::key(event);
}
