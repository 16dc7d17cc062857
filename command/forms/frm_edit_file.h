#pragma once
// Step 3 of the wizard: the chosen coordinate file in a grid — a text table line by line,
// a SIMA file record by record — where the user pages, edits single cells (frmEdit), adds
// and deletes rows and columns, and then hands the table over as the point table: column
// 1 the point name, 2 X (north), 3 Y (east), 4 the elevation.
#include <cstdint>
#include <string>

#include "command/forms/cell_editor.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace command::forms {

class frmEditFile : public ui::Form {
  public:
    ui::Grid flg{*this, "flg"};
    ui::Label Label1{*this, "Label1"};
    ui::Frame Frame1{*this, "Frame1"};
    ui::CommandButton cmdFirst{*this, "cmdFirst"};
    ui::CommandButton cmdLast{*this, "cmdLast"};
    ui::CommandButton cmdPrev{*this, "cmdPrev"};
    ui::CommandButton cmdNext{*this, "cmdNext"};
    ui::Frame Frame2{*this, "Frame2"};
    ui::CommandButton cmdRowAdd{*this, "cmdRowAdd"};
    ui::CommandButton cmdRowDelete{*this, "cmdRowDelete"};
    ui::CommandButton cmdColsAdd{*this, "cmdColsAdd"};
    ui::CommandButton cmdColDelete{*this, "cmdColDelete"};
    ui::CommandButton cmdBack{*this, "cmdBack"};
    ui::CommandButton cmdCancel{*this, "cmdCancel"};
    ui::CommandButton cmdOK{*this, "cmdOK"};

    // The grid cell of the last click or double-click, and the text handed to the editor.
    int32_t r = 0;
    int32_t c = 0;
    std::string Str;

    frmEditFile();

    void Form_Load() override;
    void LoadTextTable();
    void AddRow();
    void DeleteRow();
    void AddColumn();
    void DeleteColumn();
    void EditCell();

    void cmdFirst_Click();
    void cmdLast_Click();
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
    void cmdOK_Click();
    void flg_Click();
    void flg_DblClick();

  private:
    // Fills the grid from the SIMA reader; false when the reader failed (it has shown why).
    bool LoadSimaTable();
    // Why a grid without exactly four fields cannot be handed over: the first row whose
    // field count is not four (or, when the extra columns are empty, the grid's count), and
    // how many are needed.
    std::string column_count_refusal() const;
    void page(const char* keys);
};

// The cell editor: one text box over the grid cell the user double-clicked.
class frmEdit : public CellEditor {
  public:
    explicit frmEdit(frmEditFile& owner);

    void Form_Load() override;
    void cmdOK_Click() override;

  private:
    frmEditFile& owner_;
};

}  // namespace command::forms
