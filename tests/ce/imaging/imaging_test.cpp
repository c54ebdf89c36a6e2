#include "ce/com/co_create_instance.h"
#include "ce/com/com.h"
#include "ce/gdi/device_context.h"
#include "ce/gdi/png_file.h"
#include "ce/imaging/imaging.h"
#include "platform/com_ptr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 16-bit top-down bitmap selected into a memory device context, filled with `fill`.
class Surface {
public:
    Surface(int width, int height, std::uint16_t fill)
        : width_(width)
        , height_(height) {
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width;
        info.header.biHeight = -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = 16;
        info.header.biCompression = BI_BITFIELDS;
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                   nullptr, 0);
        bits_ = static_cast<std::uint8_t*>(bits);
        previous_ = SelectObject(dc_, bitmap_);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                set(x, y, fill);
            }
        }
    }
    ~Surface() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }

    HDC dc() const { return dc_; }
    std::uint16_t at(int x, int y) const {
        std::uint16_t pixel;
        std::memcpy(&pixel, bits_ + y * stride() + x * 2, 2);
        return pixel;
    }
    void set(int x, int y, std::uint16_t pixel) {
        std::memcpy(bits_ + y * stride() + x * 2, &pixel, 2);
    }

private:
    int stride() const { return (width_ * 2 + 3) & ~3; }

    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint8_t* bits_ = nullptr;
};

class Imaging : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IImagingFactory, factory_.put_void()),
                  S_OK);
    }
    void TearDown() override {
        factory_ = ComPtr<IImagingFactory>();
        CoUninitialize();
    }

    HRESULT decode(std::vector<std::uint8_t> bytes, ComPtr<IImage>& image) {
        ComPtr<IStream> stream(ce::create_memory_stream(std::move(bytes)));
        return factory_->CreateImageFromStream(stream.get(), image.put());
    }

    ComPtr<IImagingFactory> factory_;
};

// Left half red, right half blue, of width x height.
std::vector<std::uint8_t> halves_png(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            rgba.insert(rgba.end(),
                        {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
        }
    }
    return ce::encode_png(width, height, 4, rgba.data());
}

constexpr std::uint16_t red565 = 0xF800;
constexpr std::uint16_t blue565 = 0x001F;
constexpr std::uint16_t transparent565 = 0xF81F;

TEST_F(Imaging, DrawsAThumbnailScaledIntoItsRectangleOnly) {
    ComPtr<IImage> image;
    ASSERT_EQ(decode(halves_png(200, 100), image), S_OK);
    ImageInfo info{};
    ASSERT_EQ(image->GetImageInfo(&info), S_OK);
    EXPECT_EQ(info.Width, 200u);
    EXPECT_EQ(info.Height, 100u);

    ComPtr<IImage> thumbnail;
    ASSERT_EQ(image->GetThumbnail(8, 4, thumbnail.put()), S_OK);
    ASSERT_EQ(thumbnail->GetImageInfo(&info), S_OK);
    EXPECT_EQ(info.Width, 8u);
    EXPECT_EQ(info.Height, 4u);

    Surface surface(10, 6, transparent565);
    const RECT at{1, 1, 9, 5};
    ASSERT_EQ(thumbnail->Draw(surface.dc(), &at, nullptr), S_OK);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 1 && x < 9 && y >= 1 && y < 5;
            const std::uint16_t expected = !inside ? transparent565 : x < 5 ? red565 : blue565;
            EXPECT_EQ(surface.at(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(Imaging, AnExtremeAspectRatioCostsOnlyThePixelsDrawn) {
    ComPtr<IImage> image;
    ASSERT_EQ(decode(halves_png(4000, 1), image), S_OK);
    // As large as the fit of a 4000 x 1 picture to a height of 40 asks: nothing is allocated for
    // it, and drawing it centred into a 40 x 40 box writes every pixel of the box.
    ComPtr<IImage> thumbnail;
    ASSERT_EQ(image->GetThumbnail(160000, 40, thumbnail.put()), S_OK);
    Surface box(40, 40, transparent565);
    const RECT at{(40 - 160000) / 2, 0, (40 - 160000) / 2 + 160000, 40};
    ASSERT_EQ(thumbnail->Draw(box.dc(), &at, nullptr), S_OK);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            EXPECT_EQ(box.at(x, y), x < 20 ? red565 : blue565) << x << "," << y;
        }
    }
}

TEST_F(Imaging, RefusesEmptyZeroSizedUnknownAndOversizedPictures) {
    ComPtr<IImage> image;
    EXPECT_EQ(decode({}, image), E_FAIL);
    EXPECT_EQ(decode({'G', 'I', 'F', '8', '9', 'a'}, image), E_FAIL);
    EXPECT_EQ(factory_->CreateImageFromStream(nullptr, image.put()), E_FAIL);

    // A header that declares 100000 x 100000 pixels is refused before any pixel is decoded.
    std::vector<std::uint8_t> huge = halves_png(2, 2);
    const std::uint8_t side[4] = {0x00, 0x01, 0x86, 0xA0};
    std::memcpy(huge.data() + 16, side, 4); // IHDR width
    std::memcpy(huge.data() + 20, side, 4); // IHDR height
    EXPECT_EQ(decode(huge, image), E_FAIL);

    ASSERT_EQ(decode(halves_png(2, 2), image), S_OK);
    ComPtr<IImage> thumbnail;
    EXPECT_EQ(image->GetThumbnail(0, 0, thumbnail.put()), E_INVALIDARG);
    EXPECT_EQ(image->GetThumbnail(5, 0, thumbnail.put()), E_INVALIDARG);
    Surface surface(4, 4, 0);
    const RECT empty{2, 2, 2, 4};
    EXPECT_EQ(image->Draw(surface.dc(), &empty, nullptr), E_INVALIDARG);
    const RECT whole{0, 0, 4, 4};
    EXPECT_EQ(image->Draw(nullptr, &whole, nullptr), E_INVALIDARG);
}

} // namespace
