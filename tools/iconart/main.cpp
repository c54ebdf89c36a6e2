// iconart: draws the device's stock icons and writes them as PNG resource files. The build runs it
// to lay out the resource-only libraries of the device root:
//   iconart DEVICE_ROOT
// writes Windows/outres.dll/icon/{10000,10001,10002}.png (contacts, tasks, calendar),
// Windows/ceshell.dll/icon/1.png (the default application icon),
// Windows/standin.exe.res/icon/100.png (the stand-in program's own icon) and
// Program Files/Hearthpane/Hearthpane.exe.res/icon/130.png (the shell's own icon).
#include "ce/gdi/png_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

constexpr int side = 64;

struct Color {
    std::uint8_t r, g, b, a;
};

// A shape answers whether a point (in icon pixels) lies inside it.
using Shape = std::function<bool(double x, double y)>;

class Canvas {
public:
    Canvas()
        : pixels_(static_cast<std::size_t>(side) * side * 4, 0) {}

    // Paints the shape over what is there, 4 x 4 samples per pixel for smooth edges.
    void fill(const Shape& shape, Color color) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        inside += shape(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
                    }
                }
                if (inside > 0) {
                    blend(x, y, color, inside / 16.0);
                }
            }
        }
    }

    bool save(const std::filesystem::path& file) const {
        std::filesystem::create_directories(file.parent_path());
        return ce::write_png_file(file, side, side, 4, pixels_.data());
    }

private:
    void blend(int x, int y, Color color, double coverage) {
        auto* p = &pixels_[(static_cast<std::size_t>(y) * side + x) * 4];
        const double src_a = color.a / 255.0 * coverage;
        const double dst_a = p[3] / 255.0;
        const double out_a = src_a + dst_a * (1 - src_a);
        if (out_a <= 0) {
            return;
        }
        const std::array<double, 3> src = {double(color.r), double(color.g), double(color.b)};
        for (int i = 0; i < 3; ++i) {
            const double value = (src[i] * src_a + p[i] * dst_a * (1 - src_a)) / out_a;
            p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
        }
        p[3] = static_cast<std::uint8_t>(std::lround(out_a * 255));
    }

    std::vector<std::uint8_t> pixels_;
};

Shape rect(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

Shape rounded(double left, double top, double right, double bottom, double radius) {
    return [=](double x, double y) {
        if (x < left || x >= right || y < top || y >= bottom) {
            return false;
        }
        const double cx = std::clamp(x, left + radius, right - radius);
        const double cy = std::clamp(y, top + radius, bottom - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape circle(double cx, double cy, double radius) {
    return [=](double x, double y) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

// A stroke of the given width from (x0, y0) to (x1, y1), with round ends.
Shape line(double x0, double y0, double x1, double y1, double width) {
    return [=](double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double t =
            std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        const double px = x0 + t * dx - x, py = y0 + t * dy - y;
        return px * px + py * py <= width * width / 4;
    };
}

constexpr Color white{255, 255, 255, 255};
constexpr Color shadow{0, 0, 0, 60};

Canvas contacts() {
    Canvas canvas;
    canvas.fill(rounded(6, 7, 60, 61, 9), shadow);
    canvas.fill(rounded(4, 4, 58, 58, 9), {52, 120, 198, 255});
    canvas.fill(circle(31, 23, 10), white);
    canvas.fill(
        [](double x, double y) {
            return y >= 36 && y < 50 &&
                   ((x - 31) * (x - 31)) / (18.0 * 18.0) + ((y - 50) * (y - 50)) / (15.0 * 15.0) <=
                       1;
        },
        white);
    return canvas;
}

Canvas tasks() {
    Canvas canvas;
    canvas.fill(rounded(10, 7, 58, 62, 5), shadow);
    canvas.fill(rounded(8, 5, 56, 60, 5), {236, 236, 228, 255});
    canvas.fill(rounded(22, 2, 42, 11, 3), {120, 120, 120, 255});
    const Color check{46, 160, 67, 255};
    const Color ink{90, 90, 90, 255};
    for (int row = 0; row < 3; ++row) {
        const double y = 22 + row * 13;
        canvas.fill(line(14, y, 18, y + 4, 3), check);
        canvas.fill(line(18, y + 4, 25, y - 4, 3), check);
        canvas.fill(rect(30, y - 1, 50, y + 2), ink);
    }
    return canvas;
}

Canvas calendar() {
    Canvas canvas;
    canvas.fill(rounded(6, 8, 60, 62, 6), shadow);
    canvas.fill(rounded(4, 6, 58, 60, 6), white);
    canvas.fill([](double x, double y) { return rounded(4, 6, 58, 60, 6)(x, y) && y < 20; },
                {214, 58, 48, 255});
    canvas.fill(rounded(15, 2, 19, 12, 2), {70, 70, 70, 255});
    canvas.fill(rounded(43, 2, 47, 12, 2), {70, 70, 70, 255});
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            const double x = 10 + column * 9.5, y = 25 + row * 8.5;
            canvas.fill(rect(x, y, x + 6, y + 5), {150, 150, 150, 255});
        }
    }
    return canvas;
}

Canvas application() {
    Canvas canvas;
    canvas.fill(rounded(6, 10, 62, 58, 4), shadow);
    canvas.fill(rounded(4, 8, 60, 56, 4), {200, 204, 210, 255});
    canvas.fill(rect(4, 12, 60, 20), {60, 90, 150, 255});
    canvas.fill(rounded(4, 8, 60, 16, 4), {60, 90, 150, 255});
    canvas.fill(rect(8, 24, 56, 52), white);
    return canvas;
}

Canvas standin() {
    Canvas canvas;
    canvas.fill(rounded(6, 6, 62, 62, 12), shadow);
    canvas.fill(rounded(4, 4, 60, 60, 12), {58, 150, 92, 255});
    canvas.fill(circle(32, 32, 14), white);
    canvas.fill(circle(32, 32, 8), {58, 150, 92, 255});
    return canvas;
}

// A house with a glowing window: the shell's own icon.
Canvas hearthpane() {
    Canvas canvas;
    const auto roof = [](double x, double y) {
        return y >= 6 && y < 30 && std::abs(x - 32) <= (y - 6) * 26.0 / 24.0;
    };
    canvas.fill(
        [&](double x, double y) { return roof(x - 2, y - 2) || rect(12, 30, 54, 60)(x, y); },
        shadow);
    canvas.fill(roof, {196, 72, 44, 255});
    canvas.fill(rect(10, 28, 54, 58), {236, 222, 196, 255});
    canvas.fill(rounded(18, 34, 34, 50, 2), {250, 196, 64, 255});
    canvas.fill(rect(25, 34, 27, 50), {120, 84, 60, 255});
    canvas.fill(rect(18, 41, 34, 43), {120, 84, 60, 255});
    canvas.fill(rounded(39, 38, 49, 58, 2), {120, 84, 60, 255});
    return canvas;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconart DEVICE_ROOT\n");
        return 2;
    }
    const std::filesystem::path windows = std::filesystem::path(argv[1]) / "Windows";
    const std::filesystem::path programs = std::filesystem::path(argv[1]) / "Program Files";
    const struct {
        std::filesystem::path file;
        Canvas (*draw)();
    } icons[] = {
        {windows / "outres.dll" / "icon" / "10000.png", contacts},
        {windows / "outres.dll" / "icon" / "10001.png", tasks},
        {windows / "outres.dll" / "icon" / "10002.png", calendar},
        {windows / "ceshell.dll" / "icon" / "1.png", application},
        {windows / "standin.exe.res" / "icon" / "100.png", standin},
        {programs / "Hearthpane" / "Hearthpane.exe.res" / "icon" / "130.png", hearthpane},
    };
    for (const auto& icon : icons) {
        if (!icon.draw().save(icon.file)) {
            std::fprintf(stderr, "iconart: cannot write %s\n", icon.file.c_str());
            return 1;
        }
    }
    return 0;
}
