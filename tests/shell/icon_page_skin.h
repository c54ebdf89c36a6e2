// Fixture for the icon page: a home form whose page lies at (10, 20), 240 x 320 (4 x 4 cells of
// 60 x 80), with the ten dots, and small test icons loaded from their own template: a button
// "btnTest" inset by 5 pixels whose "#normal" face is a swatch of the icon's own colour, and a
// 10 x 10 "delete" badge at the top right. A test clock drives the frames and stamps the pen
// events; the pen goes through the form, as the window hands it on.
#pragma once

#include "platform/binary_records.h"
#include "shell/icons/applet_icon.h"
#include "shell/nodes/icon_page.h"
#include "skin_ui/node/child_binding.h"
#include "tests/skin_ui/nodes/node_skin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {

constexpr Point page_origin{10, 20};
constexpr Point page_size{240, 320};
constexpr Point form_size{260, 360};
constexpr Point cell{60, 80};
constexpr int button_inset = 5;
constexpr int badge_size = 10;
constexpr std::uint16_t badge_pixel = 0xFFFF;
constexpr std::uint16_t dot_off_pixel = 0xAAAA;
constexpr std::uint16_t dot_on_pixel = 0x5555;

// The bytes an output stream received; it refuses everything after `capacity` bytes.
class ByteRecorder : public OutputStream {
public:
    int write(const void* buffer, int n) override {
        const int taken = std::max(0, std::min(n, capacity - static_cast<int>(bytes.size())));
        const auto* first = static_cast<const unsigned char*>(buffer);
        bytes.insert(bytes.end(), first, first + taken);
        return taken;
    }
    bool is_open() override { return true; }

    std::vector<unsigned char> bytes;
    int capacity = 1 << 20;
};

class TestIcon : public AppletIcon {
public:
    TestIcon(Properties& properties, std::u16string word, std::uint16_t colour, int* alive)
        : word_(std::move(word))
        , alive_(alive) {
        require_template(*this, properties, u"TestIcon");
        require_button(button_, *this, u"btnTest", this);
        require_child(badge_, *this, u"delete");
        require_child(face_, *button_, u"#normal");
        face_->pixel = colour;
        badge_->set_visible(false);
        ++*alive_;
    }
    ~TestIcon() override { --*alive_; }

    bool save(OutputStream& output, std::int32_t page) override {
        return write_int(output, page, 4) && write_wstring(output, word_) &&
               write_wstring(output, u"");
    }
    void set_edit_mode(bool on) override { badge_->set_visible(on); }
    bool on_click(Node& /*button*/, const ButtonClick& /*click*/) override {
        ++clicks;
        return true;
    }

    bool badge_shown() const { return badge_->visible(); }
    bool pressed() const { return button_->pressed(); }
    SwatchNode& face() const { return *face_; }
    const std::u16string& word() const { return word_; }

    int clicks = 0;

private:
    std::u16string word_;
    int* alive_;
    ButtonNode* button_ = nullptr;
    Node* badge_ = nullptr;
    SwatchNode* face_ = nullptr;
};

class IconPageSkin : public NodeSkin {
protected:
    void SetUp() override {
        NodeSkin::SetUp();
        register_node_type(u"icon_page", &create_icon_page_node);
    }
    void TearDown() override {
        unregister_node_type(u"icon_page");
        NodeSkin::TearDown();
    }

    SkinElementSource dot(int i) {
        return typed(u"multinode", u"dot" + std::u16string(1, static_cast<char16_t>(u'0' + i)))
            .child(swatch(u"off", dot_off_pixel))
            .child(swatch(u"on", dot_on_pixel));
    }
    // The page with its dots, except the one numbered `missing`.
    SkinElementSource page_element(int missing = -1) {
        SkinElementSource page = typed(u"icon_page", u"page")
                                     .point(u"border_min", page_origin.x, page_origin.y)
                                     .point(u"border_max", page_origin.x, page_origin.y);
        for (int i = 0; i < 10; ++i) {
            if (i != missing) {
                // Each dot a 4 x 4 square along the page's bottom.
                page.child(dot(i)
                               .string(u"anchor_x", s(u"MIN_SIDE"))
                               .string(u"anchor_y", s(u"MAX_SIDE"))
                               .point(u"border_min", static_cast<std::int16_t>(8 * i), 0)
                               .point(u"design_size", 4, 4));
            }
        }
        return page;
    }
    SkinFileBuilder skin(int missing_dot = -1) {
        const SkinElementSource icon =
            SkinElementSource()
                .child(typed(u"button", u"btnTest")
                           .point(u"border_min", button_inset, button_inset)
                           .point(u"border_max", button_inset, button_inset)
                           .child(swatch(u"#normal", 0)))
                .child(swatch(u"delete", badge_pixel)
                           .string(u"anchor_x", s(u"MAX_SIDE"))
                           .string(u"anchor_y", s(u"MIN_SIDE"))
                           .point(u"design_size", badge_size, badge_size));
        return SkinFileBuilder()
            .element(u"Home", SkinElementSource().child(page_element(missing_dot)))
            .element(u"TestIcon", icon);
    }

    void load_home() {
        load_form(skin(), u"Home", form_size);
        page = &node<IconPage>(u"page");
    }

    std::unique_ptr<TestIcon> make_icon(std::uint16_t colour, std::u16string word = u"test") {
        return std::make_unique<TestIcon>(properties, std::move(word), colour, &alive);
    }
    // Icons of colours 1, 2, 3... appended to the page.
    void add_icons(int page_index, int n) {
        for (int i = 0; i < n; ++i) {
            page->insert(page_index, page->count(page_index),
                         make_icon(static_cast<std::uint16_t>(++made)));
        }
    }
    TestIcon* icon(int page_index, int slot) const {
        return static_cast<TestIcon*>(page->icon_at(page_index, slot));
    }
    // The colours of a page's entries, 0 for a placeholder.
    std::vector<int> colours(int page_index) const {
        std::vector<int> found;
        for (int i = 0; i < page->count(page_index); ++i) {
            TestIcon* entry = icon(page_index, i);
            found.push_back(entry != nullptr ? entry->face().pixel : 0);
        }
        return found;
    }
    int icons_held() const {
        int n = page->lifted_icon() != nullptr ? 1 : 0;
        for (int k = 0; k < page->page_count(); ++k) {
            for (int i = 0; i < page->count(k); ++i) {
                n += icon(k, i) != nullptr ? 1 : 0;
            }
        }
        return n;
    }

    // --- The test clock ---------------------------------------------------------------------

    // One frame of dt seconds: the clock advances, then the form ticks.
    void frame(double dt) {
        now += static_cast<std::uint32_t>(dt * 1000.0 + 0.5);
        form.tick(dt);
    }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) {
            frame(dt);
        }
    }
    // Icons at rest in their cells.
    void settle() { frames(4, 0.25); }
    void wait_ms(std::uint32_t ms) { now += ms; }

    // Pen events at a point of the page (page coordinates), sent to the form.
    PointerEvent at(Point p, bool pressed) const {
        PointerEvent event = pen(page_origin.x + p.x, page_origin.y + p.y, pressed);
        event.time = now;
        return event;
    }
    void press(Point p) { form.pointer_button(at(p, true)); }
    void release(Point p) { form.pointer_button(at(p, false)); }
    void move(Point p) { form.pointer_move(at(p, false)); }

    // A long press on the given point until edit mode is on, then the release.
    void enter_edit_mode(Point p) {
        press(p);
        frames(5, 0.125);
        release(p);
    }

    IconPage* page = nullptr;
    int alive = 0;
    int made = 0;
    std::uint32_t now = 100000;
};

} // namespace test
