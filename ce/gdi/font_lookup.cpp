#include "ce/gdi/font_lookup.h"

#include "ce/locale/utf8.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

namespace ce {
namespace {

constexpr char fallback_family[] = "DejaVu Sans";
constexpr char fallback_path[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* fc_text(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

// The process's own fontconfig configuration with the fonts it lists, loaded on first use.
// Fontconfig is not safe for concurrent use of one configuration, hence the lock.
class FontConfig {
public:
    FontConfig()
        : config_(FcInitLoadConfigAndFonts()) {}
    ~FontConfig() {
        if (config_ != nullptr) {
            FcConfigDestroy(config_);
        }
    }
    FontConfig(const FontConfig&) = delete;
    FontConfig& operator=(const FontConfig&) = delete;

    std::optional<FontFile> match(const std::string& family, bool bold, bool italic) {
        std::lock_guard lock(mutex_);
        if (config_ == nullptr) {
            return std::nullopt;
        }
        Pattern pattern(FcPatternCreate());
        if (!pattern) {
            return std::nullopt;
        }
        // Families rank in the order given: the named one, then the stand-in.
        if (!family.empty()) {
            FcPatternAddString(pattern.get(), FC_FAMILY, fc_text(family.c_str()));
        }
        FcPatternAddString(pattern.get(), FC_FAMILY, fc_text(fallback_family));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());

        FcResult result = FcResultNoMatch;
        Pattern found(FcFontMatch(config_, pattern.get(), &result));
        if (!found) {
            return std::nullopt;
        }
        FcChar8* file = nullptr;
        if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch ||
            file == nullptr) {
            return std::nullopt;
        }
        int index = 0;
        if (FcPatternGetInteger(found.get(), FC_INDEX, 0, &index) != FcResultMatch) {
            index = 0;
        }
        return FontFile{reinterpret_cast<const char*>(file), index, false};
    }

private:
    std::mutex mutex_;
    FcConfig* config_;
};

FontConfig& font_config() {
    static FontConfig config;
    return config;
}

} // namespace

FontFile fallback_font_file() {
    return FontFile{fallback_path, 0, false};
}

FontFile find_font_file(std::u16string_view face, bool bold, bool italic) {
    if (const char* pinned = std::getenv("CE_FONT_FILE"); pinned != nullptr && *pinned != '\0') {
        return FontFile{pinned, 0, true};
    }
    if (auto found = font_config().match(to_utf8(face), bold, italic)) {
        return *found;
    }
    return fallback_font_file();
}

} // namespace ce
