#pragma once
// Step 2 of the wizard: the coordinate file, chosen with a drive, a folder and a file
// list. The step keeps the file's full path in gCoordFilePath, tells a SIMA file from a
// text table by its extension (gSimaFile), and discards a point table left from an
// earlier pass through the wizard.
#include "ui/controls.h"
#include "ui/filelists.h"
#include "ui/form.h"

namespace command::forms {

class frmFile : public ui::Form {
  public:
    static constexpr const char* kPattern = "*.csv;*.txt;*.sim";

    ui::DriveListBox Drv{*this, "Drv"};
    ui::DirListBox Dir{*this, "Dir"};
    ui::FileListBox File{*this, "File"};
    ui::Label Label1{*this, "Label1"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    ui::CommandButton cmdCancel{*this, "cmdCancel"};

    frmFile();

    void Form_Load() override;
    void Drv_Change();
    void Dir_Change();
    void File_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
};

}  // namespace command::forms
