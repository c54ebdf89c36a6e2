// Contacts for the model's tests: vCard files in the scratch device's contacts folder, and PNG
// pictures drawn by a rule, so that a photo can be compared pixel by pixel with what it shows.
#pragma once

#include "ce/gdi/png_file.h"
#include "platform/base64.h"
#include "tests/support/scratch_device.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace test {

// Colours that RGB565 holds exactly.
inline constexpr std::uint32_t red = 0xFFFF0000;
inline constexpr std::uint32_t blue = 0xFF0000FF;

class ContactFiles {
public:
    explicit ContactFiles(const ScratchDevice& device)
        : folder_(device.host("My Documents/Contacts")) {
        std::filesystem::create_directories(folder_);
    }

    const std::filesystem::path& folder() const { return folder_; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    void remove(const std::string& name) const { std::filesystem::remove(folder_ / name); }

    // A card of one version with the given lines between its version and its end.
    void write_card(const std::string& name, const std::string& version,
                    const std::string& lines) const {
        write(name, "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + lines + "END:VCARD\r\n");
    }

private:
    std::filesystem::path folder_;
};

// A PNG of width x height whose pixel (x, y) is colour(x, y), 0xAARRGGBB.
inline std::string png_of(int width, int height,
                          const std::function<std::uint32_t(int, int)>& colour) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = colour(x, y);
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(argb >> 16),
                         static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb),
                         static_cast<std::uint8_t>(argb >> 24)});
        }
    }
    const std::vector<std::uint8_t> bytes = ce::encode_png(width, height, 4, rgba.data());
    return std::string(bytes.begin(), bytes.end());
}

// Base64 with the standard alphabet, as vCards carry it.
inline std::string standard_base64(const std::string& bytes) {
    std::string text = base64_encode(bytes.data(), static_cast<int>(bytes.size()));
    for (char& c : text) {
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    }
    return text;
}

} // namespace test
