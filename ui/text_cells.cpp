/*
 * Keeps a table's cells as runs of uint32 end offsets into one char arena, one run for each row
 * that stores cells, and changes it mostly by appending. A write past the end of the last run
 * grows that run in place; any other write copies the whole run to the end and counts the old run
 * as unused. make_room runs before every growth: it may compact, so callers reload their Row copy
 * after it, and it throws when the 32-bit limits still cannot be met. A view into the arena is
 * copied out before any growth, since growth may move the arena. set_aside and keep_parts lay out
 * rooms back to back for parallel appenders, then count the unwritten gaps as set-aside unused
 * space.
 */
#include "ui/text_cells.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/error.h"

namespace ui {

namespace rt = platform::runtime;

namespace {

// Offsets and indices are stored as uint32_t, so neither arena may hold more entries than this.
constexpr size_t kMaxEntries = UINT32_MAX;

[[noreturn]] void too_large() {
    throw rt::RuntimeError(rt::err::kOutOfMemory, "表が大きすぎます");
}

}  // namespace

bool TextCells::inside(std::string_view text) const {
    // std::less_equal gives a total order over pointers, so testing a view that lies outside the
    // arena is well defined.
    const std::less_equal<const char*> le;
    return !text.empty() && !text_.empty() && le(text_.data(), text.data()) &&
           le(text.data() + text.size(), text_.data() + text_.size());
}

bool TextCells::at_end(const Row& r) const {
    // The run's last end must be the last entry of cells_ and equal the arena size, so nothing
    // follows it in either array; a row storing no cells is never at the end.
    return r.count > 0 && r.first + r.count + size_t{1} == cells_.size() &&
           cells_.back() == text_.size();
}

void TextCells::drop_run(const Row& r) {
    // A row storing no cells owns no start entry, so nothing becomes unused.
    if (r.count == 0) return;
    unused_cells_ += r.count + size_t{1};
    unused_text_ += cells_[r.first + r.count] - cells_[r.first];
}

void TextCells::make_room(size_t cells, size_t bytes) {
    // Written as subtractions so that adding the request to the current size cannot overflow.
    const bool fits = cells <= kMaxEntries - cells_.size() && bytes <= kMaxEntries - text_.size();
    if (fits) {
        // Room set aside and never written costs no memory: it does not count here.
        const size_t text_unused = unused_text_ - aside_text_;
        const size_t cells_unused = unused_cells_ - aside_cells_;
        // Example: a 1000-byte arena with 600 bytes set aside and 850 unused counts 250 unused
        // against 400 not set aside; 250 is over 200, so it compacts.
        if (text_unused > (text_.size() - aside_text_) / 2 ||
            cells_unused > (cells_.size() - aside_cells_) / 2) {
            compact();
        }
        return;
    }
    // Compaction may free enough room; only if the request still does not fit does this throw.
    compact();
    if (cells > kMaxEntries - cells_.size() || bytes > kMaxEntries - text_.size()) too_large();
}

void TextCells::set(size_t row, size_t col, std::string_view text) {
    Row r = rows_[row];
    // An empty write past the stored cells changes nothing, so the row's tag is kept as well.
    if (col >= r.count && text.empty()) return;  // empty already
    touch(rows_[row], col);
    // r was copied before touch; taking the tag again keeps a cleared tag when the row is written
    // back below.
    r.tag = rows_[row].tag;
    if (inside(text)) {
        // A cell of this table: the arena may move while it is written.
        const std::string own(text);
        set(row, col, own);
        return;
    }
    // Example: 2 stored cells and col 4 give a count of 5.
    const size_t count = std::max<size_t>(r.count, col + 1);
    if (col >= r.count && at_end(r)) {
        // The last run written grows in place: empty cells up to col, then the text.
        make_room(col + 1 - r.count, text.size());
        // A compaction puts every run in row order, so the row is still at the end only if no
        // later row stores cells; hence the second check.
        r = rows_[row];
        if (at_end(r)) {
            // The cells between the old count and col are empty, so their ends all equal the
            // current arena size. With 2 stored and col 4, two entries are added here and the
            // text's end makes the third.
            cells_.resize(cells_.size() + (col - r.count), static_cast<uint32_t>(text_.size()));
            text_.append(text.data(), text.size());
            cells_.push_back(static_cast<uint32_t>(text_.size()));
            rows_[row].count = static_cast<uint32_t>(count);
            widen(rows_[row].count);
            return;
        }
    }
    // The run moves to the end with the cell written.
    size_t bytes = text.size();
    // The old text of cell col is left out, because it is replaced.
    for (size_t i = 0; i < r.count; ++i)
        if (i != col) bytes += get(row, i).size();
    make_room(count + 1, bytes);
    r = rows_[row];
    const uint32_t first = static_cast<uint32_t>(cells_.size());
    cells_.push_back(static_cast<uint32_t>(text_.size()));
    for (size_t i = 0; i < count; ++i) {
        if (i == col) {
            text_.append(text.data(), text.size());
        } else if (i < r.count) {
            // Copied by offsets: appending may move the arena.
            const uint32_t b = cells_[r.first + i], e = cells_[r.first + i + 1];
            text_.append(text_.data() + b, e - b);
        }
        // A cell at or past the old count, other than col, gets no text, so its end equals the one
        // before it and it stays empty.
        cells_.push_back(static_cast<uint32_t>(text_.size()));
    }
    // r still names the old run, which becomes unused.
    drop_run(r);
    rows_[row] = {first, static_cast<uint32_t>(count), r.tag};
    widen(rows_[row].count);
}

void TextCells::append_row(std::span<const std::string_view> cells) {
    if (std::any_of(cells.begin(), cells.end(), [&](std::string_view t) { return inside(t); })) {
        // Cells of this very table: copied out first, since appending may move the arena.
        const std::vector<std::string> own(cells.begin(), cells.end());
        const std::vector<std::string_view> views(own.begin(), own.end());
        append_row(views);
        return;
    }
    size_t bytes = 0;
    for (std::string_view t : cells)
        bytes += t.size();
    // The row exists even when no cells are given.
    rows_.push_back({});
    if (cells.empty()) return;
    const size_t row = rows_.size() - 1;
    // Cells written one by one, each an append in place.
    make_room(cells.size() + 1, bytes);
    // The first pass already meets the condition with the last index, so every cell from column 0
    // goes to set in order. set skips empty cells past those stored, the first cell with text
    // opens a run at the end, and the later ones grow it in place.
    for (size_t i = cells.size(); i-- > 0;) {
        if (!cells[i].empty() || i + 1 == cells.size()) {
            for (size_t c = 0; c <= i; ++c)
                set(row, c, cells[c]);
            break;
        }
    }
}

void TextCells::move_to_end(size_t row) {
    Row r = rows_[row];
    make_room(r.count + size_t{1}, cells_[r.first + r.count] - cells_[r.first]);
    r = rows_[row];
    const uint32_t first = static_cast<uint32_t>(cells_.size());
    const uint32_t b = cells_[r.first], e = cells_[r.first + r.count];
    const uint32_t base = static_cast<uint32_t>(text_.size());
    for (size_t i = 0; i <= r.count; ++i) {
        // Each entry is rebased from the old text start to the arena's end. Example: ends 40, 43,
        // 47 with the arena at 100 become 100, 103, 107.
        const uint32_t end = cells_[r.first + i] - b + base;
        cells_.push_back(end);
    }
    text_.append(text_.data() + b, e - b);
    drop_run(r);
    rows_[row].first = first;
}

void TextCells::add_cell(std::string_view text) {
    std::string own;
    // Appending to a run that is no longer last would write over the next row's entries, so the
    // row is first copied to the end.
    if (const Row& last = rows_.back(); last.count > 0 && !at_end(last)) {
        // Not the last run any more: the row moves to the end first (the text may lie in
        // the arena, which may move).
        own.assign(text);
        text = own;
        move_to_end(rows_.size() - 1);
    } else if (inside(text)) {
        own.assign(text);
        text = own;
    }
    // Two entries: the start offset, which is needed when the row stores nothing yet, and the new
    // cell's end.
    make_room(2, text.size());
    // Taken after make_room so it sees the first that compaction may have changed; compaction
    // rewrites cells_ and text_ but leaves rows_ in place.
    Row& r = rows_.back();
    touch(r, r.count);
    if (r.count == 0) {
        r.first = static_cast<uint32_t>(cells_.size());
        cells_.push_back(static_cast<uint32_t>(text_.size()));
    }
    // Unlike set, an empty text is still stored here as a cell.
    text_.append(text.data(), text.size());
    cells_.push_back(static_cast<uint32_t>(text_.size()));
    ++r.count;
    widen(r.count);
}

void TextCells::resize(size_t rows) {
    for (size_t i = rows; i < rows_.size(); ++i)
        drop_run(rows_[i]);
    rows_.resize(rows);
    // A table cut down from a large one gives the memory of its rows back.
    if (rows_.capacity() > 4 * rows_.size() + 1024) rows_.shrink_to_fit();
    // With no rows, or no run left in use, nothing live remains, so the arenas are freed instead
    // of compacted.
    if (rows_.empty() || (unused_text_ == text_.size() && unused_cells_ == cells_.size())) {
        cells_.release();
        text_.release();
        unused_cells_ = unused_text_ = aside_cells_ = aside_text_ = 0;
    }
}

void TextCells::insert_row(size_t at) {
    rows_.insert(at, Row{});
}

void TextCells::erase_row(size_t at) {
    // The erased row's run stays in the arena as unused space.
    drop_run(rows_[at]);
    rows_.erase(at);
}

void TextCells::limit_columns(size_t cols) {
    // widest_ is never less than any row's count, so the pass over the rows can be skipped.
    if (widest_ <= cols) return;  // no row stores more
    widest_ = static_cast<uint32_t>(cols);
    for (Row& r : rows_) {
        if (r.count <= cols) continue;
        // The cut columns are cols to count-1; the tag is cleared when that range meets the
        // watched range first to last.
        if (cols <= watch_last_ && r.count > watch_first_) r.tag = 0;
        // The cells cut off stay in the arena unused until it is compacted.
        unused_cells_ += r.count - cols;
        // Example: 5 stored cut to 2 frees three entries (the ends of cells 2, 3 and 4) and the
        // text from the end of cell 1 to the end of cell 4.
        unused_text_ += cells_[r.first + r.count] - cells_[r.first + cols];
        r.count = static_cast<uint32_t>(cols);
        if (cols == 0) {
            // With no cell left, the start entry is unused too, and the row is reset as if it
            // stored nothing.
            ++unused_cells_;
            r.first = 0;
        }
    }
}

void TextCells::clear_cells() {
    for (Row& r : rows_)
        r = {};
    cells_.release();
    text_.release();
    unused_cells_ = unused_text_ = aside_cells_ = aside_text_ = 0;
}

std::vector<TextCells::Part> TextCells::set_aside(std::span<const PartRoom> rooms) {
    size_t rows = 0, cells = 0, bytes = 0;
    for (const PartRoom& r : rooms) {
        rows += r.rows;
        cells += r.cells;
        bytes += r.bytes;
        // Checked at each step so that the running sums cannot overflow before the test.
        if (cells > kMaxEntries || bytes > kMaxEntries) too_large();
    }
    // Any compaction must happen now, before the parts' starting offsets are read from the sizes
    // below.
    make_room(cells, bytes);
    std::vector<Part> parts;
    parts.reserve(rooms.size());
    Part p;
    p.rows_begin = rows_.size();
    p.cells_begin = cells_.size();
    p.text_begin = text_.size();
    // Mapped as the parts write it, not cleared here.
    rows_.reserve_estimate(rows_.size() + rows);
    cells_.reserve_estimate(cells_.size() + cells);
    text_.reserve_estimate(text_.size() + bytes);
    rows_.grow_by(rows);
    cells_.grow_by(cells);
    text_.grow_by(bytes);
    // Example: with 5 cells already stored, rooms of 10 and 4 cells give parts that start at cells
    // 5 and 15.
    for (const PartRoom& r : rooms) {
        p.rows = r.rows;
        p.cells = r.cells;
        p.bytes = r.bytes;
        parts.push_back(p);
        p.rows_begin += r.rows;
        p.cells_begin += r.cells;
        p.text_begin += r.bytes;
    }
    return parts;
}

void TextCells::keep_parts(std::span<const Part> parts) {
    if (parts.empty()) return;
    // The room each part left between it and the next stays there, unused.
    size_t cells = 0, text = 0;
    // The last part's unwritten room is left out: the arrays are cut back to its written end
    // below.
    for (const Part& p : parts.first(parts.size() - 1)) {
        cells += p.cells - p.cells_written;
        text += p.bytes - p.bytes_written;
    }
    // Counting it as set aside keeps this never-written room out of make_room's half test.
    aside_cells_ += cells;
    aside_text_ += text;
    unused_cells_ += cells;
    unused_text_ += text;
    for (const Part& p : parts)
        widen(p.widest_written);
    const Part& last = parts.back();
    cells_.resize(last.cells_begin + last.cells_written);
    text_.resize(last.text_begin + last.bytes_written);
}

void TextCells::reserve(size_t rows, size_t cells, size_t text_bytes) {
    rows_.reserve(rows);
    cells_.reserve(std::min(cells, kMaxEntries));
    text_.reserve(std::min(text_bytes, kMaxEntries));
}

void TextCells::reserve_estimate(size_t rows, size_t cells, size_t text_bytes) {
    rows_.reserve_estimate(rows);
    cells_.reserve_estimate(std::min(cells, kMaxEntries));
    text_.reserve_estimate(std::min(text_bytes, kMaxEntries));
}

size_t TextCells::memory_bytes() const {
    return rows_.memory_bytes() + cells_.memory_bytes() + text_.memory_bytes();
}

void TextCells::swap(TextCells& other) noexcept {
    rows_.swap(other.rows_);
    cells_.swap(other.cells_);
    text_.swap(other.text_);
    std::swap(unused_cells_, other.unused_cells_);
    std::swap(unused_text_, other.unused_text_);
    std::swap(aside_cells_, other.aside_cells_);
    std::swap(aside_text_, other.aside_text_);
    std::swap(watch_first_, other.watch_first_);
    std::swap(watch_last_, other.watch_last_);
    std::swap(widest_, other.widest_);
}

void TextCells::compact() {
    platform::heap::BulkArray<uint32_t> cells;
    platform::heap::BulkArray<char> text;
    // The live sizes are exact, so the copies below never reallocate.
    cells.reserve(cells_.size() - unused_cells_);
    text.reserve(text_.size() - unused_text_);
    for (Row& r : rows_) {
        // A row storing nothing keeps its first, which get never reads.
        if (r.count == 0) continue;
        const uint32_t first = static_cast<uint32_t>(cells.size());
        const uint32_t b = cells_[r.first], e = cells_[r.first + r.count];
        const uint32_t base = static_cast<uint32_t>(text.size());
        for (size_t i = 0; i <= r.count; ++i)
            cells.push_back(cells_[r.first + i] - b + base);
        text.append(text_.data() + b, e - b);
        r.first = first;
    }
    // The old arrays are freed with the locals; any view from get is invalid from here on.
    cells_.swap(cells);
    text_.swap(text);
    unused_cells_ = unused_text_ = aside_cells_ = aside_text_ = 0;
}

}  // namespace ui
