#pragma once
// HelpDlg: the help window of the start dialog's "ﾍﾙﾌﾟ" button. It shows the help text
// file beside the control (code page 932 on disk), read afresh at every opening, in a
// scrollable text box that follows the window's size. It changes nothing.
#include <cstddef>

#include "ui/ui.h"

namespace command {

class HelpDlg : public ui::Form {
  public:
    // Help files larger than this are refused with a message instead of being shown.
    static constexpr size_t kMaxHelpBytes = size_t{4} << 20;

    ui::TextBox Comment{*this, "Comment"};
    ui::CommandButton HClose{*this, "HClose"};

    HelpDlg();
    void Form_Load() override;
    void Form_Resize() override;
    void HClose_Click();
};

}  // namespace command
