// Icons. An icon handle stands for a reference-counted image with an alpha channel; every handle
// that is made is counted until DestroyIcon takes it, so that tests find leaks, and destroying a
// handle that is not (or no longer) an icon is counted too, so that they find double frees.
// Icon resources are PNG files in a module's resource folder (resource_module.h).
#pragma once

#include "ce/kernel/win_types.h"
#include "ce/user/window.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;

// Only icons are supported. The icon is scaled to cx x cy; a 0 takes the system icon size with
// LR_DEFAULTSIZE, else the resource's own side. Null with ERROR_RESOURCE_NAME_NOT_FOUND when the
// module has no such icon (or the file cannot be read), ERROR_INVALID_PARAMETER for other image
// types.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
// FALSE (ERROR_INVALID_HANDLE) for a handle that is not a live icon.
BOOL DestroyIcon(HICON icon);

inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

namespace ce {

// Pixels as 0xAARRGGBB, alpha not premultiplied, rows top-down without padding.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// A new handle for the image.
HICON create_icon(std::shared_ptr<const IconImage> image);
// A new handle for the image, kept by the platform itself: libraries make their icons so, since a
// handle outlives the library that made it, and so must the code that lets its image go.
HICON create_icon(IconImage image);
// The image behind a live handle, or null.
std::shared_ptr<const IconImage> icon_image(HICON icon);

// Decodes a PNG icon file and scales it to width x height (a 0 keeps the file's own side). Null
// when it cannot be read.
std::shared_ptr<const IconImage> read_icon_file(const std::filesystem::path& file, int width,
                                                int height);

// The side of the system's icons in pixels: 32 at 96 dots per inch, growing with the screen's.
int system_icon_size();

struct IconCounts {
    std::size_t live = 0;         // handles made and not yet destroyed
    std::size_t bad_destroys = 0; // DestroyIcon calls on a handle that was no live icon
};
IconCounts icon_counts();

} // namespace ce
