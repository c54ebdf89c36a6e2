// An animated change between two pictures: the "from" picture (what was shown) and the "to"
// picture (what comes in). The form stack runs one when a form comes or goes; a node runs its own
// when it is shown or hidden with animation (its "from" picture is then empty).
//
// A transition owns both pictures while it runs: start takes them over by exchanging surfaces,
// so nothing is copied and the caller's surfaces are left empty. Progress runs from 0 (the "from"
// state) to 1 (the "to" state), or back from 1 to 0; when it arrives the pictures are freed.
#pragma once

#include "platform/point.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/raster/row_op.h"

#include <memory>

class SurfaceView;

class Transition {
public:
    virtual ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    // A fresh transition of the same kind and settings, not started.
    virtual std::unique_ptr<Transition> clone() const = 0;
    // Empties both own pictures, takes over the given ones (null: stays empty), and sets the
    // direction: +1 runs forward from progress 0, anything below 1 runs back from progress 1.
    // Starting a running transition restarts it with the new pictures.
    virtual void start(RenderSurface* from, int direction, RenderSurface* to);
    // Draws the current state into the view, the pictures' top left at offset.
    virtual void draw(SurfaceView view, Point offset) = 0;

    // Advances the progress by dt seconds of frame time (0.2 s for the whole way at speed 1).
    void step(double dt);

    // +1 forward, -1 back, 0 finished or not started.
    int direction() const { return direction_; }
    bool running() const { return direction_ != 0; }
    // Turns a running transition around.
    void reverse() { direction_ = -direction_; }
    double progress() const { return progress_; }
    double speed() const { return speed_; }

    // The operation that draws the "to" picture; skips the transparent 0xF81F by default.
    const RowOp& key_copy() const { return *key_copy_; }
    void set_key_copy(std::unique_ptr<RowOp> op);
    // What the "to" picture is drawn with: the key copy, or a plain copy where that gives the same
    // pixels (a key copy of a picture without transparent pixels, as a form's picture is).
    const RowOp& to_copy() const;

    const RenderSurface& from() const { return from_; }
    const RenderSurface& to() const { return to_; }

protected:
    explicit Transition(double speed);

    // The "from" picture copied whole at offset; an empty picture draws nothing.
    void draw_from_plain(const SurfaceView& view, Point offset) const;
    // The same, except inside the rectangle at covered_at with covered_size when the "to"
    // picture, drawn there next, covers every pixel of it.
    void draw_from_around(const SurfaceView& view, Point offset, Point covered_at,
                          Point covered_size) const;
    // The size of the "to" picture.
    Point to_size() const { return to_.surface_size(); }

    int direction_ = 0;
    double progress_ = 0.0;
    double speed_;
    RenderSurface from_;
    RenderSurface to_;
    std::unique_ptr<RowOp> key_copy_;
    // The key copy only leaves out transparent pixels, and the "to" picture has none.
    bool to_copies_plain_ = false;
};

// The plain copy that the pictures behind are drawn with.
const RowOp& plain_copy();
