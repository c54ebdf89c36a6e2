// A row of the applet picker: the item's icon (a shortcut's or control-panel item's own icon, or
// for a built-in applet one of the row's pictures "image0".."image8"), its name, and the "checked"
// node shown while the row is ticked.
#pragma once

#include "ce/user/window.h"
#include "model/applet_info.h"
#include "skin_ui/node/list_item.h"

#include <string>
#include <vector>

class IconNode;
class ImageNode;
class Properties;
class TextNode;

// The picture index of a built-in applet's type: "phone" 0, "email" 1, "sms" 2, "camera" 3,
// "ie" 4, "clock" 5, "profile" 6 (the first of its three sound modes); -1 for any other type.
int applet_image_index(const std::u16string& type);

class AppletItem : public ListItem {
public:
    // Throws the skin tree's errors when "AppletItem" or one of its children is missing.
    AppletItem(Properties& store, const AppletInfo& item, const std::vector<bool>& ticks);

    void fill(VListNode& list, bool first_time) override;

    IconNode& icon_node() const { return *icon_node_; }
    TextNode& name() const { return *name_; }
    Node& checked() const { return *checked_; }
    ImageNode& image() const { return *image_; }
    // The picture child the row shows in "image", or null.
    ImageNode* chosen_picture() const { return chosen_; }

private:
    IconNode* icon_node_ = nullptr;
    TextNode* name_ = nullptr;
    Node* checked_ = nullptr;
    ImageNode* image_ = nullptr;
    ImageNode* chosen_ = nullptr;
    HICON icon_ = nullptr;
    const std::vector<bool>& ticks_;
};
