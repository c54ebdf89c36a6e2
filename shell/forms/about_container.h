// The About form: the product's name, its version line and the link buttons of the maker, the
// portal and the partner, shown as the one row of a virtual list. It is built once and pushed when
// the user asks for it; its "back" button takes it off the stack again.
#pragma once

#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/skin/skin_observer.h"

#include <memory>
#include <string>

class ButtonNode;
class Properties;
class VListNode;

class AboutContainer : public Element,
                       public SkinObserver,
                       public virtual ButtonListener,
                       public ListProvider {
public:
    // Binds the skin at once; throws the skin tree's errors when a node is missing.
    AboutContainer(Properties& store, const std::u16string& version);

    void reload_skin(Properties& store) override;
    std::unique_ptr<ListItem> create_item(VListNode& list, int index) override;
    void on_item_click(VListNode& list, int index) override;
    bool on_click(Node& button, const ButtonClick& click) override;

    Properties& store() const { return observed(); }
    const std::u16string& version() const { return version_; }
    const std::u16string& product_name() const { return product_name_; }
    VListNode& list() const { return *list_; }

private:
    std::u16string version_;
    std::u16string product_name_;
    Node* about_panel_ = nullptr;
    VListNode* list_ = nullptr;
    ButtonNode* back_ = nullptr;
};
