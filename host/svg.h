#pragma once
// The reference host's drawing as an SVG file, for a person to open in a browser and see
// what was plotted. Everything is in drawing units: the content sits in one group that
// flips the y axis (transform "scale(1 -1)"), so every coordinate in the file is the
// drawing's own and y points up on screen; the view box covers the paper frame and every
// entity, with a small margin, and the document's size is the paper's size in millimetres.
//
// Elements, each with a class naming what it is:
// - "paper": the paper frame, a rect at the paper origin (its upper-left corner) of the
//   paper size divided by the plot scale, stroked in the frame's colour (none when the
//   frame's style is 0);
// - "point": a small filled circle at x1, y1;
// - "line": a line from x1, y1 to x2, y2; "segment": the same for a segment of a complex
//   entity;
// - "circle": a circle at x1, y1 of radius r;
// - "arc": a path counter-clockwise from sdeg to edeg on the circle at x1, y1 of radius r;
// - "text": the text, placed by transform "translate(x1 y1) rotate(Kaiten) scale(1 -1)";
//   its font size is the character height (paper millimetres) divided by the plot scale;
//   its anchor follows the reference code genten: genten / 4 is the vertical place of the
//   reference point (0 bottom, 1 middle, 2 top) and genten % 4 the horizontal one (0 left,
//   1 centre, 2 right); other values count as bottom or left.
// A primitive of a dimension carries its number in data-dimension. Strokes and fills take
// the entity's colour from the colour table (high byte dropped). Deleted entities, entities
// on hidden layers, other kinds and entities with coordinates that are not finite are left
// out. Texts are written as UTF-8 with XML escapes; invalid bytes become U+FFFD.
#include <filesystem>
#include <string>

#include "host/drawing.h"

namespace host {

std::string to_svg(const Drawing& drawing);

// Writes the SVG to a file (through a temporary file renamed over it); throws
// std::runtime_error naming the file when it cannot be written.
void write_svg(const Drawing& drawing, const std::filesystem::path& file);

}  // namespace host
