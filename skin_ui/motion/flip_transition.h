// "flip": the two pictures are the faces of a card that turns over about its horizontal centre
// line, its top edge coming toward the viewer; past half way the "to" face shows, upright. Only
// the face turned toward the viewer is drawn (the caller has filled the view), row by row with
// fixed-point column steps, and never outside the view or the "to" picture's place.
#pragma once

#include "skin_ui/motion/transition.h"

class FlipTransition final : public Transition {
public:
    FlipTransition();

    std::unique_ptr<Transition> clone() const override;
    void start(RenderSurface* from, int direction, RenderSurface* to) override;
    void draw(SurfaceView view, Point offset) override;

    // The card shows its second face.
    bool back() const { return back_; }

private:
    struct Vector {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };
    // One picture laid on the card: its top edge's ends and its half height, in units of half
    // the "to" picture's height, at depth 2.
    struct Face {
        Vector left;
        Vector right;
        double half_height = 0.0;
    };

    int width_ = 0; // of the "to" picture
    int height_ = 0;
    Face faces_[2]; // "from", "to"
    bool back_ = false;
    // A card of no height cannot be laid out (a picture under two pixels high): nothing is drawn.
    bool drawable_ = false;
};
