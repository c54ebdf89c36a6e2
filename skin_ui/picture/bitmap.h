// The pixels behind pictures: a kit surface with a name (the file it came from; empty for a
// surface the program drew), shared by every picture that shows a part of it through a BitmapRef.
#pragma once

#include "platform/point.h"
#include "skin_ui/picture/shared_ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ce {
class Surface;
}

class RowOp;
class SurfaceView;

class Bitmap {
public:
    // Takes the surface over; a null surface makes a bitmap without pixels, which draws nothing.
    Bitmap(std::u16string name, std::unique_ptr<ce::Surface> surface);
    virtual ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // Width and height of the surface; (0, 0) without one.
    virtual Point size() const;

    // Draws the picture given by the four corners (scaled units, bitmap pixel = coordinate >>
    // shift) onto the rectangle at position with size, clipped by the view: head and tail at their
    // size, the stretch zone repeated between them (nine_patch.h). The corners are first cut to
    // the bitmap. The flag is carried for the row operation's callers and not read.
    virtual void draw(const SurfaceView& view, Point position, Point size, Point source_start,
                      Point stretch_start, Point stretch_end, Point source_end, std::uint8_t flag,
                      std::uint32_t shift, const RowOp& op) const;

    // Turns the pixels into a mask in place: every pixel other than the key colour 0xF81F keeps
    // its red bits and the drawn mark 0x20 only.
    virtual void make_mask();

    virtual const std::u16string& name() const;

    // The pixels; null for a bitmap without any.
    ce::Surface* surface() const { return surface_.get(); }

private:
    std::u16string name_;
    std::unique_ptr<ce::Surface> surface_;
};

using BitmapRef = SharedRef<Bitmap>;
