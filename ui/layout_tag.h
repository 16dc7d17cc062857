#pragma once
// A number that changes whenever the layout of the runtime's classes does. A driver built
// apart from the runtime it drives — the runner's person driver beside the dialogs inside
// the loaded control library, each with its own copy of this module — hands its tag over,
// and the library refuses a driver whose tag differs from its own rather than read forms
// laid out differently.
#include <cstdint>

#include "ui/ui.h"

namespace ui {

// Raise this when a class changes in a way its size does not show.
inline constexpr uint64_t kDriverSeamVersion = 2;

constexpr uint64_t layout_tag() {
    uint64_t tag = kDriverSeamVersion;
    for (uint64_t size :
         {sizeof(Action), sizeof(ShownBox), sizeof(Runtime), sizeof(Form), sizeof(Control),
          sizeof(Label), sizeof(CommandButton), sizeof(TextBox), sizeof(CheckBox), sizeof(Frame),
          sizeof(ListBox), sizeof(ComboBox), sizeof(TabControl), sizeof(PictureBox),
          sizeof(PictureBox::Item), sizeof(Grid), sizeof(DriveListBox), sizeof(DirListBox),
          sizeof(FileListBox)})
        tag = tag * 1099511628211ull + size;
    return tag;
}

}  // namespace ui
