/*
 * Keeps windows reachable on their screen. available_area picks the usable rectangle of the screen
 * under a point, frame_margins measures or estimates the frame the window system adds, fit_factor
 * gives the shrink a framed size needs, and kept_within gives the corner that slides a frame back
 * inside an area. The functions share no state; keep_on_screen chains available_area and
 * kept_within for a shown window.
 */
#include "gui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace gui {

QRect available_area(QPoint at) {
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all, a fixed 800 by 600 area at the origin is used.
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QMargins frame_margins(const QWidget& window) {
    const QRect inner = window.geometry(), outer = window.frameGeometry();
    // A hidden window, or one whose frame equals its geometry, gives no measure, so the estimate
    // below is used; for example, an outer left of 100 and an inner left of 104 give a left margin
    // of 4.
    if (window.isVisible() && outer != inner) {
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    // Before the window system has framed the window: what window managers commonly take.
    constexpr int kBorder = 4, kTitle = 30;
    const int title = std::max(
        kTitle, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    return QMargins(kBorder, title + kBorder, kBorder, kBorder);
}

double fit_factor(QSize frame, QSize area) {
    if (frame.width() <= 0 || frame.height() <= 0) return 1;
    const double f = std::min(static_cast<double>(area.width()) / frame.width(),
                              static_cast<double>(area.height()) / frame.height());
    // For example, a frame of 1000x800 in an area of 800x600 gives min(0.8, 0.75) = 0.75; the
    // result stays between 0.05 and 1.
    return f >= 1 ? 1 : std::max(0.05, f);
}

QPoint kept_within(QRect frame, QRect area) {
    // QRect::right() is left()+width()-1, hence the +1. For area x 0..1919, a frame 300 wide at x
    // 1800 gives min(1800, 1620) = 1620; a frame 2500 wide gives -580, which the max lifts to 0.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

void keep_on_screen(QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QPoint at = kept_within(frame, available_area(frame.center()));
    if (at != frame.topLeft()) window.move(at);
}

}  // namespace gui
