#pragma once
// The small editor that the grids of the layer step and the table step open on a
// double-click: a text box with the cell's text, all of it selected, and an OK button that
// writes the text back. It sits at the top left corner of the screen; closing it any other
// way leaves the cell as it was.
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace command::forms {

class CellEditor : public ui::Form {
  public:
    ui::TextBox Text1{*this, "Text1"};
    ui::CommandButton cmdOK{*this, "cmdOK"};

    void Form_Activate() override { Text1.SetFocus(); }
    void Text1_GotFocus();
    virtual void cmdOK_Click() = 0;

  protected:
    CellEditor(std::string name, std::string caption);
    // Placement and the text to edit, for Form_Load.
    void open_on(const std::string& text);
};

}  // namespace command::forms
