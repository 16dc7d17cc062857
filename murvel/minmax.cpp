// Bounding boxes of drawing items and the frame of a text block.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "murvel/internal.h"

using namespace murvel;

namespace {

// Sets one axis of a box to the range of two values.
void set_range(double a, double b, double* min, double* max) {
    *min = std::min(a, b);
    *max = std::max(a, b);
}

// The z range of a plane item at elevation z with height h.
void set_height(double z, double h, double* minz, double* maxz) {
    // h may be negative: z = 5 and h = -2 give the z range 3 to 5, because set_range orders its
    // two values.
    set_range(z, z + h, minz, maxz);
}

}  // namespace

extern "C" {

// Leaves an inverted box, with each minimum at the largest finite double and each maximum at its
// negative. GetMinmaxText clears with it before widening the box by its corners through
// SetMinmaxXYZ.
void MURVEL_CALL ClearMinmax(double* minx, double* miny, double* minz, double* maxx, double* maxy,
                             double* maxz) {
    constexpr double kMax = 1.7976931348623157e308;
    *minx = *miny = *minz = kMax;
    *maxx = *maxy = *maxz = -kMax;
}

void MURVEL_CALL SetMinmaxXYZ(double x, double y, double z, double* minx, double* miny,
                              double* minz, double* maxx, double* maxy, double* maxz) {
    murvel_widen_box_(x, y, z, minx, miny, minz, maxx, maxy, maxz);
}

// A point's box has no extent: each minimum equals its maximum.
void MURVEL_CALL GetMinmaxPoint(double x, double y, double z, double* minx, double* miny,
                                double* minz, double* maxx, double* maxy, double* maxz) {
    *minx = *maxx = x;
    *miny = *maxy = y;
    *minz = *maxz = z;
}

// The x and y ranges come from the two endpoints in either order, and z and h give the z range as
// for the other plane items.
void MURVEL_CALL GetMinmaxLine(double x1, double y1, double x2, double y2, double z, double h,
                               double* minx, double* miny, double* minz, double* maxx, double* maxy,
                               double* maxz) {
    set_range(x1, x2, minx, maxx);
    set_range(y1, y2, miny, maxy);
    set_height(z, h, minz, maxz);
}

void MURVEL_CALL GetMinmaxCircle(double cx, double cy, double r, double z, double h, double* minx,
                                 double* miny, double* minz, double* maxx, double* maxy,
                                 double* maxz) {
    *minx = cx - r;
    *maxx = cx + r;
    *miny = cy - r;
    *maxy = cy + r;
    set_height(z, h, minz, maxz);
}

void MURVEL_CALL GetMinmaxArc(double cx, double cy, double r, double sa, double ea, double z,
                              double h, double* minx, double* miny, double* minz, double* maxx,
                              double* maxy, double* maxz) {
    // Both angles go through NormalizeDegree before the checks below compare them with 90, 180 and
    // 270 degrees.
    NormalizeDegree(&sa);
    NormalizeDegree(&ea);
    set_height(z, h, minz, maxz);
    // The box starts as that of the two endpoints, the point at angle a being (cx + r cos a, cy +
    // r sin a). The checks below widen it to each axis extreme the arc passes going
    // counterclockwise from sa to ea.
    set_range(cx + r * std::cos(sa * kDegToRad), cx + r * std::cos(ea * kDegToRad), minx, maxx);
    set_range(cy + r * std::sin(sa * kDegToRad), cy + r * std::sin(ea * kDegToRad), miny, maxy);
    if (sa < ea) {
        // Example: sa = 30 and ea = 120 give x from -0.5r to 0.866r and y from 0.5r to 0.866r
        // about the centre; the arc passes 90 degrees, so maxy becomes cy + r.
        if (sa <= 90 && 90 <= ea) *maxy = cy + r;
        if (sa <= 180 && 180 <= ea) *minx = cx - r;
        if (sa <= 270 && 270 <= ea) *miny = cy - r;
    } else if (sa > ea) {
        // The arc passes 0 degrees.
        *maxx = cx + r;
        // An axis angle is passed unless it lies in the gap from ea to sa that the arc skips; sa =
        // 300 and ea = 60 pass only 0. Equal angles take neither branch and keep the box of the
        // single endpoint.
        if (!(ea <= 90 && 90 <= sa)) *maxy = cy + r;
        if (!(ea <= 180 && 180 <= sa)) *minx = cx - r;
        if (!(ea <= 270 && 270 <= sa)) *miny = cy - r;
    }
}

// Fills five corner points, the last repeating the first, so xs and ys must each hold five
// doubles; z is not used. For empty text all five points stay at the anchor.
void MURVEL_CALL GetTextCorner(const char* text, double x, double y, double /*z*/, double height,
                               double width, double spacing, double linespace, double angle,
                               int16_t align, double* xs, double* ys) {
    for (int i = 0; i < 5; ++i) {
        xs[i] = x;
        ys[i] = y;
    }
    if (text[0] == '\0') return;

    // Measure: the widest line W and the number of line breaks.
    double widest = 0, line = 0;
    // Closes a line by taking back the spacing after its last character, so "ABC" with width 5 and
    // spacing 1 measures 3 x 6 - 1 = 17.
    const auto end_line = [&] {
        if (line >= spacing) line -= spacing;
        if (line > widest) widest = line;
    };
    long breaks = 0;
    bool last_was_break = false;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A double-byte character counts as one character of the given width. A lead byte just
        // before the terminator ends the measuring without being counted.
        if (is_lead_byte(c)) {
            if (text[i + 1] == '\0') break;
            ++i;
        } else if (c == '\r') {
            end_line();
            line = 0;
            ++breaks;
            last_was_break = true;
            continue;
        }
        line += width + spacing;
        last_was_break = false;
    }
    end_line();
    // A break at the very end opens no new line, so AB followed by a carriage return is one line.
    if (last_was_break) --breaks;
    // n lines take n heights and n - 1 line spaces: height 10, linespace 2 and two breaks give 3 x
    // 12 - 2 = 34.
    const double block =
        breaks > 0 ? (height + linespace) * static_cast<double>(breaks + 1) - linespace : height;

    // align packs two offsets: align / 4 sets the offset up the block and align % 4 the offset
    // along the lines, 1 meaning half and 2 all of it. Any other value, 3 or a negative one, gives
    // no offset.
    const int v = align / 4, hz = align % 4;
    const double ov = v == 1 ? block / 2 : (v == 2 ? block : 0);
    const double oh = hz == 1 ? widest / 2 : (hz == 2 ? widest : 0);
    const double c = std::cos(angle * kDegToRad), s = std::sin(angle * kDegToRad);
    // The anchor minus the offsets rotated by angle, with (c, s) along the lines and (-s, c) up
    // the block; at angle 0 with align 5 this is (x - W/2, y - block/2).
    const double x0 = x - (c * oh - s * ov), y0 = y - (c * ov + s * oh);
    const double ux = -s * block, uy = c * block;   // up the block
    const double rx = c * widest, ry = s * widest;  // along the lines
    // The corners run start, up, opposite, along and back to start, forming a closed outline.
    xs[0] = x0;
    ys[0] = y0;
    xs[1] = x0 + ux;
    ys[1] = y0 + uy;
    xs[2] = x0 + rx + ux;
    ys[2] = y0 + ry + uy;
    xs[3] = x0 + rx;
    ys[3] = y0 + ry;
    xs[4] = x0;
    ys[4] = y0;
}

// The box of the rotated frame: all five corners widen it at the single height z, so minz and maxz
// both end at z.
void MURVEL_CALL GetMinmaxText(const char* text, double x, double y, double z, double height,
                               double width, double spacing, double linespace, double angle,
                               int16_t align, double* minx, double* miny, double* minz,
                               double* maxx, double* maxy, double* maxz) {
    double xs[5], ys[5];
    GetTextCorner(text, x, y, z, height, width, spacing, linespace, angle, align, xs, ys);
    ClearMinmax(minx, miny, minz, maxx, maxy, maxz);
    for (int i = 0; i < 5; ++i)
        SetMinmaxXYZ(xs[i], ys[i], z, minx, miny, minz, maxx, maxy, maxz);
}

// A rectangle item lies at z = 0 whatever its corners are.
void MURVEL_CALL GetMinmaxRectItem(double x1, double y1, double x2, double y2, double* minx,
                                   double* miny, double* minz, double* maxx, double* maxy,
                                   double* maxz) {
    set_range(x1, x2, minx, maxx);
    set_range(y1, y2, miny, maxy);
    *minz = *maxz = 0;
}

void MURVEL_CALL GetMinmax3DLine(double x1, double y1, double z1, double x2, double y2, double z2,
                                 double* minx, double* miny, double* minz, double* maxx,
                                 double* maxy, double* maxz) {
    set_range(x1, x2, minx, maxx);
    set_range(y1, y2, miny, maxy);
    set_range(z1, z2, minz, maxz);
}

}  // extern "C"
