#include "skin_ui/text/text_surface.h"

#include "ce/display/dc_surface.h"
#include "ce/gdi/gdi_object.h"

#include <algorithm>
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
            // Grown on each axis to the larger of the old and the new size, so that boxes of
            // different shapes taking turns do not make it anew on every draw.
            const int width = std::max(size.x, surface_ ? surface_->width() : 0);
            const int height = std::max(size.y, surface_ ? surface_->height() : 0);
            surface_.reset();
            surface_ = ce::create_dc_surface(width, height);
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
