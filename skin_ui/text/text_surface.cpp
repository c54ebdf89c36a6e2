#include "skin_ui/text/text_surface.h"

#include "ce/display/dc_surface.h"
#include "ce/gdi/gdi_object.h"

#include <memory>

namespace {

class TextSurface {
public:
    TextSurface() {
        // The surface frees its device context and bitmap through the GDI table when the program
        // ends; making the table first makes it outlive this holder.
        ce::gdi_object_count();
    }

    ce::DcSurface* get(Point size) {
        if (!surface_ || surface_->width() < size.x || surface_->height() < size.y) {
            surface_.reset();
            surface_ = ce::create_dc_surface(size.x, size.y);
        }
        return surface_.get();
    }

private:
    std::unique_ptr<ce::DcSurface> surface_;
};

} // namespace

ce::DcSurface* text_surface(Point size) {
    static TextSurface shared;
    return shared.get(size);
}
