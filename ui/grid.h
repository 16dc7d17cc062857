#pragma once
// Grid: a table of texts with fixed (header) rows and columns, a current cell and its own
// keyboard movement. Built for large tables: rows are a vector of rows, each row holds only
// the strings of its cells; appending rows is amortised constant time, and changing the
// column count costs nothing per row (a row drops the cells beyond a narrower column count
// the next time it is touched), so no sequence of operations is quadratic. At most
// kMaxRows rows and kMaxCols columns.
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
#include <cstdint>
#include <string>
#include <vector>

#include "ui/control.h"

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

    int Rows() const { return static_cast<int>(rows_.size()); }
    int Cols() const { return cols_; }
    void SetRows(int n);
    void SetCols(int n);
    int FixedRows() const { return fixed_rows_; }
    int FixedCols() const { return fixed_cols_; }
    void SetFixedRows(int n);
    void SetFixedCols(int n);

    const std::string& TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, std::string text);

    // The current cell.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);
    // The current cell's text.
    const std::string& Text() const { return TextMatrix(row_, col_); }
    void SetText(std::string text) { SetTextMatrix(row_, col_, std::move(text)); }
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

    std::string describe() const override;

    Event<> Click;
    Event<> DblClick;
    // The user's click and double-click on a cell: a non-fixed cell becomes current, then
    // Click (and for the double-click DblClick) fires.
    void click_cell(int row, int col, bool twice);

  protected:
    void on_key(const KeyStroke& k) override;

  private:
    struct Line {
        std::vector<std::string> cells;
        uint64_t epoch = 0;  // the column-count epoch the cells were last checked against
    };
    // Cells a row may still hold, given the column counts set since it was last touched.
    size_t row_limit(const Line& line) const;
    Line& writable(int row, int col);
    void check_cell(int row, int col) const;
    void clamp_current();
    void scroll_to_current();
    void set_current(int row, int col);

    std::vector<Line> rows_;
    int cols_ = 2;
    int fixed_rows_ = 1;
    int fixed_cols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int top_row_ = 1;
    double row_height_ = kDefaultRowHeight;
    std::vector<double> col_widths_;
    std::vector<int> col_align_;
    // Narrowing column counts since the start, as a stack of (epoch, count) whose counts
    // rise towards the top: the narrowest count set after a given epoch is the first entry
    // above it.
    struct Narrowing {
        uint64_t epoch;
        int cols;
    };
    std::vector<Narrowing> narrowings_;
    uint64_t epoch_ = 0;
};

}  // namespace ui
