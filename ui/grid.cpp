/*
 * Implements Grid's sizing, cell access, current cell and scrolling over a TextCells arena whose
 * row count is the grid's row count. Each change to rows, columns or fixed counts ends in
 * clamp_current, which keeps the current cell and top row inside the grid and off the fixed rows
 * and columns. Keyboard and click movement go through set_current, which also scrolls the current
 * row into view. Column widths and alignments live in separate vectors sized to cols_.
 */
#include "ui/grid.h"

#include <algorithm>

#include "platform/runtime/error.h"

namespace ui {

namespace {

std::string cell_name(int row, int col) {
    return "行 " + std::to_string(row) + "、列 " + std::to_string(col);
}
}  // namespace

Grid::Grid(Form* form, std::string name) : Control(form, std::move(name)) {
    // Starts as 2 rows by 2 columns with one fixed row and column, so the only non-fixed cell, (1,
    // 1), matches the initial current cell and top row.
    Move(0, 0, 4800, 3000);
    cells_.resize(2);
    col_widths_.assign(2, kDefaultColWidth);
    col_align_.assign(2, grid_align::kGeneral);
}

void Grid::SetRows(int n) {
    // n must exceed the fixed rows so that at least one non-fixed row remains.
    if (n <= fixed_rows_ || n > kMaxRows)
        raise_error(err::kInvalidProperty, Name() + ".Rows = " + std::to_string(n));
    cells_.resize(static_cast<size_t>(n));
    clamp_current();
}

void Grid::SetCols(int n) {
    if (n <= fixed_cols_ || n > kMaxCols)
        raise_error(err::kInvalidProperty, Name() + ".Cols = " + std::to_string(n));
    // Only narrowing touches the cells, trimming each row; new columns get the default width and
    // general alignment.
    if (n < cols_) cells_.limit_columns(static_cast<size_t>(n));
    cols_ = n;
    col_widths_.resize(static_cast<size_t>(n), kDefaultColWidth);
    col_align_.resize(static_cast<size_t>(n), grid_align::kGeneral);
    clamp_current();
}

void Grid::SetFixedRows(int n) {
    // Fixed rows stay fewer than the rows so one row remains non-fixed; clamp_current then moves
    // the current cell below them.
    if (n < 0 || n >= Rows())
        raise_error(err::kInvalidProperty, Name() + ".FixedRows = " + std::to_string(n));
    fixed_rows_ = n;
    clamp_current();
}

void Grid::SetFixedCols(int n) {
    if (n < 0 || n >= cols_)
        raise_error(err::kInvalidProperty, Name() + ".FixedCols = " + std::to_string(n));
    fixed_cols_ = n;
    clamp_current();
}

void Grid::check_cell(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        raise_error(platform::runtime::err::kSubscript, Name() + " " + cell_name(row, col));
}

std::string_view Grid::Cell(int row, int col) const {
    check_cell(row, col);
    return cells_.get(static_cast<size_t>(row), static_cast<size_t>(col));
}

void Grid::SetTextMatrix(int row, int col, std::string_view text) {
    check_cell(row, col);
    cells_.set(static_cast<size_t>(row), static_cast<size_t>(col), text);
}

void Grid::SetRow(int row) {
    // Unlike keys and clicks, this accepts a fixed row, and it does not scroll.
    if (row < 0 || row >= Rows())
        raise_error(platform::runtime::err::kSubscript, Name() + ".Row = " + std::to_string(row));
    row_ = row;
}

void Grid::SetCol(int col) {
    if (col < 0 || col >= cols_)
        raise_error(platform::runtime::err::kSubscript, Name() + ".Col = " + std::to_string(col));
    col_ = col;
}

void Grid::SetTopRow(int row) {
    if (row < fixed_rows_ || row >= Rows())
        raise_error(err::kInvalidProperty, Name() + ".TopRow = " + std::to_string(row));
    top_row_ = row;
}

double Grid::ColWidth(int col) const {
    // Row 0 always exists, so check_cell serves as a column range check (error 9).
    check_cell(0, col);
    return col_widths_[static_cast<size_t>(col)];
}

void Grid::SetColWidth(int col, double twips) {
    check_cell(0, col);
    if (twips < 0) raise_error(err::kInvalidProperty, Name() + ".ColWidth");
    col_widths_[static_cast<size_t>(col)] = twips;
}

int Grid::ColAlignment(int col) const {
    check_cell(0, col);
    return col_align_[static_cast<size_t>(col)];
}

void Grid::SetColAlignment(int col, int alignment) {
    check_cell(0, col);
    if (alignment < grid_align::kLeftTop || alignment > grid_align::kGeneral)
        raise_error(err::kInvalidProperty, Name() + ".ColAlignment");
    col_align_[static_cast<size_t>(col)] = alignment;
}

int Grid::page_rows() const {
    double room = Height() - fixed_rows_ * row_height_;
    // Whole rows left below the fixed rows: Height 3000 with one fixed row of 240 leaves 2760,
    // which is 11 rows. A row height of zero or less gives 1, and the result is never below 1.
    int n = row_height_ > 0 ? static_cast<int>(room / row_height_) : 1;
    return std::max(1, n);
}

void Grid::AddItem(const std::string& text, int index) {
    int n = Rows();
    if (index < -1 || index > n)
        raise_error(platform::runtime::err::kSubscript,
                    Name() + ".AddItem " + std::to_string(index));
    if (n >= kMaxRows) raise_error(err::kInvalidProperty, Name() + ".Rows");
    // Index -1 and an index equal to Rows() both append.
    const size_t at = index < 0 ? cells_.rows() : static_cast<size_t>(index);
    cells_.insert_row(at);
    size_t start = 0;
    // Splits on tabs from column 0: with two columns, a<tab>b<tab>c fills a and b and drops c,
    // while a trailing tab leaves the next cell empty because start may equal the text size.
    for (int col = 0; col < cols_ && start <= text.size(); ++col) {
        size_t tab = text.find('\t', start);
        size_t end = tab == std::string::npos ? text.size() : tab;
        cells_.set(at, static_cast<size_t>(col), std::string_view(text).substr(start, end - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    // An insert at or above the current row shifts it down, so the same row stays current.
    if (index >= 0 && index <= row_) ++row_;
    clamp_current();
}

void Grid::RemoveItem(int index) {
    if (index < 0 || index >= Rows())
        raise_error(platform::runtime::err::kSubscript,
                    Name() + ".RemoveItem " + std::to_string(index));
    // Removing a fixed row is error 5, and so is removing the only non-fixed row, which keeps
    // Rows() above FixedRows().
    if (index < fixed_rows_)
        raise_error(platform::runtime::err::kInvalidCall, "固定行は削除できません");
    if (Rows() - fixed_rows_ <= 1)
        raise_error(platform::runtime::err::kInvalidCall,
                    "固定されていない最後の行は削除できません");
    cells_.erase_row(static_cast<size_t>(index));
    clamp_current();
}

void Grid::Clear() {
    cells_.clear_cells();
}

TextCells Grid::TakeCells() {
    TextCells out;
    // The swap hands out the arena without copying; refilling to fixed_rows_ + 1 rows restores one
    // non-fixed row.
    out.swap(cells_);
    cells_.resize(static_cast<size_t>(fixed_rows_) + 1);
    clamp_current();
    return out;
}

void Grid::AdoptCells(TextCells cells) {
    if (cells.rows() <= static_cast<size_t>(fixed_rows_) ||
        cells.rows() > static_cast<size_t>(kMaxRows))
        raise_error(err::kInvalidProperty, Name() + ".Rows = " + std::to_string(cells.rows()));
    // Cells are narrowed before the swap so every row fits cols_.
    cells.limit_columns(static_cast<size_t>(cols_));
    cells_.swap(cells);
    clamp_current();
}

void Grid::clamp_current() {
    int last_row = Rows() - 1;
    // The row is put into range first, then off the fixed rows unless no other row exists: with 5
    // rows and one fixed, row 7 becomes 4 and row 0 becomes 1.
    row_ = std::clamp(row_, 0, last_row);
    col_ = std::clamp(col_, 0, cols_ - 1);
    if (row_ < fixed_rows_) row_ = std::min(fixed_rows_, last_row);
    if (col_ < fixed_cols_) col_ = std::min(fixed_cols_, cols_ - 1);
    top_row_ = std::clamp(top_row_, std::min(fixed_rows_, last_row), last_row);
}

void Grid::scroll_to_current() {
    int page = page_rows();
    // Scrolls only as far as needed: with a page of 11 and top row 1, moving to row 12 makes row 2
    // the top.
    if (row_ < top_row_) top_row_ = std::max(fixed_rows_, row_);
    if (row_ >= top_row_ + page) top_row_ = row_ - page + 1;
}

void Grid::set_current(int row, int col) {
    // Clamping stops movement at the edges and keeps it off the fixed rows and columns.
    row_ = std::clamp(row, std::min(fixed_rows_, Rows() - 1), Rows() - 1);
    col_ = std::clamp(col, std::min(fixed_cols_, cols_ - 1), cols_ - 1);
    scroll_to_current();
}

void Grid::click_cell(int row, int col, bool twice) {
    check_cell(row, col);
    // A click on a fixed cell fires Click without moving the current cell.
    if (row >= fixed_rows_ && col >= fixed_cols_) set_current(row, col);
    raise("Click", Click);
    if (twice) raise("DblClick", DblClick);
}

void Grid::scroll_by_user(int top) {
    const int last_row = Rows() - 1;
    top_row_ = std::clamp(top, std::min(fixed_rows_, last_row), last_row);
    // Holds the current row on the page: with 100 rows, a page of 11 and current row 5, scrolling
    // to 50 moves it to 50. A fixed current row is left alone.
    const int bottom = std::min(last_row, top_row_ + page_rows() - 1);
    if (row_ >= fixed_rows_) row_ = std::clamp(row_, top_row_, bottom);
}

void Grid::on_key(const KeyStroke& k) {
    int last_row = Rows() - 1;
    int last_col = cols_ - 1;
    int page = page_rows();
    switch (k.code) {
        case key::kUp:
            set_current(row_ - 1, col_);
            break;
        case key::kDown:
            set_current(row_ + 1, col_);
            break;
        case key::kLeft:
            set_current(row_, col_ - 1);
            break;
        case key::kRight:
            set_current(row_, col_ + 1);
            break;
        case key::kHome:
            set_current(k.ctrl ? fixed_rows_ : row_, fixed_cols_);
            break;
        case key::kEnd:
            set_current(k.ctrl ? last_row : row_, last_col);
            break;
        case key::kPageDown: {
            // The top of the last full page: with last row 99 and a page of 11, the top row stops
            // at 89.
            int max_top = std::max(fixed_rows_, last_row - page + 1);
            top_row_ = std::min(top_row_ + page, max_top);
            set_current(row_ + page, col_);
            break;
        }
        case key::kPageUp:
            top_row_ = std::max(fixed_rows_, top_row_ - page);
            set_current(row_ - page, col_);
            break;
        default:
            break;
    }
}

std::string Grid::describe() const {
    std::string s = "grid " + std::to_string(Rows()) + " x " + std::to_string(cols_) +
                    ", current cell (" + std::to_string(row_) + ", " + std::to_string(col_) + ")";
    // The text is added only when the current cell lies within the grid.
    if (row_ < Rows() && col_ < cols_) s += " " + quote(Text(), 40);
    return s + ", top row " + std::to_string(top_row_);
}

}  // namespace ui
