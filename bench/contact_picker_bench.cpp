// A frame of the contact picker flinging its list at 240 x 320 (a tick of 1/60 s and the form
// painted), with 10 contacts and with 1,000, beside one full-frame memcpy in the same run. The
// contacts are vCard files in a scratch device read by the model; rows are 100 pixels tall, each
// a framed photo box, a name and a check mark, so that both lists fill the screen and the
// 10-contact list flings inside its ends: the frames differ only in the number of contacts.
// Flings (a pen stroke of 36 pixels at 720 pixels per second) go in turns up and down from the
// middle; a new one starts whenever the last has stopped. Ratio = the 1,000-contact frame / the
// 10-contact frame; goal: at most 1.2.
#include "ce/com/com.h"
#include "ce/kernel/module.h"
#include "interleaved_runs.h"
#include "model/system_model.h"
#include "ratio_reporter.h"
#include "shell/forms/form_contacts_list.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/skin/properties.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using test::SkinElementSource;
using test::SkinFileBuilder;

constexpr int width = 240;
constexpr int height = 320;
constexpr int row_height = 100;
constexpr int frame_side = 24;

struct FlingingPicker {
    FlingingPicker(Properties& properties, int count)
        : form(properties) {
        form.fill();
        form.list().scroll_to(count == 10 ? 3 : count / 2);
        frame();
    }

    // A pen stroke of 36 pixels in 50 ms on the list: 12 to leave the slop, then 6 every 10 ms.
    void fling() {
        const int sign = up ? -1 : 1;
        int y = 180;
        VListNode& list = form.list();
        list.pointer_button({100, y, time, 0, true, false});
        for (int i = 1; i <= 5; ++i) {
            y += sign * (i == 1 ? 12 : 6);
            list.pointer_move({100, y, time + 10u * i, 0, false, false});
        }
        list.pointer_button({100, y, time + 50u, 0, false, false});
        time += 1000;
        up = !up;
    }

    void frame() {
        if (form.list().speed() == 0.0) {
            fling();
        }
        form.tick(1.0 / 60.0);
        form.set_horizontal(0, width);
        form.set_vertical(0, height);
        form.paint(screen, {0, 0});
    }

    FormContactsList form;
    RenderSurface screen{Point{width, height}};
    std::uint32_t time = 0;
    bool up = true;
};

// The device holds 1,000 contacts; the 10-contact picker was filled while it held only the first
// 10 (a picker lists the model's contacts as they were when it was filled, and the store's ids
// stay with their files).
struct Device {
    Device() {
        write_contacts(0, 10);
        write_skin();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        model = std::make_unique<SystemModel>(GetModuleHandleW(nullptr));
        model->load_contacts();
        few = std::make_unique<FlingingPicker>(properties, 10);
        write_contacts(10, 1000);
        model->load_contacts();
        many = std::make_unique<FlingingPicker>(properties, 1000);
    }

    void write_contacts(int from, int to) {
        std::filesystem::create_directories(device.host("My Documents/Contacts"));
        for (int i = from; i < to; ++i) {
            std::ofstream(device.host("My Documents/Contacts/" + std::to_string(i) + ".vcf"))
                << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Name" << i << ";"
                << static_cast<char>('A' + i % 26) << "\r\nTEL:555" << i << "\r\nEND:VCARD\r\n";
        }
    }

    void write_skin() {
        const std::filesystem::path folder = device.host("Program Files/Hearthpane/skins/bin");
        std::filesystem::create_directories(folder);
        test::write_bmp(folder / "frame.bmp", frame_side, frame_side, 0x001F);
        test::StringPool s;
        const auto typed = [&](const std::u16string& type, const std::u16string& id) {
            return SkinElementSource().string(u"type", s(type)).string(u"id", s(id));
        };
        const auto corner = [&](const std::u16string& type, const std::u16string& id, bool right,
                                std::int16_t w, std::int16_t h) {
            return typed(type, id)
                .string(u"anchor_x", s(right ? u"MAX_SIDE" : u"MIN_SIDE"))
                .string(u"anchor_y", s(u"MIN_SIDE"))
                .point(u"design_size", w, h);
        };
        test::SkinPictureEntry whole;
        whole.stretch_end_x = whole.source_end_x = frame_side;
        whole.stretch_end_y = whole.source_end_y = frame_side;
        SkinFileBuilder builder;
        builder.picture(u"frame").font(u"12");
        builder.element(u"FormContactsList",
                        SkinElementSource()
                            .child(typed(u"vlist", u"list")
                                       .point(u"border_min", 0, 40)
                                       .point(u"border_max", 20, 0))
                            .child(corner(u"button", u"btnConfirm", false, 100, 40))
                            .child(corner(u"button", u"btnBack", true, 100, 40))
                            .child(typed(u"button", u"ruler_button")
                                       .string(u"anchor_x", s(u"MAX_SIDE"))
                                       .point(u"design_size", 20, 0)
                                       .point(u"border_min", 0, 40)
                                       .child(typed(u"vtable", u"ruler_table")
                                                  .point(u"border_min", 0, 10)
                                                  .point(u"border_max", 0, 10)))
                            .child(typed(u"node", u"hint").child(typed(u"text", u"#text"))));
        builder.element(u"AlphabetRulerText",
                        typed(u"text", u"letter").point(u"design_size", 0, 20));
        builder.element(u"ContactItem",
                        SkinElementSource()
                            .point(u"design_size", 0, row_height)
                            .child(corner(u"image", u"image", false, frame_side, frame_side)
                                       .picture(u"src", whole))
                            .child(corner(u"node", u"checked", true, 10, 10))
                            .child(typed(u"text", u"name")));
        s.add_to(builder);
        builder.write(folder / "bench.skin");
        ScreenInfo screen;
        screen.width = width;
        screen.height = height;
        screen.dpi = 96;
        if (!properties.load_skin(u"%app_path%/skins/bin/bench.skin", screen)) {
            std::fprintf(stderr, "the bench skin did not load\n");
            std::exit(1);
        }
    }

    test::ScratchDevice device;
    Properties properties;
    std::unique_ptr<SystemModel> model;
    std::unique_ptr<FlingingPicker> few;
    std::unique_ptr<FlingingPicker> many;
};

// Made before the device and gone after it, within main: the forms go on its stack.
std::unique_ptr<Application> application;
std::unique_ptr<Device> device;

void register_all() {
    setenv("CE_DISPLAY", "headless", 0);
    setenv("CE_SCREEN", "240x320@96", 0);
    application = std::make_unique<Application>(u"Hearthpane");
    device = std::make_unique<Device>();
    static std::vector<std::uint16_t> source(std::size_t{width} * height, 0x1234);
    static std::vector<std::uint16_t> copy(std::size_t{width} * height);
    InterleavedRuns runs;
    runs.add("memcpy 240x320", [] {
        std::memcpy(copy.data(), source.data(), copy.size() * sizeof(std::uint16_t));
        benchmark::ClobberMemory();
    });
    runs.add("picker frame, 10 contacts", [] { device->few->frame(); });
    runs.add("picker frame, 1000 contacts", [] { device->many->frame(); });
    runs.register_rounds();
}

void print_table(const RatioReporter& times) {
    std::printf("a frame of the contact picker flinging at 240 x 320, rows %d pixels tall\n",
                row_height);
    for (const char* name : {"picker frame, 10 contacts", "picker frame, 1000 contacts"}) {
        if (const std::optional<double> copies = times.ratio("memcpy 240x320", name)) {
            std::printf("%-30s %6.2f full-frame copies\n", name, *copies);
        }
    }
    if (const std::optional<double> ratio =
            times.ratio("picker frame, 10 contacts", "picker frame, 1000 contacts")) {
        std::printf("1000 contacts / 10 contacts   %6.2fx  <= 1.20x %s\n", *ratio,
                    *ratio <= 1.2 ? "met" : "NOT MET");
    }
}

} // namespace

int main(int argc, char** argv) {
    const int result = run_ratio_benchmarks(argc, argv, register_all, print_table);
    device.reset();
    application.reset();
    return result;
}
