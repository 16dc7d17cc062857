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
// The file is code page 932, or UTF-8 when more of its lines are (readers::RunningEncoding);
// a line that is clearly of the one or the other is read as what it is, any other in the
// file's encoding; lines end at CR, LF or CR LF; bytes that are no text of the encoding a
// line is read in become U+FFFD, and the line is counted. It is read once, in blocks (read
// again when lines that tell no encoding were read in another than the file's), into a table
// sized from the file's size. The table is built as the grid's cells (ui::TextCells: row 0
// the empty header row, then one row per line that holds a point, with its number and its
// fields), so a million lines cost a few allocations, and the table step takes them over
// without copying a cell. A comma line, the common kind, is cut where the scan of its bytes
// found its commas and copied (or decoded, field by field) straight into the table; any
// other line is decoded whole and split, the general way both must agree with. A comma line
// of four fields whose X, Y and elevation are plain decimals has those read as it is cut
// (while its bytes are at hand), and its X and Y kept, so that the preview does not read
// them again.
// A large file is gone through in parts on several threads (parts.h) into the same table.
// The single reading and each part write their rows through one row writer, which makes,
// counts and holds to the limits every row, cut or split.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/mod_base.h"
#include "command/readers/parts.h"
#include "command/readers/point_values.h"
#include "command/readers/reader_support.h"
#include "platform/heap/bulk.h"
#include "platform/runtime/error.h"
#include "ui/text_cells.h"

namespace command::readers {

class TextTable {
  public:
    TextTable() {
        cells_.start_row();  // the header row
        cells_.watch_columns(kFirstNumberColumn, kLastNumberColumn);
    }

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
    int32_t rows() const { return static_cast<int32_t>(cells_.rows()) - 1; }

    // Fields of row r (0-based); at least one.
    int32_t field_count(int32_t r) const;
    // Field i (0-based) of row r: the text of grid cell (r + 1, i + 1).
    std::string_view field(int32_t r, int32_t i) const;
    // Grid cell (r + 1, 0): the row's number, r + 1, as the grid numbers rows it adds.
    std::string number_text(int32_t r) const;

    // Lines in which a byte sequence was no text of the encoding the line was read in and
    // became U+FFFD: how many, and the first of them, its line of the file and its data row
    // (1-based, the number the grid shows; 0 when none).
    int64_t replaced_lines() const { return replaced_lines_; }
    int64_t first_replaced_line() const { return first_replaced_line_; }
    int64_t first_replaced_row() const { return first_replaced_row_; }
    // The file was found to be UTF-8 rather than code page 932 (a line that is clearly the
    // other is read as what it is all the same).
    bool utf8() const { return utf8_; }

    // The grid's cells: row 0 empty, row r + 1 its number and the fields of row r. The table
    // is left without rows.
    ui::TextCells take_cells();
    // The numbers kept (X and Y) for rows of four fields whose X, Y and elevation are plain
    // decimals (the elevation may be empty) within range: what their texts read as, keyed by
    // row tags (grid columns kFirstNumberColumn to kLastNumberColumn). The table keeps no
    // more.
    std::shared_ptr<const PointNumberTable> take_numbers() { return std::move(numbers_); }

  private:
    friend class TextTableBuilder;
    size_t cell_row(int32_t r) const;

    int32_t columns_ = 2;
    ui::TextCells cells_;
    std::shared_ptr<PointNumberTable> numbers_ = std::make_shared<PointNumberTable>();
    uint64_t fields_ = 0;  // fields of all rows
    uint64_t text_bytes_ = 0;
    int64_t replaced_lines_ = 0;
    int64_t first_replaced_line_ = 0;
    int64_t first_replaced_row_ = 0;
    bool utf8_ = false;
};

// Reads the file. RuntimeError: the file errors of the platform (53 missing, 76 no folder,
// 75 a folder, 70 not readable, 57 read failure), 7 for a line or a table too large; a
// failure while reading a line names the line in its description. Nothing partial is
// returned: the caller shows the failure and no rows.
TextTable read_text_table(const std::filesystem::path& path, const ReadOptions& options = {});

// The same reading of bytes already in memory.
TextTable parse_text_table(std::string_view bytes, const ReadOptions& options = {});

// The accessors are read for every cell of a large table, so they are inline.

inline size_t TextTable::cell_row(int32_t r) const {
    if (r < 0 || r >= rows())
        throw platform::runtime::RuntimeError(platform::runtime::err::kSubscript);
    return static_cast<size_t>(r) + 1;
}

inline int32_t TextTable::field_count(int32_t r) const {
    const uint32_t stored = cells_.stored(cell_row(r));
    return stored == 0 ? 0 : static_cast<int32_t>(stored) - 1;
}

inline std::string_view TextTable::field(int32_t r, int32_t i) const {
    if (i < 0 || i >= field_count(r)) {
        throw platform::runtime::RuntimeError(platform::runtime::err::kSubscript);
    }
    return cells_.get(cell_row(r), static_cast<size_t>(i) + 1);
}

}  // namespace command::readers
