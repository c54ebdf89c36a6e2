// One frame of a form composed by the Application at 480 x 640, beside one full-frame copy
// (memcpy of 480 x 640 RGB565) in the same run. The form is drawn afresh each frame, as it is when
// something on it changed: a full-screen background picture, 20 buttons (a picture face and a
// caption each) over its top half and a virtual list showing 10 rows (a fill and a text each) over
// its bottom half. Printed: the frame's cost in copies; it must stay at most 5.
#include "ce/display/memory_surface.h"
#include "fill_node.h"
#include "interleaved_runs.h"
#include "ratio_reporter.h"
#include "skin_ui/app/application.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/picture/picture.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/raster/solid_fill_op.h"
#include "skin_ui/text/font_ref.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int width = 480;
constexpr int height = 640;

constexpr int button_columns = 4;
constexpr int button_rows = 5;
constexpr int button_width = width / button_columns;
constexpr int button_height = 64;
constexpr int list_top = button_rows * button_height;
constexpr int list_rows = 10;
constexpr int row_height = (height - list_top) / list_rows;

// One picture stretched over the whole node: the form's background and the buttons' faces.
class PictureNode final : public Node {
public:
    explicit PictureNode(Picture picture)
        : picture_(std::move(picture)) {}
    void draw(const SurfaceView& target, Point offset) override {
        picture_.draw(target, offset, size(), CopyRowOp());
    }

private:
    Picture picture_;
};

Picture gradient_picture(int picture_width, int picture_height) {
    auto surface = ce::create_memory_surface(picture_width, picture_height);
    for (int y = 0; y < picture_height; ++y) {
        for (int x = 0; x < picture_width; ++x) {
            surface->row(y)[x] = static_cast<std::uint16_t>(((y / 20) << 11) | ((x / 8) << 5) | 7);
        }
    }
    return Picture::from_surface(std::move(surface));
}

FontRef caption_font() {
    // 10 points at the screen's 192 dpi.
    static const FontRef font = make_font(FontDescription(u"DejaVu Sans", 10, 2));
    return font;
}

std::unique_ptr<TextNode> caption(const std::u16string& id, const std::u16string& text) {
    auto node = std::make_unique<TextNode>();
    node->set_id(id);
    node->set_font(caption_font());
    node->set_color(Color{255, 255, 255, 255});
    node->set_text(text);
    return node;
}

// A button as a skin gives it: its "#normal" face and its "#text" caption over the face.
std::unique_ptr<ButtonNode> button(int index) {
    auto made = std::make_unique<ButtonNode>();
    made->set_anchors(Anchor::min_side, Anchor::min_side);
    made->set_border_min({(index % button_columns) * button_width + 4,
                          (index / button_columns) * button_height + 4});
    made->set_design_size({button_width - 8, button_height - 8});
    Node& face = made->add_child(
        std::make_unique<PictureNode>(gradient_picture(button_width - 8, button_height - 8)));
    face.set_id(u"#normal");
    made->add_child(caption(u"#text", std::u16string()));
    std::u16string text = u"Button ";
    for (char digit : std::to_string(index + 1)) {
        text += static_cast<char16_t>(digit);
    }
    made->set_text(text);
    return made;
}

// A list row: a fill and a line of text.
class TextRow final : public ListItem {
public:
    TextRow() {
        set_design_size({0, row_height});
        Node& fill = add_child(std::make_unique<FillNode>(0x39E7));
        fill.set_border_max({0, 1});
        label_ = static_cast<TextNode*>(&add_child(caption(u"label", std::u16string())));
        label_->set_border_min({16, 0});
    }
    void fill(VListNode& /*list*/, bool /*first_time*/) override {
        std::u16string text = u"Row ";
        for (char digit : std::to_string(index)) {
            text += static_cast<char16_t>(digit);
        }
        label_->set_text(text);
    }

private:
    TextNode* label_ = nullptr;
};

class TextRows final : public ListProvider {
public:
    std::unique_ptr<ListItem> create_item(VListNode& /*list*/, int /*index*/) override {
        return std::make_unique<TextRow>();
    }
    void on_item_click(VListNode& /*list*/, int /*index*/) override {}
};

struct Scene {
    Scene()
        : application(u"FormFrameBench") {
        application.enter_direct_mode(0);
        build_form();
        application.push_form(&form, false, false);
        std::memset(copy_source.get(), 0x5A, bytes);
    }

    void build_form() {
        background =
            &form.add_child(std::make_unique<PictureNode>(gradient_picture(width, height)));
        for (int i = 0; i < button_columns * button_rows; ++i) {
            form.add_child(button(i));
        }
        auto made = std::make_unique<VListNode>();
        made->set_anchors(Anchor::both_side, Anchor::min_side);
        made->set_border_min({0, list_top});
        made->set_design_size({width, list_rows * row_height});
        list = static_cast<VListNode*>(&form.add_child(std::move(made)));
        list->set_provider(&rows);
        list->refresh(1000);
    }

    void frame() {
        background->mark_redraw();
        application.paint(screen);
    }

    static constexpr std::size_t bytes = static_cast<std::size_t>(width) * height * 2;
    Application application;
    TextRows rows;
    Element form;
    Node* background = nullptr;
    VListNode* list = nullptr;
    RenderSurface screen{Point{width, height}};
    std::unique_ptr<std::uint8_t[]> copy_source = std::make_unique<std::uint8_t[]>(bytes);
    std::unique_ptr<std::uint8_t[]> copy_target = std::make_unique<std::uint8_t[]>(bytes);
};

void register_all(Scene& s) {
    InterleavedRuns runs;
    runs.add("form frame", [&s] { s.frame(); });
    runs.add("memcpy", [&s] {
        std::memcpy(s.copy_target.get(), s.copy_source.get(), Scene::bytes);
        benchmark::DoNotOptimize(s.copy_target.get());
    });
    runs.register_rounds();
}

void print_table(const RatioReporter& times) {
    std::printf("a frame of a form at 480 x 640 (a full-screen picture, 20 buttons with text and a "
                "list with 10 visible rows), in full-frame copies\n");
    // The frame's time over the copy's.
    if (const std::optional<double> ratio = times.ratio("memcpy", "form frame")) {
        const double copies = *ratio;
        std::printf("form frame  %8.2f copies  <= 5.00 %s\n", copies,
                    copies <= 5.0 ? "met" : "NOT MET");
    }
}

} // namespace

int main(int argc, char** argv) {
    // A display without a screen at the phone's size, unless the caller chose otherwise.
    setenv("CE_DISPLAY", "headless", 0);
    setenv("CE_SCREEN", "480x640@192", 0);
    // Ends before the program's own statics, which its window and display use.
    Scene scene;
    return run_ratio_benchmarks(
        argc, argv, [&scene] { register_all(scene); }, print_table);
}
