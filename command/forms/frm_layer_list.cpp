#include "command/forms/frm_layer_list.h"

#include <filesystem>
#include <memory>

#include "command/failure_box.h"
#include "command/forms/step_support.h"
#include "command/mod_base.h"
#include "command/readers/layer_file.h"
#include "command/support_files.h"
#include "command/user_command.h"
#include "command/wizard.h"
#include "ui/runtime.h"

namespace command::forms {

namespace {

constexpr const char* kMissingLayerFile = "レイヤ設定ファイルがありません。";
constexpr const char* kMissingLayerFileTitle = "Tessarkコマンド";

}  // namespace

frmLayerList::frmLayerList() : Form("frmLayerList") {
    SetCaption("STEP 1/1  レイヤ名設定");
    SetClientSize(4560, 5400);
    flgLayer.Move(120, 120, 4320, 4560);
    flgLayer.SetRows(kLayers + 1);
    flgLayer.SetCols(2);
    flgLayer.SetFixedRows(1);
    flgLayer.SetFixedCols(1);
    place_buttons({
        {&cmdBack, "<  戻る", 120, 4800, 1335, 375},
        {&cmdSkip, "ｽｷｯﾌﾟ  >>", 1612, 4800, 1335, 375},
        {&cmdOK, "次へ  >", 3105, 4800, 1335, 375},
    });
    cmdOK.SetDefault(true);

    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdSkip.Click = [this] { cmdSkip_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    flgLayer.DblClick = [this] { flgLayer_DblClick(); };
}

void frmLayerList::Form_Load() {
    centre_on_screen(*this);
    const std::filesystem::path path = support_file(readers::kLayerFileName);
    if (!file_exists(path)) {
        // Nothing was read, so there is nothing to send: the step shows its empty grid with
        // "次へ  >" off, so that the user can still go on without sending names (skip) or
        // go back, and learns where the file belongs.
        show_headers();
        cmdOK.SetEnabled(false);
        show_warning(std::string(kMissingLayerFile) + "\r\n" + path.string() +
                         " に置いてください。レイヤ名を送らずに進むには「ｽｷｯﾌﾟ」を押してください。",
                     kMissingLayerFileTitle);
        return;
    }
    trap_failures([this, &path] {
        Table<LayerEntry>& layers = mod_base().gLayerTable;
        const readers::LayerFileRead read = readers::read_layer_file(path, layers);
        show_headers();
        // The lines read before a failure are shown, and only they can be sent.
        for (int32_t i = 0; i < read.entries_read; ++i) {
            flgLayer.SetTextMatrix(i + 1, 0, std::to_string(layers(i).Number));
            flgLayer.SetTextMatrix(i + 1, 1, layers(i).Name);
            sendable_[static_cast<size_t>(i) + 1] = true;
        }
        warn_replaced(0, read.first_replaced_line, read.replaced_lines);
        if (read.failure) std::rethrow_exception(read.failure);
    });
}

void frmLayerList::show_headers() {
    flgLayer.SetTextMatrix(0, 0, "番号");
    flgLayer.SetTextMatrix(0, 1, "レイヤ名");
    flgLayer.SetColWidth(0, 600);
    flgLayer.SetColWidth(1, 3500);
}

bool frmLayerList::row_sendable(int32_t row) const {
    return row >= 1 && row <= kLayers && sendable_[static_cast<size_t>(row)];
}

void frmLayerList::mark_edited(int32_t row) {
    if (row >= 1 && row <= kLayers) sendable_[static_cast<size_t>(row)] = true;
}

void frmLayerList::cmdOK_Click() {
    trap_failures([this] {
        control::ZolOptCmd120& ctl = UserCommand::control();
        for (int32_t i = 1; i <= kLayers; ++i) {
            if (!row_sendable(i)) continue;
            int32_t number = i;
            std::string name = flgLayer.TextMatrix(i, 1);
            // False only when the host is too old for layer names: its version message has
            // been shown once, and every further layer would only show it again.
            if (!ctl.HostSetLayerName(number, name)) break;
        }
        mod_base().gLayerTable.erase();
        leave_for(*this, wizard::ShowFileStep);
    });
}

void frmLayerList::cmdSkip_Click() {
    leave_for(*this, wizard::ShowFileStep);
}

void frmLayerList::cmdBack_Click() {
    mod_base().gLayerTable.erase();
    leave_for(*this, wizard::ShowStartDialog);
}

void frmLayerList::flgLayer_DblClick() {
    GridCol = flgLayer.Col();
    GridRow = flgLayer.Row();
    GridData = flgLayer.TextMatrix(GridRow, GridCol);
    ui::ShowModal(std::make_shared<frmEditLname>(*this));
}

frmEditLname::frmEditLname(frmLayerList& owner)
    : CellEditor("frmEditLname", "レイヤ名編集"), owner_(owner) {}

void frmEditLname::Form_Load() {
    open_on(owner_.GridData);
}

void frmEditLname::cmdOK_Click() {
    owner_.flgLayer.SetTextMatrix(owner_.GridRow, owner_.GridCol, Text1.Text());
    owner_.mark_edited(owner_.GridRow);
    Unload();
}

}  // namespace command::forms

namespace command::wizard {

void ShowLayerStep() {
    ui::ShowModalNew<forms::frmLayerList>();
}

}  // namespace command::wizard
