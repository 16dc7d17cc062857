#pragma once
// The plot the DXF writer benchmark writes, as plain values: per survey point a circle mark,
// its name and its elevation, each on its layer in its colour, as the coordinate plot
// draws them. dxf_write_bench fills the host's drawing with it and writes it with the
// host's writer; dxf_floor, the plain program beside it, writes the same bytes from these
// values without the host. Nothing here uses the project.
#include <cstdint>
#include <cstdio>
#include <string>

namespace dxf_plot {

// The drawing at 1:500 on A3; texts 2.5 mm high on the paper.
inline constexpr double kScale = 1 / 500.0;
inline constexpr double kRadius = 172.5;
inline constexpr double kHeight = 2.5;
inline constexpr double kNameDx = 250, kNameDy = 150, kElevationDy = -450;
inline constexpr const char* kFont = "IPAexGothic";

// The three layers and what each entity on them says of its colour: the host's colour
// number, and in the file its colour index and true colour (red, green and blue of the
// host's table).
struct Layer {
    int number;
    const char* name;
    int color, index, true_color;
};
inline constexpr Layer kMarks{1, "基準点", 2, 1, 0xFF0000};
inline constexpr Layer kNames{2, "点名", 4, 5, 0x0000FF};
inline constexpr Layer kElevations{3, "標高", 3, 3, 0x00A000};

struct Point {
    double x, y;
    char name[24];
    char elevation[48];
};

// The i-th point: drawing millimetres spread over some 60 km, a name, an elevation.
inline Point point(int64_t i) {
    Point p;
    p.x = 20000 + static_cast<double>(i % 1000) * 61.7 + static_cast<double>(i) * 1e-4;
    p.y = 30000 + static_cast<double>(i / 1000) * 43.3 + static_cast<double>(i % 7) * 0.125;
    std::snprintf(p.name, sizeof p.name, "P%lld", static_cast<long long>(i + 1));
    std::snprintf(p.elevation, sizeof p.elevation, "%lld.%02lld",
                  static_cast<long long>(10 + i % 90), static_cast<long long>(i % 100));
    return p;
}

}  // namespace dxf_plot
