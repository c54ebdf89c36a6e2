// The imaging component: pictures decoded from a stream (JPEG, PNG, GIF, BMP), their size, and
// drawing them scaled into a device context. A thumbnail is the same picture at another size;
// it is scaled when it is drawn, so that asking for one allocates no pixels.
#pragma once

#include "ce/com/stream.h"
#include "ce/gdi/bitmap.h"
#include "ce/kernel/geometry.h"

// {327ABDA8-072B-11D3-9D7B-0000F81EF32E}
inline constexpr CLSID CLSID_ImagingFactory = {
    0x327ABDA8, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// {327ABDA7-072B-11D3-9D7B-0000F81EF32E}
inline constexpr IID IID_IImagingFactory = {
    0x327ABDA7, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// {327ABDA9-072B-11D3-9D7B-0000F81EF32E}
inline constexpr IID IID_IImage = {
    0x327ABDA9, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

inline constexpr UINT PixelFormat32bppARGB = 0x0026200A;

struct ImageInfo {
    GUID RawDataFormat;
    UINT PixelFormat;
    UINT Width;
    UINT Height;
    UINT TileWidth;
    UINT TileHeight;
    double Xdpi;
    double Ydpi;
    UINT Flags;
};

// The largest picture decoded, in pixels: larger ones are refused from their header, before any
// pixel memory is taken.
inline constexpr unsigned long long max_image_pixels = 4096ull * 4096ull;
// The largest stream read.
inline constexpr std::size_t max_image_stream_bytes = 32u << 20;

class IImage : public IUnknown {
public:
    virtual HRESULT GetImageInfo(ImageInfo* info) = 0;
    // The picture at width x height (E_INVALIDARG for a side of 0).
    virtual HRESULT GetThumbnail(UINT width, UINT height, IImage** thumbnail) = 0;
    // Draws the picture (or the `source` part of it, in pixels; null for all) scaled into
    // `destination` of the context's bitmap (16 bits a pixel), blended by its alpha. Only the
    // pixels of the destination that lie on the bitmap are computed, however large the rectangle.
    virtual HRESULT Draw(HDC dc, const RECT* destination, const RECT* source) = 0;

protected:
    ~IImage() = default;
};

class IImagingFactory : public IUnknown {
public:
    // The whole stream decoded; E_FAIL for an empty stream, one that is not a picture of a
    // supported format, or a picture larger than max_image_pixels.
    virtual HRESULT CreateImageFromStream(IStream* stream, IImage** image) = 0;

protected:
    ~IImagingFactory() = default;
};

namespace ce {

// A new imaging factory asked for interface `id` (CoCreateInstance of CLSID_ImagingFactory).
HRESULT create_imaging_factory(REFIID id, void** object);

} // namespace ce
