#include "command/forms/frm_edit_file.h"

#include <memory>
#include <vector>

#include "command/failure_box.h"
#include "command/forms/step_support.h"
#include "command/mod_base.h"
#include "command/readers/sima.h"
#include "command/readers/text_table.h"
#include "command/support_files.h"
#include "command/wizard.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numtext.h"
#include "ui/runtime.h"

namespace command::forms {

namespace rt = platform::runtime;

namespace {

// The columns of a table ready for the hand-over: the number column and four fields.
constexpr int kTableColumns = 5;

}  // namespace

frmEditFile::frmEditFile() : Form("frmEditFile") {
    SetCaption("STEP 3/5  ファイル内容の確認");
    SetClientSize(7800, 6120);
    flg.Move(120, 480, 7560, 4320);
    Label1.Move(120, 120, 7560, 255);

    Frame1.Move(120, 4920, 2640, 615);
    Frame2.Move(2880, 4920, 4800, 615);
    for (ui::CommandButton* b : {&cmdFirst, &cmdLast, &cmdPrev, &cmdNext})
        b->SetContainer(Frame1);
    for (ui::CommandButton* b : {&cmdRowAdd, &cmdRowDelete, &cmdColsAdd, &cmdColDelete})
        b->SetContainer(Frame2);
    // The paging and editing buttons sit inside their frames, placed relative to them.
    place_buttons({
        {&cmdFirst, "<<", 120, 210, 540, 315},
        {&cmdPrev, "<", 720, 210, 540, 315},
        {&cmdNext, ">", 1320, 210, 540, 315},
        {&cmdLast, ">>", 1920, 210, 540, 315},
        {&cmdRowAdd, "行追加", 120, 210, 1080, 315},
        {&cmdRowDelete, "行削除", 1260, 210, 1080, 315},
        {&cmdColsAdd, "列追加", 2400, 210, 1080, 315},
        {&cmdColDelete, "列削除", 3540, 210, 1080, 315},
        {&cmdBack, "<  戻る", 3240, 5640, 1335, 375},
        {&cmdCancel, "中止", 4785, 5640, 1335, 375},
        {&cmdOK, "次へ  >", 6345, 5640, 1335, 375},
    });

    cmdFirst.Click = [this] { cmdFirst_Click(); };
    cmdLast.Click = [this] { cmdLast_Click(); };
    cmdPrev.Click = [this] { cmdPrev_Click(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdRowAdd.Click = [this] { AddRow(); };
    cmdRowDelete.Click = [this] { DeleteRow(); };
    cmdColsAdd.Click = [this] { AddColumn(); };
    cmdColDelete.Click = [this] { DeleteColumn(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    flg.Click = [this] { flg_Click(); };
    flg.DblClick = [this] { flg_DblClick(); };
}

void frmEditFile::Form_Load() {
    trap_failures([this] {
        centre_on_screen(*this);
        // Paging and editing wait until the file has been read.
        Frame1.SetEnabled(false);
        Frame2.SetEnabled(false);
        const ModBase& state = mod_base();
        Label1.SetCaption(state.gCoordFilePath);
        if (!file_exists(state.gCoordFilePath)) {
            show_warning("指定されたファイルがありません");
            leave_for(*this, wizard::ShowFileStep);
            return;
        }
        if (state.gSimaFile == 0) {
            LoadTextTable();
        } else if (!LoadSimaTable()) {
            return;
        }
        Frame1.SetEnabled(true);
        Frame2.SetEnabled(true);
    });
}

void frmEditFile::LoadTextTable() {
    trap_failures([this] {
        readers::TextTable table = readers::read_text_table(mod_base().gCoordFilePath);
        if (table.rows() == 0)
            throw rt::RuntimeError(rt::err::kInvalidCall, "ファイルにデータがありません");
        // The reader built the grid's rows (the number and the fields of each line): they
        // become the grid's cells as they are.
        flg.SetCols(table.columns());
        flg.AdoptCells(table.take_cells());
        numbers_ = table.take_numbers();
        if (table.utf8()) say_read_as_utf8();
        warn_replaced(table.first_replaced_row(), table.first_replaced_line(),
                      table.replaced_lines());
    });
}

bool frmEditFile::LoadSimaTable() {
    readers::SimaTable table;
    readers::SimaNotes notes;
    ModSima::ReadSimaTable(mod_base().gCoordFilePath, table, &notes);
    // The reader has shown its own failure box and kept no point.
    if (table.points() == 0) return false;
    if (table.points() >= static_cast<size_t>(ui::Grid::kMaxRows)) {
        throw rt::RuntimeError(
            rt::err::kOutOfMemory,
            "座標データが多すぎます（" + std::to_string(ui::Grid::kMaxRows - 1) + " 点まで）");
    }
    flg.SetCols(kTableColumns);
    const double widths[kTableColumns] = {700, 1600, 1600, 1600, 1200};
    for (int col = 0; col < kTableColumns; ++col)
        flg.SetColWidth(col, widths[col]);
    flg.SetColAlignment(0, ui::grid_align::kLeftCenter);
    // The reader built the grid's rows (the record's position, the name trimmed, the numbers
    // as the grid shows them) and kept the numbers it read, which go with the cells to the
    // point table.
    flg.AdoptCells(std::move(table.cells));
    numbers_ = std::move(table.numbers);
    if (notes.utf8) say_read_as_utf8();
    warn_replaced(notes.first_replaced_record, notes.first_replaced_line, notes.replaced_lines);
    warn_unread_records(notes.first_unread_line, notes.unread_lines);
    return true;
}

void frmEditFile::page(const char* keys) {
    flg.SetFocus();
    ui::SendKeys(keys);
}

void frmEditFile::cmdFirst_Click() {
    page("^{HOME}");
}

void frmEditFile::cmdLast_Click() {
    page("^{END}{HOME}");
}

void frmEditFile::cmdPrev_Click() {
    page("{PGUP}");
}

void frmEditFile::cmdNext_Click() {
    page("{PGDN}");
}

void frmEditFile::AddRow() {
    const int last = flg.Rows();
    flg.SetRows(last + 1);
    flg.SetTextMatrix(last, 0, std::to_string(last));
}

void frmEditFile::DeleteRow() {
    trap_failures([this] {
        // The rows below move up one; the numbers in column 0 stay where they are, so the
        // last number goes with the last row.
        const int first = flg.Row();
        std::string number = flg.TextMatrix(first, 0);
        flg.RemoveItem(first);
        for (int row = first; row < flg.Rows(); ++row) {
            std::string moved_up = flg.TextMatrix(row, 0);
            flg.SetTextMatrix(row, 0, std::move(number));
            number = std::move(moved_up);
        }
    });
}

void frmEditFile::AddColumn() {
    trap_failures([this] {
        const std::string value = ui::InputBox("規定値を入力してください。", kFailureTitle);
        const int col = flg.Cols();
        flg.SetCols(col + 1);
        for (int row = 1; row < flg.Rows(); ++row)
            flg.SetTextMatrix(row, col, value);
    });
}

void frmEditFile::DeleteColumn() {
    trap_failures([this] {
        const int first = flg.Col();
        const int cols = flg.Cols();
        for (int row = 1; row < flg.Rows(); ++row) {
            for (int col = first; col < cols - 1; ++col)
                flg.SetTextMatrix(row, col, flg.TextMatrix(row, col + 1));
        }
        flg.SetCols(cols - 1);
    });
}

void frmEditFile::flg_Click() {
    r = flg.Row();
    c = flg.Col();
}

void frmEditFile::flg_DblClick() {
    flg_Click();
    EditCell();
}

void frmEditFile::EditCell() {
    Str = flg.TextMatrix(r, c);
    ui::ShowModal(std::make_shared<frmEdit>(*this));
}

void frmEditFile::cmdBack_Click() {
    leave_for(*this, wizard::ShowFileStep);
}

void frmEditFile::cmdCancel_Click() {
    leave_for(*this, wizard::ShowStartDialog);
}

void frmEditFile::cmdOK_Click() {
    trap_failures([this] {
        if (flg.Cols() != kTableColumns) {
            show_warning(column_count_refusal());
            return;
        }
        ModBase& state = mod_base();
        if (flg.Rows() - 1 < 1) throw rt::RuntimeError(rt::err::kSubscript);
        // Grid columns 1..4 are name, X, Y, elevation; the table holds name, Y, X, elevation.
        // The table takes the grid's cells over as they are, so the grid holds nothing more
        // from here on; should the scale step fail to load, the cells come back to the grid
        // and the step stays open as the user left it.
        const int row = flg.Row(), col = flg.Col(), top = flg.TopRow();
        state.gPointTable.adopt(flg.TakeCells(), 1, {1, 3, 2, 4}, numbers_);
        state.gPointTableLoaded = -1;
        bool loaded = false;
        try {
            wizard::ShowScaleStep([this, &loaded] {
                loaded = true;
                Unload();
            });
        } catch (...) {
            if (!loaded && state.gPointTable.allocated()) {
                // The table stays handed over, as the failure left it, and the grid shows
                // it again.
                ui::TextCells cells = state.gPointTable.release();
                state.gPointTable.adopt(cells, 1, {1, 3, 2, 4}, numbers_);
                flg.AdoptCells(std::move(cells));
                flg.SetRow(row);
                flg.SetCol(col);
                flg.SetTopRow(top);
            }
            throw;
        }
        Unload();
    });
}

std::string frmEditFile::column_count_refusal() const {
    constexpr int kFields = kTableColumns - 1;
    const int fields = flg.Cols() - 1;
    // A row's fields: up to its last cell that holds text.
    const auto filled = [this](int row) {
        int last = flg.Cols() - 1;
        while (last > 0 && flg.Cell(row, last).empty())
            --last;
        return last;
    };
    std::string text = "データに不備があります。\r\n";
    const std::string needed = "（" + std::to_string(kFields) + " 項目が必要です）。";
    for (int row = 1; row < flg.Rows(); ++row) {
        // Too few columns: every row is short, the first one is named. Too many: the first
        // row that holds text beyond them.
        const int width = filled(row);
        if (fields < kFields || width > kFields) {
            return text + "データ " + std::to_string(row) + " 行目の項目数が " +
                   std::to_string(width) + " です" + needed;
        }
    }
    return text + "表の項目数が " + std::to_string(fields) + " です" + needed +
           std::to_string(kTableColumns) + " 列目から後は空です。";
}

frmEdit::frmEdit(frmEditFile& owner) : CellEditor("frmEdit", "編集"), owner_(owner) {}

void frmEdit::Form_Load() {
    open_on(owner_.Str);
}

void frmEdit::cmdOK_Click() {
    owner_.flg.SetTextMatrix(owner_.r, owner_.c, Text1.Text());
    Unload();
    owner_.flg.SetFocus();
}

}  // namespace command::forms

namespace command::wizard {

void ShowTableStep() {
    ui::ShowModalNew<forms::frmEditFile>();
}

}  // namespace command::wizard
