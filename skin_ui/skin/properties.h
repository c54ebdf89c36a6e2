// The loaded skin and the current language: the one object from which forms build their nodes.
//
// A skin file is read whole into one buffer and checked once (skin_file::check); named elements,
// their property tables and names are then read in place from the buffer, templates found by the
// file's search tree and properties by bisection, without copies. Pictures are loaded and fonts
// made once per skin. A skin is read into a separate PropertiesImpl and exchanged in only when it
// loaded completely, so a broken file never replaces a working skin.
//
// Lookups never fail: a name missing from its table yields the caller's default. Points and
// picture coordinates from the file come multiplied by 2^shift (the skin's scale shift, 0, 1 or 2
// from the screen's dpi); integers and colours are not scaled, nor are the caller's defaults.
// Elements are views into the loaded file: use them only while that skin is loaded.
#pragma once

#include "platform/byte_buffer.h"
#include "platform/point.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/picture/picture.h"
#include "skin_ui/skin/color.h"
#include "skin_ui/skin/language_table.h"
#include "skin_ui/skin/skin_element.h"
#include "skin_ui/text/font_ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SkinObserver;

class Properties : public LanguageTable {
public:
    // No skin, an empty language table, no observers.
    Properties();
    ~Properties() override;
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    // Reads the skin file (the path may begin with a path macro) into a PropertiesImpl. When it
    // did not load, returns false and changes nothing; otherwise takes its skin in place of the
    // current one, keeps the path and returns true. The old skin's pictures and fonts live on as
    // long as copies of them do. The language and the observers are not touched, and no observer
    // is told: the caller calls send_reload_skin when it is ready.
    bool load_skin(const std::u16string& path, const ScreenInfo& screen);

    // Calls reload_skin on every observer in list order, then logs the time it took. Each
    // observer listed when the reload begins is called once if it is still listed when its turn
    // comes; one that leaves before its turn is not called. Observers that join during the reload
    // (forms made by a handler, which bind to the new skin as they are built) are not called by it.
    void send_reload_skin();
    void add_observer(SkinObserver* observer);
    // Removes every entry equal to the observer.
    void remove_observer(SkinObserver* observer);

    // The named element (template) of that name; nothing when it is absent or no skin is loaded.
    std::optional<SkinElement> find_element(std::u16string_view name) const;
    // The element record at a file offset that an element gives for one of its children.
    SkinElement child_element(std::uint32_t offset) const;

    int get_int(const SkinElement& element, std::u16string_view name, int fallback) const;
    Point get_point(const SkinElement& element, std::u16string_view name, Point fallback) const;
    // The file's red, green and blue with alpha 255.
    Color get_color(const SkinElement& element, std::u16string_view name, Color fallback) const;
    // A new picture whose corners are the file's, scaled, and whose bitmap is shared with the
    // skin's picture of the entry's index.
    Picture get_picture(const SkinElement& element, std::u16string_view name,
                        const Picture& fallback) const;
    // The skin's string or font, or the fallback itself. A temporary fallback is answered with a
    // copy, so that the result never refers to it.
    const std::u16string& get_string(const SkinElement& element, std::u16string_view name,
                                     const std::u16string& fallback) const;
    std::u16string get_string(const SkinElement& element, std::u16string_view name,
                              std::u16string&& fallback) const;
    const FontRef& get_font(const SkinElement& element, std::u16string_view name,
                            const FontRef& fallback) const;
    FontRef get_font(const SkinElement& element, std::u16string_view name,
                     FontRef&& fallback) const;

    // The scale shift of the loaded skin.
    int shift() const { return shift_; }
    // The path of the loaded skin as it was given; empty before the first.
    const std::u16string& skin_path() const { return skin_path_; }
    // The skin's pictures (whole bitmaps, in file order); empty without a skin.
    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<FontRef>& fonts() const { return fonts_; }
    const std::vector<std::u16string>& strings() const { return strings_; }

protected:
    std::vector<SkinObserver*> observers_;
    ByteBuffer file_;
    // The first byte of the loaded file; null while no skin is loaded.
    const unsigned char* header_ = nullptr;
    std::vector<Picture> pictures_;
    std::vector<FontRef> fonts_;
    std::vector<std::u16string> strings_;
    int shift_ = 0;
    std::u16string skin_path_;

private:
    // Reloads running now (a handler may start one of its own).
    int reloads_running_ = 0;

    const std::u16string* find_string(const SkinElement& element, std::u16string_view name) const;
    const FontRef* find_font(const SkinElement& element, std::u16string_view name) const;
};
