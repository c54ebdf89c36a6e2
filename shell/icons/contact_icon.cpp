#include "shell/icons/contact_icon.h"

#include "ce/display/surface.h"
#include "model/model_event.h"
#include "model/system_model.h"
#include "platform/number_text.h"
#include "platform/wide_text.h"
#include "shell/icons/photo_frame_row_op.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/raster/render_surface.h"

ContactIcon::ContactIcon(Properties& store, const AppletInfo& record, bool show_caption)
    : record_(record) {
    build(store, {u"ContactIcon", u"btnContact"}, show_caption);
    require_child(image_, button(), u"image");
    require_child(bad_, button(), u"bad");
    frame_ = image_->picture();
    frame_width_ = frame_.source_end.x - frame_.source_start.x;
    frame_height_ = frame_.source_end.y - frame_.source_start.y;
}

bool ContactIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, widened(format_int(record_.contact.id)));
}

void ContactIcon::set_edit_mode(bool on) {
    badge()->set_visible(on);
}

bool ContactIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    SystemModel* model = SystemModel::instance();
    if (&clicked != &button() || model == nullptr) {
        return true;
    }
    ModelEvent event{ModelFlag::show_contact};
    event.point = tap_point();
    event.contact_id = record_.contact.id;
    model->notify(event);
    return true;
}

void ContactIcon::draw(const SurfaceView& target, Point offset) {
    Node::draw(target, offset);
    if (!shown_) {
        shown_ = true;
        show_contact();
    }
}

void ContactIcon::show_contact() {
    fallback_ = bad_->picture();
    bad_->set_visible(false);
    record_.type = u"contact";
    SystemModel* model = SystemModel::instance();
    if (model == nullptr || !model->contacts_source().read_contact(record_.contact)) {
        image_->set_picture(fallback_);
        return;
    }
    SystemModel::display_name(record_.display_name, record_.contact);
    caption().set_text(record_.display_name);
    model->contacts_source().load_photo(record_.contact, frame_width_, frame_height_);
    if (!record_.contact.photo.is_default()) {
        image_->set_picture(framed_photo(record_.contact.photo));
        return;
    }
    const bool nameable = record_.contact.id != 0 && !record_.display_name.empty();
    image_->set_picture(nameable ? frame_ : fallback_);
}

Picture ContactIcon::framed_photo(const Picture& photo) const {
    RenderSurface composed({frame_width_, frame_height_});
    const ce::Surface* source = photo.bitmap->surface();
    if (source == nullptr || composed.surface() == nullptr) {
        return frame_; // no memory for the composition: the placeholder
    }
    stretch_blit(composed.surface(), 0, 0, frame_width_, frame_height_, source, 0, 0,
                 source->width(), source->height(), composed.clip(), CopyRowOp());
    frame_.draw(composed, {0, 0}, {frame_width_, frame_height_}, PhotoFrameRowOp());
    return Picture::from_surface(composed.release());
}
