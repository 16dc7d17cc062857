#pragma once
// The reference host's print: the paper as a PDF page, what the host's print commands
// (direct print, preview) give when the host has a print folder (HostSettings::print_folder).
// The page is the paper at 1:1 (A0..A4 as laid out), drawn by the sheet's rules as the SVG
// sheet draws it (host/drawing/sheet.h): the frame, then the entities of the shown layers
// in layer order with their colours, pen widths, dash patterns and texts (height, width
// factor, angle, reference point). Texts take their font when the system has it with
// TrueType outlines, else IPAex Gothic (IPAex Mincho for a Mincho font), so Japanese always
// renders; the glyphs used are embedded (host/files/pdf_font.h).
//
// The print settings that apply (PrintSettings):
// - scale: ScaleMode 0 prints at the drawing's plot scale (the paper at 1:1); any other
//   mode multiplies that by PlotScalePrint, about the paper's upper-left corner;
// - area: with nPrintArea set, only the drawing's rectangle dPrintX1, dPrintY1 ..
//   dPrintX2, dPrintY2 is printed (what lies outside is cut off), where it lies on the page;
// - colour: ColorMode 0 prints in colour, any other mode in black; with nWidthColor set a
//   line's pen width is that of its colour's entry in the colour table (PenWidth is a width
//   number) instead of its own.
//
// The page is written as it is drawn, one entity at a time, and compressed on its way to
// the file: the memory a print takes does not grow with the drawing. What lies wholly off
// the printed area is left out (it would not show); what would show but cannot be drawn
// on the paper (a radius, a text or a place beyond a kilometre of paper) is left out and
// counted. The file is written through a temporary file renamed over it.
#include <cstddef>
#include <filesystem>
#include <string>

#include "host/drawing/drawing.h"

namespace host::pdf {

// Whether this build can print (it needs fontconfig, FreeType and zlib).
bool available();

struct Printed {
    size_t left_out = 0;  // entities that cannot be drawn on the paper
};

// What a print left out, for a message; empty when it left out nothing.
std::string describe(const Printed& printed);

// Prints the paper to `file`. std::runtime_error naming the file when it cannot be written.
Printed print(const Drawing& drawing, const std::filesystem::path& file);

// The file a print command writes in the print folder: the document's title (characters a
// file name may not hold replaced), "-preview" for a preview, and the command's number.
std::filesystem::path print_file(const Drawing& drawing, bool preview, int32_t number);

}  // namespace host::pdf
