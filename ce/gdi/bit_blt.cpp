#include "ce/gdi/bit_blt.h"

#include "ce/display/frame_file.h"
#include "ce/gdi/device_context.h"
#include "ce/kernel/last_error.h"

#include <algorithm>
#include <cstring>

namespace ce {
namespace {

struct Area {
    int x;
    int y;
    int width;
    int height;
    int source_x;
    int source_y;
};

// Cuts the area so that it lies inside both the destination and the source, moving both sides
// together. False when nothing is left.
bool cut(Area& area, int destination_width, int destination_height, int source_width,
         int source_height) {
    // In 64 bits: positions and lengths may be anywhere in the int range.
    const auto cut_axis = [](int& position, int& source, int& length, int limit, int source_limit) {
        long long p = position;
        long long s = source;
        long long n = length;
        const long long before = std::max({0LL, -p, -s});
        p += before;
        s += before;
        n -= before;
        n = std::min({n, limit - p, source_limit - s});
        if (n <= 0) {
            return false;
        }
        position = static_cast<int>(p);
        source = static_cast<int>(s);
        length = static_cast<int>(n);
        return true;
    };
    return cut_axis(area.x, area.source_x, area.width, destination_width, source_width) &&
           cut_axis(area.y, area.source_y, area.height, destination_height, source_height);
}

// source_row(r) is the first pixel of source row r.
template <class SourceRow>
void copy_rows(const Bitmap& destination, const Area& area, SourceRow source_row,
               bool same_bitmap) {
    const auto bytes = static_cast<std::size_t>(area.width) * sizeof(std::uint16_t);
    // Within one bitmap the rows are copied in the order that never reads a row already written.
    const bool upward = same_bitmap && area.source_y < area.y;
    for (int i = 0; i < area.height; ++i) {
        const int k = upward ? area.height - 1 - i : i;
        std::memmove(destination.row16(area.y + k) + area.x,
                     source_row(area.source_y + k) + area.source_x, bytes);
    }
}

// What the device's display shows: the frame presented last by any of its programs, black where
// it shows nothing.
void copy_from_screen(const Bitmap& destination, Area area) {
    Area whole = area;
    whole.source_x = 0;
    whole.source_y = 0;
    if (!cut(whole, destination.width(), destination.height(), area.width, area.height)) {
        return;
    }
    for (int k = 0; k < whole.height; ++k) {
        std::fill_n(destination.row16(whole.y + k) + whole.x, whole.width, std::uint16_t{0});
    }
    auto frame = read_newest_published_frame();
    if (!frame ||
        !cut(area, destination.width(), destination.height(), frame->width, frame->height)) {
        return;
    }
    const std::uint16_t* pixels = frame->pixels.data();
    const auto stride = static_cast<std::size_t>(frame->width);
    copy_rows(
        destination, area, [&](int row) { return pixels + static_cast<std::size_t>(row) * stride; },
        false);
}

} // namespace
} // namespace ce

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
            int source_y, DWORD rop) {
    auto to = ce::lookup_gdi_object_as<ce::DeviceContext>(destination);
    auto from = ce::lookup_gdi_object_as<ce::DeviceContext>(source);
    if (!to || !from) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (rop != SRCCOPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto& target = to->bitmap();
    if (!target || width <= 0 || height <= 0) {
        return TRUE;
    }
    ce::Area area{x, y, width, height, source_x, source_y};
    if (from->kind() == ce::DeviceContext::Kind::screen) {
        ce::copy_from_screen(*target, area);
        return TRUE;
    }
    const auto& origin = from->bitmap();
    if (!origin ||
        !ce::cut(area, target->width(), target->height(), origin->width(), origin->height())) {
        return TRUE;
    }
    ce::copy_rows(
        *target, area, [&](int row) { return origin->row16(row); }, origin == target);
    return TRUE;
}
