/*
 * Implements the point table's storage and ModBase's helpers. The table's cells sit behind a
 * shared pointer and are copied on write: every change goes through own_cells, so cells handed out
 * by shared_cells stay as they were. erase puts in fresh empty cells and resets the row offset,
 * the column map and the kept numbers. adopt and release move a whole cell arena in and out
 * without copying a cell.
 */
#include "command/mod_base.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace command {

namespace rt = platform::runtime;

void PointTable::redim(int32_t last_row) {
    if (last_row < 0) throw rt::RuntimeError(rt::err::kSubscript);
    erase();
    // After erase the cells are empty, so this gives exactly last_row + 1 empty rows: redim(0)
    // gives one row.
    own_cells().resize(static_cast<size_t>(last_row) + 1);
    allocated_ = true;
}

void PointTable::reserve(size_t rows, size_t text_bytes) {
    // first_ is added because adopted cells keep the rows before the table's first row.
    own_cells().reserve(first_ + rows, rows * (kColumns + 1), text_bytes);
}

void PointTable::push_row(const Row& row) {
    // An unallocated table holds no rows (only, maybe, room reserved for them).
    allocated_ = true;
    ui::TextCells& cells = own_cells();
    // With the plain column map a row goes in with one append. With a grid's map, for instance {1,
    // 3, 2, 4}, each text goes to its mapped column instead.
    if (columns_ == std::array<uint32_t, kColumns>{0, 1, 2, 3}) {
        cells.append_row(row);
        return;
    }
    // The texts are copied first because the row's views may point into these very cells, which
    // the resize below can move.
    const std::array<std::string, kColumns> own = {std::string(row[0]), std::string(row[1]),
                                                   std::string(row[2]), std::string(row[3])};
    cells.resize(cells.rows() + 1);
    for (int32_t k = 0; k < kColumns; ++k)
        cells.set(cells.rows() - 1, columns_[static_cast<size_t>(k)], own[static_cast<size_t>(k)]);
}

ui::TextCells& PointTable::own_cells() {
    // When a shared_cells holder still keeps the cells (use count above 1), the table changes a
    // copy of its own and the holder's cells stay untouched.
    if (cells_.use_count() > 1) cells_ = std::make_shared<ui::TextCells>(*cells_);
    return *cells_;
}

void PointTable::erase() {
    // Cells handed out stay with whoever holds them.
    cells_ = std::make_shared<ui::TextCells>();
    numbers_.reset();
    first_ = 0;
    columns_ = {0, 1, 2, 3};
    allocated_ = false;
}

void PointTable::adopt(ui::TextCells cells, size_t first_row,
                       const std::array<uint32_t, kColumns>& columns,
                       std::shared_ptr<const PointNumberTable> numbers) {
    erase();
    // Checked after erase, so a bad first_row leaves the table unallocated. A first_row equal to
    // the row count is allowed and gives a table of no rows.
    if (first_row > cells.rows()) throw rt::RuntimeError(rt::err::kSubscript);
    cells_->swap(cells);
    first_ = first_row;
    columns_ = columns;
    numbers_ = std::move(numbers);
    allocated_ = true;
}

std::shared_ptr<const PointNumberTable> PointTable::numbers_of_every_row() const {
    const size_t rows = row_count();
    if (!numbers_ || numbers_->size() != rows) return nullptr;
    for (size_t r = 0; r < rows; ++r)
        if (cells_->tag(first_ + r) != r + 1) return nullptr;
    return numbers_;
}

ui::TextCells PointTable::release() {
    ui::TextCells out;
    // A private copy is swapped out when the cells are shared, so holders keep theirs.
    out.swap(own_cells());
    erase();
    return out;
}

int32_t PointTable::last_row() const {
    if (!allocated_) throw rt::RuntimeError(rt::err::kSubscript);
    // An allocated table of no rows gives -1.
    return static_cast<int32_t>(row_count()) - 1;
}

void PointTable::set_cell(int32_t column, int32_t row, std::string_view text) {
    if (column < 0 || column >= kColumns) throw rt::RuntimeError(rt::err::kSubscript);
    own_cells().set(cell_row(row), columns_[static_cast<size_t>(column)], text);
}

int32_t& ModBase::condition_color(int k) {
    // The five colours are separate fields, so k picks one by a switch; any other k is error 9.
    switch (k) {
        case 0:
            return gConditionColor1;
        case 1:
            return gConditionColor2;
        case 2:
            return gConditionColor3;
        case 3:
            return gConditionColor4;
        case 4:
            return gConditionColor5;
        default:
            throw rt::RuntimeError(rt::err::kSubscript);
    }
}

void ModBase::drop_loaded_point_table() {
    if (gPointTableLoaded == -1) gPointTable.erase();
    gPointTableLoaded = 0;
}

const PaperSize* find_paper(std::string_view name) {
    // A linear search over the five papers: "a4" finds nothing.
    for (const PaperSize& p : kPaperSizes)
        if (name == p.name) return &p;
    return nullptr;
}

ModBase& mod_base() {
    // Built on first call and kept for the rest of the run, so every step reaches the same state.
    static ModBase state;
    return state;
}

// Entry k is the text of mark kind k.
const std::array<const char*, 7> kMarkKindTexts = {
    "0-点", "1-円", "2-点・円", "3-二重丸", "4-二重丸・点", "5-十字", "6-十字・円"};

}  // namespace command
