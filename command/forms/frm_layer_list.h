#pragma once
// Step 1 of the wizard: the names of layers 1..200 from the layer file beside the control,
// shown in a grid where each name can be edited (frmEditLname), then given to the host
// ("次へ  >"), left as the host has them ("ｽｷｯﾌﾟ  >>"), or abandoned for the start dialog
// ("<  戻る").
//
// When the layer file cannot be read in full, the rows read so far are shown and only
// those rows, and the rows the user edits, are sent: a name never read must not overwrite
// the host's layer name with an empty one. Without a layer file the step says where the
// file belongs and shows its empty grid with "次へ  >" off; skip and back work as ever.
#include <cstdint>
#include <string>
#include <vector>

#include "command/forms/cell_editor.h"
#include "command/readers/layer_file.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace command::forms {

class frmLayerList : public ui::Form {
  public:
    static constexpr int kLayers = readers::kLayerCount;

    ui::Grid flgLayer{*this, "flgLayer"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    ui::CommandButton cmdSkip{*this, "cmdSkip"};
    ui::CommandButton cmdBack{*this, "cmdBack"};

    // The cell the layer-name editor works on, and its text when the editor opened.
    int32_t GridRow = 0;
    int32_t GridCol = 0;
    std::string GridData;

    frmLayerList();

    void Form_Load() override;
    void cmdOK_Click();
    void cmdSkip_Click();
    void cmdBack_Click();
    void flgLayer_DblClick();

    // Whether the name in grid row `row` (1..200) came from the file or was edited, and
    // may therefore be sent to the host.
    bool row_sendable(int32_t row) const;
    // The editor wrote a new name into grid row `row`.
    void mark_edited(int32_t row);

  private:
    // The grid's header texts and column widths.
    void show_headers();
    // Rows 1..200 that hold a name read from the file or edited; index 0 is unused.
    std::vector<bool> sendable_ = std::vector<bool>(kLayers + 1, false);
};

// The layer-name editor: one text box over the grid cell the user double-clicked.
class frmEditLname : public CellEditor {
  public:
    explicit frmEditLname(frmLayerList& owner);

    void Form_Load() override;
    void cmdOK_Click() override;

  private:
    frmLayerList& owner_;
};

}  // namespace command::forms
