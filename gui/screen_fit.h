#pragma once
// Windows within the screen: whatever the screen's size and scale factor, a window lies
// inside the available area of its screen (the screen less its panels), smaller when it
// would not fit, so that its title bar and buttons can be reached.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace gui {

// The available area of the screen that holds `at` (the primary screen when none does).
QRect available_area(QPoint at);
// The frame the window system puts around a window: as the window has it once shown, else
// what a title bar and borders of the style take.
QMargins frame_margins(const QWidget& window);
// How much a window of this size (frame included) must shrink to fit the area: 1 when it
// fits, else the factor under 1 that makes it fit.
double fit_factor(QSize frame, QSize area);
// Where the frame's top-left corner goes so that the frame lies within the area: moved in
// just enough; a frame larger than the area keeps its top-left corner in the area.
QPoint kept_within(QRect frame, QRect area);
// Moves a shown window so that its frame lies within its screen's available area.
void keep_on_screen(QWidget& window);

}  // namespace gui
