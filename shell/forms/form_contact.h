// The contact card: a popup that zooms out of the tapped contact icon and lists the contact's
// name, company and photo in a head row, then one row per phone number, e-mail address and web
// page, each with its action (call, SMS, e-mail, browser). Starting an action closes the card.
// The home form keeps one card and shows every contact in it.
#pragma once

#include "model/contact.h"
#include "model/model_listener.h"
#include "platform/point.h"
#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/picture/picture.h"
#include "skin_ui/skin/skin_observer.h"

#include <cstdint>
#include <vector>

class ButtonNode;
class ImageNode;
class VListNode;

class FormContact : public Element,
                    public ModelListener,
                    public SkinObserver,
                    public ListProvider,
                    public virtual ButtonListener {
public:
    // What a row of the list shows: the head row, or an index into the contact's entries.
    static constexpr std::int32_t head_row = -3;
    // The actions of an entry row's two buttons.
    enum class Action { sms, main };

    // Throws zendro::NodeNotFoundInSkin or zendro::NodeNotFound when the skin lacks the template
    // or one of its named nodes.
    explicit FormContact(Properties& properties);
    ~FormContact() override;

    // Fills the card with a copy of the contact and pushes it as a popup, zooming from the point.
    void show(const Contact& contact, Point from);
    void on_event(const ModelEvent& event) override;
    void reload_skin(Properties& properties) override;

    std::unique_ptr<ListItem> create_item(VListNode& list, int index) override;
    void on_item_click(VListNode& list, int index) override;
    bool on_click(Node& button, const ButtonClick& click) override;

    // Starts the action of the entry the row shows and, when something was started, closes the
    // card. The caller's row may be gone afterwards.
    void run_action(int row, Action action);

    const Contact& contact() const { return contact_; }
    const std::vector<std::int32_t>& rows() const { return rows_; }
    const Picture& default_photo() const { return default_photo_; }
    VListNode& list() const { return *list_; }

private:
    void bind(Properties& properties);
    void close();

    VListNode* list_ = nullptr;
    ImageNode* photo_ = nullptr;
    ButtonNode* back_ = nullptr;
    std::vector<std::int32_t> rows_;
    Contact contact_;
    Picture default_photo_;
};
