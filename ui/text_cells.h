#pragma once
// TextCells: a table of text cells kept in one text arena. A row is a run of cells whose
// texts lie one after the other in the arena; the row holds where its run starts and how
// many cells it stores, and each cell costs the offset where its text ends (4 bytes) and
// its text. Cells beyond a row's stored ones are empty, so an empty row costs 8 bytes, a
// cell written with the empty text beyond the stored ones costs nothing, and memory follows
// the cells that hold text, whatever the rows and columns of the table.
//
// Appending rows and writing the cells of the last written row in column order are
// amortised appends. Rewriting any other cell moves its row's run to the end of the arena;
// the space left behind is taken back by compacting once more than half of the arena is
// unused, so rewriting stays linear in the bytes written and memory within twice the texts
// held. The grid keeps its cells here, the text reader builds its table here, and the point
// table takes a grid's cells over without copying them.
//
// Limits: 4 GiB of text and 4 Gi cell ends in all; beyond them run-time error 7.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/heap/bulk.h"

namespace ui {

class TextCells {
  public:
    // Rows in the table, empty ones included.
    size_t rows() const { return rows_.size(); }
    // Cells stored in a row: those beyond are empty. The row must exist.
    uint32_t stored(size_t row) const { return rows_[row].count; }
    // The text of a cell (empty beyond the stored ones), valid until the table next changes.
    // The row must exist.
    std::string_view get(size_t row, size_t col) const {
        const Row& r = rows_[row];
        if (col >= r.count) return {};
        const uint32_t* ends = cells_.data() + r.first;
        return std::string_view(text_).substr(ends[col], ends[col + 1] - ends[col]);
    }

    // Writes a cell (the row must exist). `text` may be a cell of this very table.
    void set(size_t row, size_t col, std::string_view text);
    // Appends a row holding these cells (views that may lie in this table).
    void append_row(std::span<const std::string_view> cells);
    // Appends an empty row, then cells to the end of it: the way to build a large table
    // row by row with nothing but appends.
    void start_row() { rows_.push_back({}); }
    void add_cell(std::string_view text);
    // Rows: appended empty, or dropped from the end.
    void resize(size_t rows);
    void insert_row(size_t at);
    void erase_row(size_t at);
    // Every row keeps at most `cols` cells.
    void limit_columns(size_t cols);
    // Every cell becomes empty; the rows stay.
    void clear_cells();
    // Room for so many rows, cell ends and bytes of text (hints).
    void reserve(size_t rows, size_t cells, size_t text_bytes);
    // Bytes of the text arena, those no cell refers to any more included.
    size_t text_size() const { return text_.size(); }
    // Bytes held for the table (rows, cell ends and text, room reserved included).
    size_t memory_bytes() const;
    void swap(TextCells& other) noexcept;

  private:
    struct Row {
        uint32_t first = 0;  // index in cells_ of the row's start offset; its ends follow
        uint32_t count = 0;  // cells stored
    };
    // Makes room for `cells` more cell ends and `bytes` more text: compacts when that gives
    // enough, error 7 when nothing can.
    void make_room(size_t cells, size_t bytes);
    // True when the row's run is the last in both arrays, so cells can be added in place.
    bool at_end(const Row& r) const;
    // True when the text lies in the arena (a view of a cell of this table).
    bool inside(std::string_view text) const;
    // Copies the runs still in use into new arrays, in row order.
    void compact();
    void drop_run(const Row& r);
    // Copies a row's run to the end of both arrays, where cells can be added to it.
    void move_to_end(size_t row);

    platform::heap::BulkVector<Row> rows_;
    platform::heap::BulkVector<uint32_t> cells_;  // per stored row: start, then each cell's end
    platform::heap::BulkString text_;
    size_t unused_cells_ = 0;  // entries of cells_ and bytes of text_ no row refers to any more
    size_t unused_text_ = 0;
};

}  // namespace ui
