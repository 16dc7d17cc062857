#pragma once
// The sheet's drawing rules: how the paper and the entities on it look, written once for
// everything that draws them (the SVG sheet, the PDF print, the drawing window), so that
// the three show the same sheet. Lengths are paper millimetres; the sheet's y points down.
//
// - Where things lie: the paper at 1:1, a drawing point x, y at (x - origin x) * plot
//   scale, (origin y - y) * plot scale from the paper's upper-left corner (Placement).
// - A pen: the entity's colour (24 bits, the high byte dropped), its pen width (the width
//   table's; a width outside the table or not positive draws as kEntityLine), the dash
//   pattern of its line type (Pen). The frame's pen comes from the frame's colour, width
//   number (kFrameLine for a number outside the table) and line type (its style; 0 draws
//   no frame).
// - A line type's dash pattern: its pens Pen00.. up to the first that is not positive, in
//   tenths of a millimetre, pen on, pen off, ...; an odd count repeats as a whole (on,
//   off, on, then off, on, off); none for solid or a number outside the table.
// - A text's reference point (its genten): genten % 4 the horizontal place (0 left, 1
//   centre, 2 right), genten / 4 the vertical one (0 bottom, 1 middle, 2 top); other
//   values count as left or bottom. The text starts `advance_share` of its advance to the
//   left of the point and its baseline lies `baseline_em` ems below it.
// - The layers in drawing order: the shown layers that hold entities, by number; within a
//   layer the entities in drawing order.
#include <array>
#include <cstdint>
#include <vector>

#include "host/drawing/drawing.h"

namespace host::sheet {

constexpr double kEntityLine = 0.18;  // the pen of a width number outside the table
constexpr double kFrameLine = 0.35;   // the frame's pen when its width number is none
constexpr double kDotRadius = 0.3;    // a point's dot
// The paper an unknown paper type is drawn on: the host's default, A3 landscape.
constexpr PaperSize kDefaultPaper{420, 297};

// The drawing's plot scale, 1 when it is not a positive number.
double plot_scale(const Drawing& d);

struct Placement {
    // The drawing's paper and plot scale, the scale multiplied by `factor` (a print's own
    // scale) about the paper's upper-left corner.
    explicit Placement(const Drawing& d, double factor = 1);

    PaperSize paper;
    double scale;  // paper millimetres per drawing unit
    double org_x, org_y;

    double x(double drawing_x) const { return (drawing_x - org_x) * scale; }
    double y(double drawing_y) const { return (org_y - drawing_y) * scale; }
};

struct Dashes {
    std::array<double, 14> lengths{};  // pen on, pen off, ... (millimetres)
    int count = 0;                     // 0: solid

    bool solid() const { return count == 0; }
    // The pattern with an odd count written out twice, as it is drawn.
    std::vector<double> drawn() const;
    bool operator==(const Dashes&) const = default;
};

// A line type's dash pattern.
Dashes dashes(const Drawing& d, int32_t ltype);

struct Pen {
    int32_t rgb = 0;   // red in the low byte
    double width = 0;  // millimetres
    int32_t ltype = 0;
};

// The pen an entity is drawn with, and the frame's; a frame of style 0 is not drawn.
Pen pen(const EntityView& v);
Pen frame_pen(const Drawing& d);
bool frame_drawn(const Drawing& d);

struct Anchor {
    enum Across { kLeft, kCentre, kRight } across = kLeft;
    enum Up { kBottom, kMiddle, kTop } up = kBottom;

    // The share of the text's advance it starts left of its reference point: 0, 1/2, 1.
    double advance_share() const;
    // How far its baseline lies below the reference point, in ems.
    double baseline_em() const;
};

Anchor anchor(int16_t genten);

// The shown layers that hold entities, in drawing order.
std::vector<int32_t> layers_in_order(const Drawing& d);

}  // namespace host::sheet
