/*
 * Predicts which pixels of a box one line of text will change, without drawing it. ink_in_box
 * walks the text once, takes the black box and advance of its characters from a cache filled on
 * first use, joins the boxes along the pen's path, then shifts the result to where the alignment
 * puts the line. Cached boxes are keyed by character alone and the line metrics are learnt once,
 * so one instance must be used with one font throughout.
 */
#include "skin_ui/text/glyph_boxes.h"

#include "ce/gdi/gdi_text.h"

#include <algorithm>
#include <climits>

namespace {

bool is_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The font selected into the context while in scope.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font)
        : dc_(dc)
        , previous_(SelectObject(dc, font)) {}
    ~SelectedFont() {
        if (previous_ != nullptr) {
            SelectObject(dc_, previous_);
        }
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

    bool selected() const { return previous_ != nullptr; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace

bool GlyphBoxes::learn_metrics(HDC dc, HFONT font) {
    SelectedFont selection(dc, font);
    TEXTMETRICW metrics{};
    if (!selection.selected() || !GetTextMetricsW(dc, &metrics)) {
        return false;
    }
    height_ = metrics.tmHeight;
    ascent_ = metrics.tmAscent;
    metrics_known_ = true;
    return true;
}

const GlyphBoxes::Box* GlyphBoxes::box_of(HDC dc, HFONT font, char16_t unit) {
    // For a unit past the table this makes the entry. If the platform then fails, known stays
    // false and the next use asks again.
    Box& box = unit < latin_.size() ? latin_[unit] : others_[unit];
    if (box.known) {
        return &box;
    }
    SelectedFont selection(dc, font);
    // FIXED holds its fraction before its whole part, so {0, 1} is 1.0.
    static constexpr MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    if (!selection.selected() ||
        GetGlyphOutlineW(dc, unit, GGO_METRICS, &metrics, 0, nullptr, &identity) == GDI_ERROR) {
        return nullptr;
    }
    box.left = metrics.gmptGlyphOrigin.x;
    // The platform measures the origin upwards from the baseline, while boxes run downwards. An
    // origin of 9 and a height of 12 give top -9 and bottom 3.
    box.top = -metrics.gmptGlyphOrigin.y;
    box.right = box.left + static_cast<int>(metrics.gmBlackBoxX);
    box.bottom = box.top + static_cast<int>(metrics.gmBlackBoxY);
    box.advance = metrics.gmCellIncX;
    box.known = true;
    return &box;
}

std::optional<InkRect> GlyphBoxes::ink_in_box(HDC dc, HFONT font, std::u16string_view text,
                                              Point size, int horizontal, int vertical) {
    if (font == nullptr || (!metrics_known_ && !learn_metrics(dc, font))) {
        return std::nullopt;
    }
    // The ink around the pen's path, from the pen's start on the baseline; 64 bits, so that no
    // text can overflow.
    long long pen = 0;
    long long left = LLONG_MAX;
    long long right = LLONG_MIN;
    long long top = LLONG_MAX;
    long long bottom = LLONG_MIN;
    for (const char16_t unit : text) {
        if (is_surrogate(unit)) {
            return std::nullopt;
        }
        const Box* box = box_of(dc, font, unit);
        if (box == nullptr) {
            return std::nullopt;
        }
        if (box->left < box->right && box->top < box->bottom) {
            left = std::min(left, pen + box->left);
            right = std::max(right, pen + box->right);
            top = std::min(top, static_cast<long long>(box->top));
            bottom = std::max(bottom, static_cast<long long>(box->bottom));
        }
        pen += box->advance;
    }
    // Without ink the bounds still hold their starting extremes, and adding an offset to those
    // below would overflow.
    if (left >= right) {
        return InkRect{};
    }
    // The line placed in the box as DrawTextW places it, at the same bounds.
    const long long width = std::clamp<long long>(pen, INT_MIN, INT_MAX);
    long long x = 0;
    if (horizontal == 2) {
        // Text wider than the box starts left of it: width 80 in a box of 50 gives -30 here and
        // -15 when centred.
        x = size.x - width;
    } else if (horizontal == 1) {
        x = (size.x - width) / 2;
    }
    long long y = 0;
    if (vertical == 2) {
        y = size.y - static_cast<long long>(height_);
    } else if (vertical == 1) {
        y = (size.y - static_cast<long long>(height_)) / 2;
    }
    constexpr long long reach = 1LL << 30;
    x = std::clamp(x, -reach, reach);
    y = std::clamp(y, -reach, reach);
    const long long baseline = y + ascent_;
    const auto cut = [](long long value, int high) {
        return static_cast<int>(std::clamp<long long>(value, 0, high));
    };
    // Width 40 centred in a box of 100 gives x 30, so ink from -1 to 41 around the pen becomes 29
    // to 71.
    InkRect ink{cut(x + left, size.x), cut(baseline + top, size.y), cut(x + right, size.x),
                cut(baseline + bottom, size.y)};
    if (ink.empty()) {
        return InkRect{};
    }
    return ink;
}
