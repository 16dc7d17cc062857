#pragma once
// The views of the kinds that need more than a standard widget: the grid (a table view
// over the grid's cells), the picture box (painted from what was drawn on it) and the tab
// control (tabs in rows, pages holding controls).
#include <QImage>
#include <memory>

#include "gui/form_window.h"

namespace gui {

std::unique_ptr<ControlView> make_grid_view(FormWindow& window, const ui::Grid& grid,
                                            QWidget* parent);
std::unique_ptr<ControlView> make_picture_view(FormWindow& window, const ui::PictureBox& picture,
                                               QWidget* parent);
std::unique_ptr<ControlView> make_tab_view(FormWindow& window, const ui::TabControl& tabs,
                                           QWidget* parent);

// Where a person clicks, in the widget's own coordinates: tab `index` of a tab control, and
// the arrow of a list box one line high that chooses the item before (-1) or after (+1).
// An empty rectangle for a widget of another kind.
QRect tab_rect(const QWidget& tabs, int index);
QRect list_arrow(const QWidget& list, int direction);
// The picture a picture box's widget shows (as far as it is painted), at the device pixel
// ratio it is drawn at; a null image for a widget of another kind.
QImage picture_of(const QWidget& picture);

}  // namespace gui
