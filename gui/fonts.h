#pragma once
// The dialogs' fonts on this desktop. The forms name the fonts of the platform they were
// designed on ("ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ 明朝"); here the Japanese IPAex
// fonts stand in for them, at the size in points the control asks for. The fonts without
// the "Ｐ" are fixed-pitch, and captions rely on it: labels line up their colons with
// half-width blanks, which take half the width of a full-width character. IPAex spaces
// its Latin letters proportionally, so such captions are laid out here cell by cell.
#include <QFont>
#include <QRect>
#include <QString>
#include <string>

#include "gui/units.h"

class QPainter;

namespace gui {

// The stand-in font for a font name of the forms, at a size in points.
QFont dialog_font(const std::string& name, double points, const Metrics& metrics);
// A window's own font, which its controls start from: the forms' usual 9-point "ＭＳ Ｐゴシック".
QFont window_font(const Metrics& metrics);
// Whether the named font is a fixed-pitch one (half-width characters half a cell wide).
bool fixed_pitch(const std::string& name);

// A character that takes a full cell in a fixed-pitch Japanese font.
bool full_width(char32_t cp);
// The width of a text laid out cell by cell in the font (a full cell is the pixel size).
int fixed_pitch_width(const QString& text, const QFont& font);
// Draws a text cell by cell inside `rect`, aligned as `align` says (one line).
void draw_fixed_pitch(QPainter& painter, const QRect& rect, Qt::Alignment align,
                      const QString& text, const QFont& font);

}  // namespace gui
