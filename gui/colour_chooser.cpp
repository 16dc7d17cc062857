/*
 * Shows a QColorDialog for the host's colour dialog and turns the colour picked into a number from
 * the drawing's colour table. choose_colour loads up to 48 table entries as the dialog's basic
 * colours, opens it on the colour last picked, and places it at the requested point. The selected
 * colour is packed as 0x00BBGGRR and passed to nearest_colour. install_colour_chooser stores a
 * lambda that holds the drawing by reference in drawing.dialog.colour_chooser, so each request
 * from the host runs choose_colour and `answered` hears its result.
 */
#include "gui/colour_chooser.h"

#include <QColorDialog>
#include <limits>

#include "gui/screen_fit.h"
#include "gui/units.h"

namespace gui {

namespace {
// Only table numbers 0 to 47 fill the basic colours; higher entries are still matched by
// nearest_colour.
constexpr int kBasicColours = 48;  // what QColorDialog offers as basic colours

int32_t rgb_of_entry(const host::ColorEntry& c) {
    // Keeps the low 24 bits, the three colour bytes.
    return c.rgb & 0xFFFFFF;
}
}  // namespace

// Sums the squared differences of the three bytes. The strict < keeps the lowest number among
// equal distances, and an exact match has distance 0, so no later entry can beat it. Example:
// 0x0000FF against an entry of 0x0000FE gives 1. Missing entries are skipped, and when none exist
// the result is 0.
int32_t nearest_colour(const host::Drawing& drawing, int32_t rgb) {
    const auto part = [](int32_t v, int shift) { return (v >> shift) & 0xFF; };
    int32_t best = 0;
    long best_distance = std::numeric_limits<long>::max();
    for (int32_t n = 0; n < host::Drawing::kColorCount; ++n) {
        const host::ColorEntry* c = drawing.color(n);
        if (!c) continue;
        const int32_t v = rgb_of_entry(*c);
        long d = 0;
        for (int shift : {0, 8, 16}) {
            const long diff = part(v, shift) - part(rgb, shift);
            d += diff * diff;
        }
        if (d < best_distance) {
            best_distance = d;
            best = n;
        }
    }
    return best;
}

std::optional<int32_t> choose_colour(const host::Drawing& drawing, int32_t x, int32_t y,
                                     int32_t last) {
    for (int i = 0; i < kBasicColours; ++i) {
        if (const host::ColorEntry* c = drawing.color(i))
            QColorDialog::setStandardColor(i, QColor::fromRgb(rgb_of(rgb_of_entry(*c))));
    }
    QColorDialog dialog;
    dialog.setObjectName("colourChooser");
    dialog.setWindowTitle("色の設定");
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (const host::ColorEntry* c = drawing.color(last))
        dialog.setCurrentColor(QColor::fromRgb(rgb_of(rgb_of_entry(*c))));
    // At the mouse, as far in as the whole chooser needs to lie on the screen.
    dialog.adjustSize();
    // The frame margins are added to the size so that the title bar and border also stay inside
    // the screen's available area.
    dialog.move(kept_within(QRect(QPoint(x, y), dialog.size().grownBy(frame_margins(dialog))),
                            available_area(QPoint(x, y))));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    // Red goes in the low byte and blue in the high one, the 0x00BBGGRR order that nearest_colour
    // compares.
    const int32_t rgb = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    return nearest_colour(drawing, rgb);
}

void install_colour_chooser(host::Drawing& drawing,
                            std::function<void(std::optional<int32_t>)> answered) {
    // The lambda holds `drawing` by reference, so it stays valid only while that drawing lives.
    drawing.dialog.colour_chooser = [&drawing, answered = std::move(answered)](int32_t x, int32_t y,
                                                                               int32_t last) {
        const std::optional<int32_t> chosen = choose_colour(drawing, x, y, last);
        if (answered) answered(chosen);
        return chosen;
    };
}

}  // namespace gui
