// The gesture tutorial: a popup with a title, a back button and three pages on the pen gestures
// the lock daemon understands. Its back button ends the whole shell, also when the tutorial was
// opened over a running home screen.
#pragma once

#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/skin/skin_observer.h"

#include <memory>

class ButtonNode;
class Properties;
class TextNode;
class VListNode;

class FormSplash : public Element,
                   public SkinObserver,
                   public virtual ButtonListener,
                   public ListProvider {
public:
    // Throws zendro::NodeNotFoundInSkin or zendro::NodeNotFound when the skin lacks the template
    // or one of its nodes.
    explicit FormSplash(Properties& store);

    void load(Properties& store);
    // True: the pages made anew and the form pushed as an animated popup; false: removed.
    void show(bool show);
    // Draws in the current screen orientation; run before show.
    virtual void on_show();

    bool on_click(Node& button, const ButtonClick& click) override;
    void on_item_click(VListNode& list, int index) override;
    // Pages 0 to 2; no row for any other index.
    std::unique_ptr<ListItem> create_item(VListNode& list, int index) override;

    bool shown() const { return shown_; }
    VListNode* list() const { return list_; }

private:
    void reload_skin(Properties& store) override { load(store); }

    ButtonNode* back_ = nullptr;
    VListNode* list_ = nullptr;
    TextNode* title_ = nullptr;
    bool shown_ = false;
};
