/*
 * Lays out the shared cell editor and wires its events; subclasses supply cmdOK_Click and call
 * open_on from Form_Load.
 */
#include "command/forms/cell_editor.h"

#include "command/forms/step_support.h"

namespace command::forms {

CellEditor::CellEditor(std::string name, std::string caption) : Form(std::move(name)) {
    SetCaption(std::move(caption));
    SetClientSize(3720, 960);
    Text1.Move(120, 120, 3480, 315);
    cmdOK.SetCaption("OK");
    cmdOK.Move(2400, 520, 1200, 375);

    // Both handlers capture this, so they run only while this form exists.
    Text1.GotFocus = [this] { Text1_GotFocus(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
}

void CellEditor::open_on(const std::string& text) {
    Move(0, 0);
    Text1.SetText(text);
}

void CellEditor::Text1_GotFocus() {
    select_all(Text1);
}

}  // namespace command::forms
