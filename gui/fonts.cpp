/*
 * Maps the forms' font names to the IPAex fonts and lays out text in fixed cells. A full-width
 * character takes one cell, the font's pixel size, and any other character takes half a cell.
 * fixed_pitch_width and draw_fixed_pitch share full_width, so a measured width always matches the
 * drawn one.
 */
#include "gui/fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace gui {

namespace {
constexpr const char* kGothic = "IPAexGothic";
constexpr const char* kMincho = "IPAexMincho";
}  // namespace

QFont dialog_font(const std::string& name, double points, const Metrics& metrics) {
    // Only names containing "明朝" get Mincho; every other name, including an empty one, gets
    // Gothic.
    QFont font(name.find("明朝") != std::string::npos ? kMincho : kGothic);
    // A size of zero or less falls back to 9 points.
    font.setPixelSize(metrics.font_pixels(points > 0 ? points : 9));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont window_font(const Metrics& metrics) {
    return dialog_font("ＭＳ Ｐゴシック", 9, metrics);
}

// "ＭＳ ゴシック" gives true and "ＭＳ Ｐゴシック" gives false; names with neither word are never fixed-pitch.
bool fixed_pitch(const std::string& name) {
    return name.find("ゴシック") != std::string::npos || name.find("明朝") != std::string::npos
               ? name.find("Ｐ") == std::string::npos
               : false;
}

bool full_width(char32_t cp) {
    if (cp >= 0xFF61 && cp <= 0xFFDC) return false;  // half-width katakana and forms
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

int fixed_pitch_width(const QString& text, const QFont& font) {
    const int cell = font.pixelSize();
    int width2 = 0;  // in half cells
    for (char32_t cp : text.toUcs4())
        width2 += full_width(cp) ? 2 : 1;
    // Half cells are rounded up: for "A漢" at a 13-pixel cell, 3 half cells make (39+1)/2 = 20
    // pixels.
    return (width2 * cell + 1) / 2;
}

void draw_fixed_pitch(QPainter& painter, const QRect& rect, Qt::Alignment align,
                      const QString& text, const QFont& font) {
    painter.save();
    painter.setFont(font);
    const QFontMetrics fm(font);
    const int cell = font.pixelSize();
    const int width = fixed_pitch_width(text, font);
    double x = rect.left();
    if (align & Qt::AlignRight)
        x = rect.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2.0;
    int baseline = rect.top() + fm.ascent();
    if (align & Qt::AlignVCenter)
        baseline = rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent();
    else if (align & Qt::AlignBottom)
        baseline = rect.bottom() + 1 - fm.descent();
    for (char32_t cp : text.toUcs4()) {
        const QString ch = QString::fromUcs4(&cp, 1);
        const double cell_width = full_width(cp) ? cell : cell / 2.0;
        // Blanks only advance the pen, which is how half-width blanks line up the colons.
        if (cp != U' ') {
            // Each character centred in its cell, as a fixed-pitch font draws it.
            const double glyph = fm.horizontalAdvance(ch);
            painter.drawText(QPointF(x + (cell_width - glyph) / 2, baseline), ch);
        }
        x += cell_width;
    }
    painter.restore();
}

}  // namespace gui
