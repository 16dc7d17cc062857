#pragma once
// What the command's dialogs share: the centring of a dialog on the screen, the selection
// of a whole text box on focus, the placing of buttons, leaving a step for another dialog,
// and the words on how a coordinate file was read (text that was not code page 932, a
// UTF-8 file, SIMA lines that were not read).
#include <cstdint>
#include <initializer_list>
#include <string>

#include "command/failure_box.h"
#include "command/readers/reader_support.h"

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/runtime.h"

namespace command::forms {

// Places the form in the middle of the screen.
inline void centre_on_screen(ui::Form& form) {
    form.Move((ui::ScreenWidth() - form.Width()) / 2, (ui::ScreenHeight() - form.Height()) / 2);
}

// Selects the whole text of the box, as a box does when it gets the focus.
inline void select_all(ui::TextBox& box) {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(ui::utf8_length(box.Text())));
}

// A button's caption and place: left and top, width and height in twips.
struct ButtonPlace {
    ui::CommandButton* button;
    const char* caption;
    double left, top, width, height;
};
inline void place_buttons(std::initializer_list<ButtonPlace> places) {
    for (const ButtonPlace& p : places) {
        p.button->SetCaption(p.caption);
        p.button->Move(p.left, p.top, p.width, p.height);
    }
}

// A step's button goes on to another dialog: the step unloads itself first, then the next
// dialog runs modally inside the handler.
inline void leave_for(ui::Form& step, void (*next)()) {
    step.Unload();
    next();
}

// Tells the user that some lines of a file held bytes that are no text of its encoding,
// naming the first by its data row of the grid (0 when the file has no grid rows) and its
// line of the file; nothing when no line did.
inline void warn_replaced(int64_t first_row, int64_t first_line, int64_t lines) {
    if (lines <= 0) return;
    std::string where = readers::row_and_line(first_row, first_line);
    if (lines > 1) where += "など " + std::to_string(lines) + " 行";
    show_warning(where + "に読み取れない文字があります（「\xEF\xBF\xBD」で表示します）。");
}

// Says that the coordinate file was read as UTF-8 (its names would otherwise have been
// taken for code page 932 and shown as other characters).
inline void say_read_as_utf8() {
    ui::MsgBox("このファイルは UTF-8 で書かれているため、UTF-8 として読み込みました。",
               ui::mb::kOkOnly | ui::mb::kInformation, kFailureTitle);
}

// Tells the user that lines of a SIMA file meant as point records were not read; nothing
// when there were none.
inline void warn_unread_records(int64_t first_line, int64_t lines) {
    if (lines <= 0) return;
    show_warning("A01 レコードとして読めない行が " + std::to_string(lines) + " 行あります（最初は" +
                 readers::row_and_line(0, first_line) +
                 "）。点の記録は行頭に半角大文字の「A01」、続けて点番号、点名、X、Y と標高を"
                 "カンマで区切って書きます。");
}

}  // namespace command::forms
