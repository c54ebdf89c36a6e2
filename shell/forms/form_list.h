// The multi-select picker of shortcuts or control-panel items for the icon pages: the items of
// one of the model's maps sorted by name, a tap toggling a row's tick, the confirm button sending
// the ticked keys over the model's bus ("applets_chosen") and the back button closing it.
#pragma once

#include "model/applet_info.h"
#include "model/model_listener.h"
#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/skin/skin_observer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ButtonNode;
class Properties;
class VListNode;

class FormList : public Element,
                 public SkinObserver,
                 public ModelListener,
                 public virtual ButtonListener,
                 public ListProvider {
public:
    using AppletMap = std::map<std::u16string, AppletInfo>;

    explicit FormList(Properties& store);
    ~FormList() override;

    // Binds "FormList" and its buttons and list; throws the skin tree's errors when one is missing.
    void load(Properties& store);
    // Lists the map's items with every tick cleared and pushes the picker. The map stays the
    // model's: it is read again at every refresh.
    void show(const AppletMap& map, const std::u16string& kind);

    void on_event(const ModelEvent& event) override;
    bool on_click(Node& button, const ButtonClick& click) override;
    void on_item_click(VListNode& list, int index) override;
    std::unique_ptr<ListItem> create_item(VListNode& list, int index) override;

    bool shown() const { return shown_; }
    const std::vector<bool>& ticks() const { return ticks_; }
    const std::u16string& kind() const { return kind_; }
    VListNode* list() const { return list_; }

private:
    struct Entry {
        std::u16string key;
        std::u16string name;
    };

    void reload_skin(Properties& store) override;
    // The entries of the map sorted by name; the ticks of keys still listed stay set.
    void rebuild_entries();
    void close();

    const AppletMap* map_ = nullptr;
    std::vector<bool> ticks_;
    std::vector<Entry> entries_;
    ButtonNode* back_ = nullptr;
    ButtonNode* confirm_ = nullptr;
    VListNode* list_ = nullptr;
    bool shown_ = false;
    std::u16string kind_;
};
