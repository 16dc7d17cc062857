#pragma once
// What the windows of the person's driver convert between: the runtime's twips and the
// screen's pixels (through the runtime's twips per pixel, which the driver sets from the
// screen), UTF-8 texts and QString, and character positions of a text (the runtime counts
// characters, Qt counts UTF-16 units).
#include <QRect>
#include <QString>
#include <cmath>
#include <string>
#include <string_view>

namespace gui {

struct Metrics {
    double twips_per_pixel_x = 15;
    double twips_per_pixel_y = 15;

    int x(double twips) const { return static_cast<int>(std::lround(twips / twips_per_pixel_x)); }
    int y(double twips) const { return static_cast<int>(std::lround(twips / twips_per_pixel_y)); }
    // A rectangle of twips as pixels; its right and bottom edges are rounded themselves, so
    // controls that touch in twips touch on screen.
    QRect rect(double left, double top, double width, double height) const {
        const int l = x(left), t = y(top);
        return QRect(l, t, std::max(0, x(left + width) - l), std::max(0, y(top + height) - t));
    }
    double twips_x(int pixels) const { return pixels * twips_per_pixel_x; }
    double twips_y(int pixels) const { return pixels * twips_per_pixel_y; }
    // A font size in points as pixels (a point is 20 twips).
    int font_pixels(double points) const {
        return std::max(1, static_cast<int>(std::lround(points * 20 / twips_per_pixel_y)));
    }
};

inline QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string utf8(const QString& s) {
    return s.toStdString();
}

// The UTF-16 position in `s` of character `chars` (code points, as the runtime counts), and
// back.
inline int utf16_position(const QString& s, int chars) {
    int pos = 0;
    for (int n = 0; n < chars && pos < s.size(); ++n)
        pos += s.at(pos).isHighSurrogate() && pos + 1 < s.size() ? 2 : 1;
    return pos;
}
inline int char_position(const QString& s, int utf16) {
    int chars = 0;
    for (int pos = 0; pos < utf16 && pos < s.size(); ++chars)
        pos += s.at(pos).isHighSurrogate() && pos + 1 < s.size() ? 2 : 1;
    return chars;
}

// A colour of the runtime (red in the low byte) as a QColor value.
inline unsigned rgb_of(long colour) {
    return 0xFF000000u | (static_cast<unsigned>(colour & 0xFF) << 16) |
           (static_cast<unsigned>(colour & 0xFF00)) | (static_cast<unsigned>(colour >> 16) & 0xFF);
}

}  // namespace gui
