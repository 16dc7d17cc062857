#pragma once
// The reference host's drawing as an SVG sheet: the paper at 1:1, to open in a browser or
// print at scale, drawn by the sheet's rules (host/drawing/sheet.h: where entities lie,
// pens, dash patterns, a text's reference point, the layers in order). The page is the
// paper in millimetres (A0..A4, portrait or landscape as the paper is laid out); every
// coordinate is paper millimetres from the paper's upper-left corner, y pointing down.
// Entities off the paper are written all the same (outside the page, where a viewer clips
// them); they never change the page.
//
// Elements, each with a class naming what it is:
// - "sheet": the white page; "paper": the paper frame, a rect over the page stroked in the
//   frame's colour, line type and width (stroke "none" when the frame's style is 0);
// - one group per layer that holds entities, class "layer", id "layer" and the number,
//   its name as the group's title, in layer-number order; a hidden layer's entities are
//   not written (the sheet shows what prints);
// - in the groups: "point" a small dot at x1, y1; "line" and "segment" (of a complex
//   entity) lines; "circle"; "arc" a path counter-clockwise from sdeg to edeg; "text" the
//   text placed by transform "translate(x y) rotate(-angle) scale(width factor 1)", its
//   font size the character height in paper millimetres, its family the entity's font
//   with sans-serif as the fallback, its reference point as text-anchor (start, middle,
//   end) and its baseline's shift as dy, in ems.
// Strokes and fills take the entity's pen: its colour, its width, its line type's dash
// pattern as stroke-dasharray. A primitive of a dimension carries its number in
// data-dimension. Texts are UTF-8 with XML escapes; invalid bytes become U+FFFD.
//
// The sheet is written as a stream, one entity at a time: the memory it takes does not
// grow with the drawing.
#include <filesystem>
#include <string>

#include "host/drawing/drawing.h"
#include "host/files/text_out.h"

namespace host {

void write_svg(const Drawing& drawing, TextOut& out);
std::string to_svg(const Drawing& drawing);

// Writes the SVG to a file through a temporary file renamed over it; throws
// std::runtime_error naming the file when it cannot be written.
void write_svg(const Drawing& drawing, const std::filesystem::path& file);

}  // namespace host
