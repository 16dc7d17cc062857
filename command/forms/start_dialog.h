#pragma once
// BComDlg: the command's first window. The command loop shows it again and again while it
// closes with its result bret at -1. From it the user starts the plot wizard (OK), opens
// the settings or the help, or ends the command (Cancel). The wizard runs inside the OK
// handler, so every later step — and any start dialog a step opens again — is nested in
// that one call.
#include <cstdint>

#include "ui/ui.h"

namespace command {

class BComDlg : public ui::Form {
  public:
    // The result of the start dialog loaded, confirmed or cancelled last: 0 after a load
    // and after Cancel, -1 after OK. Shared by every show, so the loop reads the value of
    // the dialog closed last, however deep in the wizard it was opened.
    static int16_t bret;

    // Declared in tab order.
    ui::CommandButton OK{*this, "OK"};
    ui::CommandButton Cancel{*this, "Cancel"};
    ui::CommandButton Help{*this, "Help"};
    ui::CommandButton Setting{*this, "Setting"};

    BComDlg();
    void Form_Load() override;
    void OK_Click();
    void Cancel_Click();
    void Help_Click();
    void Setting_Click();
};

}  // namespace command
