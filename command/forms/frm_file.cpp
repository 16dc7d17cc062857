/*
 * Lets the user pick the coordinate file through a drive list, a folder list and a file list, each
 * change passing its path down to the next list. Loading clears gCoordFilePath and drops any
 * loaded point table, so a new file must be clicked on every pass. Clicking a file stores its full
 * path and shows it in Label1. "次へ" needs that path, records whether it is a SIMA file, and opens
 * the table step; "中止" returns to the start dialog.
 */
#include "command/forms/frm_file.h"

#include "command/failure_box.h"
#include "command/forms/step_support.h"
#include "command/mod_base.h"
#include "command/readers/sima.h"
#include "command/wizard.h"
#include "platform/runtime/error.h"
#include "ui/runtime.h"

namespace command::forms {

frmFile::frmFile() : Form("frmFile") {
    SetCaption("STEP 2/5  座標ファイル選択");
    SetClientSize(5880, 4200);
    Drv.Move(120, 120, 2760, 315);
    Dir.Move(120, 540, 2760, 2640);
    File.Move(3000, 120, 2760, 3060);
    try {
        File.SetPattern(kPattern);
    } catch (const platform::runtime::RuntimeError&) {
        // An unreadable current folder shows as an empty list until another one is chosen.
    }
    Label1.Move(120, 3300, 5640, 255);
    place_buttons({
        {&cmdCancel, "中止", 2880, 3720, 1335, 375},
        {&cmdOK, "次へ  >", 4425, 3720, 1335, 375},
    });

    Drv.Change = [this] { Drv_Change(); };
    Dir.Change = [this] { Dir_Change(); };
    File.Click = [this] { File_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmFile::Form_Load() {
    ModBase& state = mod_base();
    // Cleared so that "次へ" refuses until a file is clicked on this pass.
    state.gCoordFilePath.clear();
    centre_on_screen(*this);
    Label1.SetCaption("ここにファイル名が表示されます。");
    state.drop_loaded_point_table();
}

void frmFile::Drv_Change() {
    // A drive that cannot be read raises an error; trap_failures shows it and the folder list
    // keeps its old path.
    trap_failures([this] { Dir.SetPath(Drv.Drive()); });
}

void frmFile::Dir_Change() {
    trap_failures([this] { File.SetPath(Dir.Path()); });
}

void frmFile::File_Click() {
    const std::string name = File.FileName();
    if (name.empty()) return;  // the choice was cleared, not made
    ModBase& state = mod_base();
    state.gCoordFilePath = ui::join_path(File.Path(), name);
    Label1.SetCaption(state.gCoordFilePath);
}

void frmFile::cmdOK_Click() {
    ModBase& state = mod_base();
    if (state.gCoordFilePath.empty()) {
        show_warning("座標ファイルを選択してください。");
        return;
    }
    // -1 marks a SIMA file and 0 a text table.
    state.gSimaFile = readers::is_sima_file(state.gCoordFilePath) ? -1 : 0;
    leave_for(*this, wizard::ShowTableStep);
}

void frmFile::cmdCancel_Click() {
    leave_for(*this, wizard::ShowStartDialog);
}

}  // namespace command::forms

namespace command::wizard {

void ShowFileStep() {
    ui::ShowModalNew<forms::frmFile>();
}

}  // namespace command::wizard
