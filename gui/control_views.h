#pragma once
// The views of the kinds that need more than a standard widget: the grid (a table view
// over the grid's cells), the picture box (painted from what was drawn on it) and the tab
// control (tabs in rows, pages holding controls).
#include <memory>

#include "gui/form_window.h"

namespace gui {

std::unique_ptr<ControlView> make_grid_view(FormWindow& window, const ui::Grid& grid,
                                            QWidget* parent);
std::unique_ptr<ControlView> make_picture_view(FormWindow& window, const ui::PictureBox& picture,
                                               QWidget* parent);
std::unique_ptr<ControlView> make_tab_view(FormWindow& window, const ui::TabControl& tabs,
                                           QWidget* parent);

}  // namespace gui
