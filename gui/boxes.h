#pragma once
// The runtime's message and input boxes as real boxes: the message box with its icon,
// title, text and buttons (captions as the Japanese desktop shows them), the input box with
// its prompt, the offered text, OK and Cancel. The button the person presses comes back as
// the script's answer (answer msgbox BUTTON, answer input "text", cancel input).
#include <QWidget>
#include <functional>

#include "ui/ui.h"

namespace gui {

// A box window for a box that waits; `answered` hears the answer once. The window is
// modal over `parent` (the form on top, or none).
QWidget* make_box_window(const ui::ShownBox& box, QWidget* parent,
                         std::function<void(ui::Action)> answered);

// The caption of a message box button (answer::...).
QString button_caption(int answer);

}  // namespace gui
