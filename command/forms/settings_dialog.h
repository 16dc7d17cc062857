#pragma once
// frmINI: the settings dialog, opened from the start dialog. It shows the eight settings in
// memory, checks each on Enter, and on OK writes all eight to the settings file and into
// memory. Cancel changes nothing.
#include <array>

#include "command/settings.h"
#include "ui/ui.h"

namespace command {

class frmINI : public ui::Form {
  public:
    // Each box follows its label; the boxes, then cmdOK and cmdCansel, are the tab order.
    ui::Label Label1{*this, "Label1"};
    ui::TextBox txtEn{*this, "txtEn"};
    ui::Label Label2{*this, "Label2"};
    ui::TextBox txtTenEn{*this, "txtTenEn"};
    ui::Label Label3{*this, "Label3"};
    ui::TextBox txt2maru{*this, "txt2maru"};
    ui::Label Label4{*this, "Label4"};
    ui::TextBox txt2maruTen{*this, "txt2maruTen"};
    ui::Label Label5{*this, "Label5"};
    ui::TextBox txtPlus{*this, "txtPlus"};
    ui::Label Label6{*this, "Label6"};
    ui::TextBox txtPlusEn{*this, "txtPlusEn"};
    ui::Label Label7{*this, "Label7"};
    ui::TextBox txtStrH{*this, "txtStrH"};
    ui::Label Label8{*this, "Label8"};
    ui::TextBox txtStrW{*this, "txtStrW"};
    ui::Label Label9{*this, "Label9"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    ui::CommandButton cmdCansel{*this, "cmdCansel"};

    frmINI();
    void Form_Load() override;
    void cmdOK_Click();
    void cmdCansel_Click();

    // The box of settings key i, in key order.
    ui::TextBox& box(size_t i) { return *boxes_[i]; }

  private:
    // Every box's focus and key handler: the whole text is selected on focus; Enter checks
    // the number, formats it and moves on.
    void box_GotFocus(size_t i);
    void box_KeyPress(size_t i, int& KeyAscii);

    std::array<ui::TextBox*, settings::kKeyCount> boxes_;
};

}  // namespace command
