#pragma once
// Grid: a table of texts with fixed (header) rows and columns, a current cell and its own
// keyboard movement. Built for large tables: the cells live in one text arena (TextCells),
// so a row costs what its text costs (an empty row 8 bytes, a cell 4 bytes and its text),
// whatever the column count; appending rows and filling them in column order are amortised
// appends, and narrowing the column count is one pass over the rows. At most kMaxRows rows
// and kMaxCols columns.
//
// Reading cells: TextMatrix(row, col) gives a copy of the text; Cell(row, col) gives a view
// of it without copying (valid until the grid next changes), for code that reads many
// cells, such as a view that shows the grid or the hand-over of a large table.
//
// Errors: a cell, row or column index outside the grid is run-time error 9 (subscript out
// of range, the cell named in the description); a row or column count out of range, or
// fixed rows or columns not fewer than the rows or columns, is error 380 (invalid property
// value); removing a fixed row or the last non-fixed row is error 5.
//
// Keys (when the grid has the focus): arrows move one cell; Home and End go to the first
// and last non-fixed column of the row; Ctrl+Home to the first non-fixed cell; Ctrl+End to
// the last cell; Page Up and Page Down move the current row and the top row by one page
// (the rows that fit below the fixed rows). The top row follows the current row.
//
// Scrolling (the user's scroll bar or wheel, scroll_by_user) sets the top row; the current
// row follows it onto the rows on view, so paging goes on from the page shown.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/text_cells.h"

namespace ui {

namespace grid_align {
constexpr int kLeftTop = 0;
constexpr int kLeftCenter = 1;
constexpr int kLeftBottom = 2;
constexpr int kCenterTop = 3;
constexpr int kCenterCenter = 4;
constexpr int kCenterBottom = 5;
constexpr int kRightTop = 6;
constexpr int kRightCenter = 7;
constexpr int kRightBottom = 8;
constexpr int kGeneral = 9;  // texts left, numbers right
}  // namespace grid_align

class Grid : public Control {
  public:
    static constexpr int kMaxRows = 50'000'000;
    static constexpr int kMaxCols = 10'000;
    static constexpr double kDefaultColWidth = 960;
    static constexpr double kDefaultRowHeight = 240;

    Grid(Form& form, std::string name) : Grid(&form, std::move(name)) {}
    explicit Grid(std::string name = "Grid") : Grid(nullptr, std::move(name)) {}
    Grid(Form* form, std::string name);
    const char* kind_name() const override { return "grid"; }
    bool focusable() const override { return true; }

    int Rows() const { return static_cast<int>(cells_.rows()); }
    int Cols() const { return cols_; }
    void SetRows(int n);
    void SetCols(int n);
    int FixedRows() const { return fixed_rows_; }
    int FixedCols() const { return fixed_cols_; }
    void SetFixedRows(int n);
    void SetFixedCols(int n);

    std::string TextMatrix(int row, int col) const { return std::string(Cell(row, col)); }
    void SetTextMatrix(int row, int col, std::string_view text);
    // The cell's text without a copy, valid until the grid next changes (error 9 outside).
    std::string_view Cell(int row, int col) const;

    // The current cell.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);
    // The current cell's text.
    std::string Text() const { return TextMatrix(row_, col_); }
    void SetText(std::string_view text) { SetTextMatrix(row_, col_, text); }
    // The first non-fixed row on view.
    int TopRow() const { return top_row_; }
    void SetTopRow(int row);

    double ColWidth(int col) const;
    void SetColWidth(int col, double twips);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    double RowHeight() const { return row_height_; }
    void SetRowHeight(double twips) { row_height_ = twips; }
    // The non-fixed rows that fit on view at once: one page.
    int page_rows() const;

    // Appends a row (or inserts it before `index`); the text holds its cells separated by
    // tabs, from column 0; cells beyond the last column are dropped.
    void AddItem(const std::string& text, int index = -1);
    void RemoveItem(int index);
    // Empties every cell; rows and columns stay.
    void Clear();

    // Takes every row's cells (the fixed rows included) out of the grid without copying
    // them; the grid keeps its columns and is left with its fixed rows and one empty row.
    TextCells TakeCells();
    // Puts cells in as the grid's rows (cells beyond the column count are dropped); the
    // current cell and top row stay where they were, within the new rows. Error 380 when
    // the rows are not more than the fixed rows or beyond kMaxRows.
    void AdoptCells(TextCells cells);
    // Bytes the grid holds for its cells.
    size_t cell_memory() const { return cells_.memory_bytes(); }

    std::string describe() const override;

    Event<> Click;
    Event<> DblClick;
    // The user's click and double-click on a cell: a non-fixed cell becomes current, then
    // Click (and for the double-click DblClick) fires.
    void click_cell(int row, int col, bool twice);
    // The user scrolled `top` to the top of the view (clamped to the non-fixed rows); a
    // current row that left the page moves onto its nearest row on view.
    void scroll_by_user(int top);

  protected:
    void on_key(const KeyStroke& k) override;

  private:
    void check_cell(int row, int col) const;
    void clamp_current();
    void scroll_to_current();
    void set_current(int row, int col);

    TextCells cells_;
    int cols_ = 2;
    int fixed_rows_ = 1;
    int fixed_cols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int top_row_ = 1;
    double row_height_ = kDefaultRowHeight;
    std::vector<double> col_widths_;
    std::vector<int> col_align_;
};

}  // namespace ui
