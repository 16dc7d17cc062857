#pragma once
// TextCells: a table of text cells kept in one text arena. A row is a run of cells whose
// texts lie one after the other in the arena; the row holds where its run starts and how
// many cells it stores, and each cell costs the offset where its text ends (4 bytes) and
// its text. Cells beyond a row's stored ones are empty, so an empty row costs 12 bytes, a
// cell written with the empty text beyond the stored ones costs nothing, and memory follows
// the cells that hold text, whatever the rows and columns of the table.
//
// Appending rows and writing the cells of the last written row in column order are
// amortised appends; a reader builds its rows in place (append_row_in_place), writing each
// cell's text straight into the arena. Rewriting any other cell moves its row's run to the
// end of the arena; the space left behind is taken back by compacting once more than half
// of the arena is unused, so rewriting stays linear in the bytes written and memory within
// twice the texts held. The grid keeps its cells here, the text reader builds its table
// here, and the point table takes a grid's cells over without copying them.
//
// Row tags: the maker of a table may give a row a tag, a number of its own (0 is none), and
// name the columns the tag stands for (watch_columns). The tag goes with its row when rows
// are inserted or erased before it, and is cleared when a cell of those columns is written
// or cut off: a side table keyed by the tag (the numbers the SIMA reader formatted those
// cells from) is trusted only for rows whose cells are still as they were made.
//
// Limits: 4 GiB of text and 4 Gi cell ends in all; beyond them run-time error 7.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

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
        return std::string_view(text_.data() + ends[col], ends[col + 1] - ends[col]);
    }

    // Writes a cell (the row must exist). `text` may be a cell of this very table.
    void set(size_t row, size_t col, std::string_view text);
    // Appends a row holding these cells (views that may lie in this table).
    void append_row(std::span<const std::string_view> cells);
    // Appends an empty row, then cells to the end of it: the way to build a table row by
    // row with nothing but appends.
    void start_row() { rows_.push_back({}); }
    void add_cell(std::string_view text);
    // Appends a row written in place, the way a reader builds a large table without a copy
    // per cell: room is made for at most `cells` cells and `bytes` bytes of text, then
    // fill(char* text, uint32_t* ends) writes the texts of the row's cells one after the
    // other from `text`, and for each the offset from `text` where it ends into ends[0],
    // ends[1] ..., and returns how many cells it wrote (at most `cells`). What it wrote
    // beyond the end of the last cell is not kept. Should fill throw, the table stays as it
    // was. RuntimeError 7 beyond the limits.
    template <class Fill>
    void append_row_in_place(size_t cells, size_t bytes, Fill&& fill);
    class Appender;

    // Writing one table on several threads at once: set_aside() appends room for each part
    // (exactly so many rows, after those of the part before; at most so many cells and bytes
    // of text), each part is then written by an Appender of its own opened on it, on its own
    // thread, and keep_parts() makes what the parts wrote the table's. The room a part set
    // aside and did not write stays in the arena between the parts, unused and never
    // touched: address space only. RuntimeError 7 beyond the limits.
    struct PartRoom {
        size_t rows = 0, cells = 0, bytes = 0;
    };
    struct Part {
        size_t rows_begin = 0, rows = 0;
        size_t cells_begin = 0, cells = 0;
        size_t text_begin = 0, bytes = 0;
        // What its appender wrote, when it closed.
        size_t rows_written = 0, cells_written = 0, bytes_written = 0;
        uint32_t widest_written = 0;  // the most cells of a row
    };
    std::vector<Part> set_aside(std::span<const PartRoom> rooms);
    // The parts (as set_aside gave them, their appenders closed) must each have written all
    // their rows.
    void keep_parts(std::span<const Part> parts);

    // Rows: appended empty, or dropped from the end.
    void resize(size_t rows);
    void insert_row(size_t at);
    void erase_row(size_t at);
    // Every row keeps at most `cols` cells.
    void limit_columns(size_t cols);
    // Every cell becomes empty; the rows stay.
    void clear_cells();
    // Room for so many rows, cell ends and bytes of text in all: sizes that will be filled
    // (reserve), or estimates that may be more than will be (reserve_estimate).
    void reserve(size_t rows, size_t cells, size_t text_bytes);
    void reserve_estimate(size_t rows, size_t cells, size_t text_bytes);
    // Whether so many more cells and bytes of text fit within the limits.
    bool can_hold(size_t cells, size_t bytes) const {
        return cells <= UINT32_MAX - cells_.size() && bytes <= UINT32_MAX - text_.size();
    }
    // Bytes of the text arena, those no cell refers to any more included.
    size_t text_size() const { return text_.size(); }
    // Bytes held for the table (rows, cell ends and text, room reserved included).
    size_t memory_bytes() const;
    void swap(TextCells& other) noexcept;

    // The columns first..last that row tags stand for (none until this is called).
    void watch_columns(uint32_t first, uint32_t last) {
        watch_first_ = first;
        watch_last_ = last;
    }
    // A row's tag (0: none). The row must exist.
    uint32_t tag(size_t row) const { return rows_[row].tag; }
    void set_tag(size_t row, uint32_t tag) { rows_[row].tag = tag; }

  private:
    struct Row {
        uint32_t first = 0;  // index in cells_ of the row's start offset; its ends follow
        uint32_t count = 0;  // cells stored
        uint32_t tag = 0;
    };
    // Makes room for `cells` more cell ends and `bytes` more text: compacts when that gives
    // enough, error 7 when nothing can.
    void make_room(size_t cells, size_t bytes);
    // True when the row's run is the last in both arrays, so cells can be added in place.
    bool at_end(const Row& r) const;
    // True when the text lies in the arena (a view of a cell of this table).
    bool inside(std::string_view text) const;
    // Clears the row's tag when cell `col` is one the tags stand for.
    void touch(Row& r, size_t col) const {
        if (col >= watch_first_ && col <= watch_last_) r.tag = 0;
    }
    // Copies the runs still in use into new arrays, in row order.
    void compact();
    void drop_run(const Row& r);
    // Copies a row's run to the end of both arrays, where cells can be added to it.
    void move_to_end(size_t row);

    platform::heap::BulkArray<Row> rows_;
    platform::heap::BulkArray<uint32_t> cells_;  // per stored row: start, then each cell's end
    platform::heap::BulkArray<char> text_;
    size_t unused_cells_ = 0;  // entries of cells_ and bytes of text_ no row refers to any more
    size_t unused_text_ = 0;
    size_t aside_cells_ = 0;  // of those, room set aside for parts and never written
    size_t aside_text_ = 0;
    uint32_t watch_first_ = UINT32_MAX;
    uint32_t watch_last_ = 0;
    // No row stores more cells than this (it may be more than the widest row stores), so
    // that limit_columns leaves a table no row of which it would cut without going through
    // its rows.
    uint32_t widest_ = 0;
    void widen(uint32_t count) { widest_ = count > widest_ ? count : widest_; }
};

// Appends rows in place, many at a time, for a reader's inner loop: room for `rows` rows,
// `cells` cells and `bytes` bytes of text is made when it opens (error 7 beyond the limits),
// then rows are written without a check each: begin_row(), the text of each cell written at
// text() and closed with end_cell(size), end_row(tag). room() tells whether a row of so many
// cells and bytes still fits. The rows ended are the table's once the appender closes (close()
// or its end); a row begun and not ended is dropped. Nothing else may change or read the
// table while an appender is open.
class TextCells::Appender {
  public:
    Appender(TextCells& table, size_t rows, size_t cells, size_t bytes) : table_(table) {
        table.make_room(cells + rows, bytes);
        rows_begin_ = table.rows_.size();
        cells_begin_ = table.cells_.size();
        text_begin_ = table.text_.size();
        row_ = row_end_ = nullptr;
        Row* const rows_at = table.rows_.grow_by(rows);
        row_ = rows_at;
        row_end_ = rows_at + rows;
        try {
            ends_ = table.cells_.grow_by(cells + rows);
            ends_end_ = ends_ + cells + rows;
            text_ = table.text_.grow_by(bytes);
        } catch (...) {
            table.rows_.resize(rows_begin_);
            table.cells_.resize(cells_begin_);
            throw;
        }
        text_start_ = text_;
        text_end_ = text_ + bytes;
        ends_start_ = ends_;
        row_start_ = row_;
        committed_ends_ = ends_;
        committed_text_ = text_;
    }
    // Writes the part (TextCells::set_aside) from its start.
    Appender(TextCells& table, Part& part) : table_(table), part_(&part) {
        rows_begin_ = part.rows_begin;
        cells_begin_ = part.cells_begin;
        text_begin_ = part.text_begin;
        row_start_ = row_ = table.rows_.data() + part.rows_begin;
        row_end_ = row_ + part.rows;
        ends_start_ = ends_ = committed_ends_ = table.cells_.data() + part.cells_begin;
        ends_end_ = ends_ + part.cells;
        text_start_ = text_ = committed_text_ = table.text_.data() + part.text_begin;
        text_end_ = text_ + part.bytes;
    }
    ~Appender() { close(); }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    // Whether a row of `cells` cells and `bytes` bytes of text (the room its last cell may
    // write beyond its end included) still fits.
    bool room(size_t cells, size_t bytes) const {
        return row_<row_end_&& static_cast<size_t>(ends_end_ - ends_)> cells &&
               static_cast<size_t>(text_end_ - text_) >= bytes;
    }
    char* text() const { return text_; }
    void begin_row() {
        row_first_ = ends_;
        *ends_++ = offset(text_);
    }
    void end_cell(size_t size) {
        text_ += size;
        *ends_++ = offset(text_);
    }
    void end_row(uint32_t tag = 0) {
        const uint32_t count = static_cast<uint32_t>(ends_ - row_first_ - 1);
        if (count == 0) {
            ends_ = row_first_;
            *row_++ = {0, 0, tag};
        } else {
            const size_t first = cells_begin_ + static_cast<size_t>(row_first_ - ends_start_);
            *row_++ = {static_cast<uint32_t>(first), count, tag};
            widest_ = count > widest_ ? count : widest_;
        }
        committed_ends_ = ends_;
        committed_text_ = text_;
    }
    // Rows ended so far.
    size_t rows() const { return static_cast<size_t>(row_ - row_start_); }
    void close() {
        if (closed_) return;
        closed_ = true;
        if (part_) {
            part_->rows_written = rows();
            part_->cells_written = static_cast<size_t>(committed_ends_ - ends_start_);
            part_->bytes_written = static_cast<size_t>(committed_text_ - text_start_);
            part_->widest_written = widest_;
            return;
        }
        table_.widen(widest_);
        table_.rows_.resize(rows_begin_ + rows());
        table_.cells_.resize(cells_begin_ + static_cast<size_t>(committed_ends_ - ends_start_));
        table_.text_.resize(text_begin_ + static_cast<size_t>(committed_text_ - text_start_));
    }

  private:
    uint32_t offset(const char* p) const {
        return static_cast<uint32_t>(text_begin_ + static_cast<size_t>(p - text_start_));
    }

    TextCells& table_;
    Part* part_ = nullptr;
    size_t rows_begin_ = 0, cells_begin_ = 0, text_begin_ = 0;
    Row* row_start_ = nullptr;
    Row* row_ = nullptr;
    Row* row_end_ = nullptr;
    uint32_t* ends_start_ = nullptr;
    uint32_t* ends_ = nullptr;
    uint32_t* ends_end_ = nullptr;
    uint32_t* row_first_ = nullptr;
    uint32_t* committed_ends_ = nullptr;
    char* text_start_ = nullptr;
    char* text_ = nullptr;
    char* text_end_ = nullptr;
    char* committed_text_ = nullptr;
    uint32_t widest_ = 0;  // the most cells of a row ended
    bool closed_ = false;
};

template <class Fill>
void TextCells::append_row_in_place(size_t cells, size_t bytes, Fill&& fill) {
    make_room(cells + 1, bytes);
    rows_.push_back({});
    const size_t first = cells_.size();
    const uint32_t base = static_cast<uint32_t>(text_.size());
    try {
        char* const text = text_.grow_by(bytes);
        uint32_t* const ends = cells_.grow_by(cells + 1);
        ends[0] = base;
        const size_t n = fill(text, ends + 1);
        if (n == 0) {
            text_.resize(base);
            cells_.resize(first);
            return;
        }
        for (size_t i = 1; i <= n; ++i)
            ends[i] += base;
        text_.resize(ends[n]);
        cells_.resize(first + n + 1);
        Row& r = rows_.back();
        r.first = static_cast<uint32_t>(first);
        r.count = static_cast<uint32_t>(n);
        widen(r.count);
    } catch (...) {
        text_.resize(base);
        cells_.resize(first);
        rows_.pop_back();
        throw;
    }
}

}  // namespace ui
