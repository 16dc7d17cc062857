#pragma once
// The reference host's drawing as DXF, the exchange file other CAD programs open: written
// when a document is saved under a name ending ".dxf" (or the runner asks), read back when
// such a document is opened.
//
// The file (version AC1021: texts are UTF-8, Japanese included):
// - Units: the drawing's own, millimetres ($INSUNITS 4, $MEASUREMENT 1). The paper lies
//   where the host's paper lies, paper size over plot scale: $LIMMIN/$LIMMAX are its
//   corners, the layer "用紙枠" holds its frame (a closed polyline in the frame's colour,
//   line type and width), and the layouts' plot settings name its size in millimetres with
//   the plot scale, so the drawing plotted at that scale is the sheet. Line-type patterns
//   and text heights are the paper's millimetres, the pattern scale $LTSCALE and the text
//   heights being divided by the plot scale. $USERI1, $USERI2 and $USERR1 hold the host's
//   paper type, paper direction and plot scale for the way back.
// - Layers: "0", the frame layer, and one layer per host layer an entity lies on, named as
//   the host's layer table names it (characters a layer name may not hold become "_", a
//   name taken already gets "_" and the layer number), with the layer's colour (nearest
//   colour index, negative when the layer is hidden, and the 24-bit colour), line type and
//   lock. Line types: the host's line types by name with their dash patterns. Text styles:
//   "Standard" and one per font name of the texts, the font's family name in the style.
// - Entities, in drawing order: POINT, LINE (lines and segments of complex entities),
//   CIRCLE, ARC and TEXT (height, width factor, angle, style, the reference point as the
//   text's alignment); each on its layer with its line type, colour (nearest colour index
//   and the 24-bit colour) and lineweight (the pen width, to the nearest lineweight).
// - Extended data of the application "TESSARK" carries what the standard groups cannot: a
//   layer's and a line type's host number, a layer's name when it had to change, and for
//   an entity the colour, line type and width numbers, the kind (segment, numeric text),
//   the package flag and the text reference point whenever reading the standard groups
//   would not give them back. So a file of this host reads back into the same entities;
//   group numbers, undo steps and the text style's other settings are not carried.
//
// Reading takes DXF text of any version (binary DXF is refused): the header's paper and
// plot scale, the layer, line-type and style tables, and the entities POINT, LINE, CIRCLE,
// ARC and TEXT of the model space; other entities and the frame layer are passed over.
// Texts decode the %%, ^ and \U+ notations. Files of other programs keep their standard
// line types by name and their standard colours by number (dxf_mapping.h) and their layer
// "0". The reader is bounded (line length, entity count) and reports a malformed file,
// or one cut short of its EOF, with its line number.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/drawing/drawing.h"
#include "host/files/text_out.h"

namespace host::dxf {

// The application name of the extended data and the frame's layer.
inline constexpr std::string_view kApplication = "TESSARK";
inline constexpr std::string_view kFrameLayer = "用紙枠";

void write(const Drawing& drawing, TextOut& out);
std::string to_dxf(const Drawing& drawing);
// Writes the file through a temporary file renamed over it: nothing half-written is ever
// left. std::runtime_error naming the file and the cause on failure.
void save(const Drawing& drawing, const std::filesystem::path& file);

// A file that is no DXF this reader understands.
class ReadError : public std::runtime_error {
  public:
    ReadError(uint64_t line, const std::string& what);
    uint64_t line() const { return line_; }

  private:
    uint64_t line_;
};

struct ReadSummary {
    size_t entities = 0;  // entities added to the drawing
    size_t skipped = 0;   // entities of kinds the host does not keep
};

// The source of a DXF's lines: the next line without its ending, false at the end.
using LineSource = std::function<bool(std::string_view& line)>;

// Reads a DXF into `into`, which should be a new document: its tables take the file's
// layers, its entities the file's, its paper and plot scale the header's. ReadError when
// the file is malformed or ends before its EOF; `into` is then left as it was.
ReadSummary read(const LineSource& lines, Drawing& into);
ReadSummary read_text(std::string_view text, Drawing& into);
// Reads a file: RuntimeError when it cannot be read, ReadError when it is malformed.
ReadSummary open(const std::filesystem::path& file, Drawing& into);

// Whether a document name names a DXF file (ends in ".dxf", any case).
bool is_dxf_name(std::string_view name);

}  // namespace host::dxf
