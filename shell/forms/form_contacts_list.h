// The multi-select contact picker: every contact of the model's map sorted by name, a tick per
// row, and an alphabet ruler beside the list that scrolls to the first contact of the letter
// under the pen. "btnConfirm" sends the ticked contacts over the model's bus (contacts_chosen);
// it and "btnBack" close the picker.
#pragma once

#include "model/model_listener.h"
#include "platform/callback.h"
#include "shell/forms/alphabet_ruler.h"
#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/skin/skin_observer.h"

#include <cstdint>
#include <string>
#include <vector>

class ButtonNode;
class VListNode;

class FormContactsList : public Element,
                         public SkinObserver,
                         public ModelListener,
                         public ListProvider,
                         public virtual ButtonListener,
                         public Callback {
public:
    struct Entry {
        std::int32_t contact_id = 0;
        std::u16string name;
    };

    // Throws zendro::NodeNotFoundInSkin or zendro::NodeNotFound when the skin lacks the template
    // or one of its named nodes.
    explicit FormContactsList(Properties& properties);
    ~FormContactsList() override;

    void reload_skin(Properties& properties) override;
    // Lists the model's contacts as they are now and pushes the picker onto the form stack.
    void show();
    // Rows, ticks (all cleared) and the ruler's letters from the model's contacts map.
    void fill();

    void on_event(const ModelEvent& event) override;
    std::unique_ptr<ListItem> create_item(VListNode& list, int index) override;
    void on_item_click(VListNode& list, int index) override;
    bool on_click(Node& button, const ButtonClick& click) override;
    // The ruler's events: the hint shows the letter and the list scrolls to its first contact.
    void invoke(void* sender, void* value) override;

    bool is_checked(int index) const;
    bool shown() const { return shown_; }
    const std::vector<Entry>& entries() const { return entries_; }
    const AlphabetRuler& ruler() const { return ruler_; }
    VListNode& list() const { return *list_; }

private:
    void bind(Properties& properties);
    void close();

    VListNode* list_ = nullptr;
    ButtonNode* confirm_ = nullptr;
    ButtonNode* back_ = nullptr;
    Node* hint_ = nullptr;
    AlphabetRuler ruler_;
    std::vector<Entry> entries_;
    std::vector<bool> checked_;
    bool shown_ = false;
};
