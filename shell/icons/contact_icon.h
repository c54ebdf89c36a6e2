// One contact on an icon page: its name and its photo inside the skin's frame, fitted once at the
// first draw; a tap asks the home form for the contact card. The skin's "image" picture is both
// the frame and what a contact without a photo shows; the hidden "bad" node only carries the
// picture of a contact that cannot be shown.
#pragma once

#include "model/applet_info.h"
#include "shell/icons/applet_icon.h"
#include "skin_ui/picture/picture.h"

#include <string_view>

class ImageNode;

class ContactIcon final : public AppletIcon {
public:
    static constexpr std::u16string_view type_word = u"contact";

    // Throws the skin's errors when the template or one of its nodes is missing.
    ContactIcon(Properties& store, const AppletInfo& record, bool show_caption);

    // Page, "contact", the contact's id in decimal.
    bool save(OutputStream& output, std::int32_t page) override;
    void set_edit_mode(bool on) override;
    // Its button: show_contact with the tap point and the contact's id.
    bool on_click(Node& button, const ButtonClick& click) override;
    // Draws the children; the first time, then reads the contact and frames its photo.
    void draw(const SurfaceView& target, Point offset) override;

private:
    // The contact read and shown; runs once.
    void show_contact();
    // The photo stretched to the frame's size with the frame laid over it.
    Picture framed_photo(const Picture& photo) const;

    AppletInfo record_;
    ImageNode* image_ = nullptr;
    ImageNode* bad_ = nullptr;
    Picture frame_;
    Picture fallback_;
    int frame_width_ = 0;
    int frame_height_ = 0;
    // Set by the first draw: the contact is read and framed once, whatever the pictures hold.
    bool shown_ = false;
};
