#pragma once
// The text coordinate reader: a "*.csv" or "*.txt" file read into the rows that the table
// step's grid shows. One row per line that holds a point, in file order; a blank line
// (nothing but spaces and tabs: the empty line after the last, CR CR LF endings) holds none
// and gives no row. No header line.
// A line that holds a comma is split at every comma (empty fields count, nothing is
// trimmed); any other line is trimmed of spaces and split at runs of spaces (a tab is an
// ordinary character). Both kinds count their width the same way, as their number of
// fields, and the grid's column count is the number column plus the widest line's fields:
// a narrower line never drops cells of the lines before it.
//
// The file is code page 932, or UTF-8 when it is (readers::EncodingProbe); lines end at CR,
// LF or CR LF; bytes that are not text of the encoding become U+FFFD. It is streamed twice, first
// to size the table, then to fill it; the fields of all rows are kept in one block of text, so a
// million lines cost a few allocations, not one per field.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "command/readers/reader_support.h"
#include "platform/heap/bulk.h"
#include "platform/runtime/error.h"

namespace command::readers {

class TextTable {
  public:
    // Limits of the grid the table is shown in: columns (the number column included) and
    // data rows. A file beyond them is refused with a clear message rather than half shown.
    static constexpr int32_t kMaxColumns = 10'000;
    static constexpr int32_t kMaxRows = 49'999'999;
    // Fields of all rows together, and the bytes of their text.
    static constexpr uint64_t kMaxFields = 50'000'000;
    static constexpr uint64_t kMaxTextBytes = UINT32_MAX;

    // The grid's column count: the number column plus the most fields of any line, and never
    // fewer than the grid's designed 2.
    int32_t columns() const { return columns_; }
    // Data rows: grid rows 1 .. rows(), row r holding the r + 1-th line that is not blank.
    int32_t rows() const { return static_cast<int32_t>(row_first_.size()); }

    // Fields of row r (0-based); at least one.
    int32_t field_count(int32_t r) const;
    // Field i (0-based) of row r: the text of grid cell (r + 1, i + 1).
    std::string_view field(int32_t r, int32_t i) const;
    // Grid cell (r + 1, 0): the row's number, r + 1, as the grid numbers rows it adds.
    std::string number_text(int32_t r) const;

    // Lines in which a byte sequence was not code page 932 and became U+FFFD: how many, and
    // the number of the first (0 when none).
    int64_t replaced_lines() const { return replaced_lines_; }
    int64_t first_replaced_line() const { return first_replaced_line_; }
    // The file was read as UTF-8 rather than code page 932.
    bool utf8() const { return utf8_; }

  private:
    friend class TextTableBuilder;
    uint32_t first_field(int32_t r) const;
    uint32_t end_field(int32_t r) const;

    int32_t columns_ = 2;
    platform::heap::BulkString text_;                 // every field's text, one after the other
    platform::heap::BulkVector<uint32_t> field_end_;  // end offset of each field in text_
    platform::heap::BulkVector<uint32_t> row_first_;  // index of each row's first field
    int64_t replaced_lines_ = 0;
    int64_t first_replaced_line_ = 0;
    bool utf8_ = false;
};

// Builds a table line by line; the readers below feed it.
class TextTableBuilder {
  public:
    explicit TextTableBuilder(Encoding encoding = Encoding::cp932) : decoder_(encoding) {}
    // The expected size of the table, so that it is allocated once (hints).
    void reserve(uint64_t rows, uint64_t fields, uint64_t text_bytes);
    // Adds line number `line` of the file (raw bytes of the encoding, without its ending); a
    // blank line adds no row. RuntimeError 7 when the table would exceed one of the limits.
    void add_line(std::string_view raw, int64_t line);
    TextTable finish();

  private:
    // Checks the limits for `fields` more fields in the current line (the count so far for
    // a blank-separated line) and `bytes` more text.
    void check_room(size_t fields, size_t bytes) const;
    TextTable table_;
    LineDecoder decoder_;  // the current line, when it needed decoding
};

// Reads the file. RuntimeError: the file errors of the platform (53 missing, 76 no folder,
// 75 a folder, 70 not readable, 57 read failure), 7 for a line or a table too large; a
// failure while reading a line names the line in its description. Nothing partial is
// returned: the caller shows the failure and no rows.
TextTable read_text_table(const std::filesystem::path& path);

// The same reading of bytes already in memory.
TextTable parse_text_table(std::string_view bytes);

// The accessors are read for every cell of a large table, so they are inline.

inline uint32_t TextTable::first_field(int32_t r) const {
    if (r < 0 || r >= rows())
        throw platform::runtime::RuntimeError(platform::runtime::err::kSubscript);
    return row_first_[static_cast<size_t>(r)];
}

inline uint32_t TextTable::end_field(int32_t r) const {
    const size_t next = static_cast<size_t>(r) + 1;
    return next < row_first_.size() ? row_first_[next] : static_cast<uint32_t>(field_end_.size());
}

inline int32_t TextTable::field_count(int32_t r) const {
    return static_cast<int32_t>(end_field(r) - first_field(r));
}

inline std::string_view TextTable::field(int32_t r, int32_t i) const {
    const uint32_t first = first_field(r);
    if (i < 0 || static_cast<uint32_t>(i) >= end_field(r) - first) {
        throw platform::runtime::RuntimeError(platform::runtime::err::kSubscript);
    }
    // Every field is followed by one separator byte, so a field starts just after the end
    // of the one before.
    const size_t k = first + static_cast<size_t>(i);
    const size_t begin = k == 0 ? 0 : field_end_[k - 1] + size_t{1};
    return std::string_view(text_).substr(begin, field_end_[k] - begin);
}

}  // namespace command::readers
