#pragma once
// ModSima: the SIMA coordinate reader. Only the point-coordinate records are read: lines
// whose record code is exactly "A01" (at the very start of the line, in capitals, the
// comma right after it) with at least five comma-separated fields — record code, point
// number, name, X (north), Y (east) — and the elevation as the sixth; further fields are
// ignored. Each field is trimmed of spaces; an elevation that is empty or left out reads as
// 0, as SIMA files commonly leave it. A line that was meant as a point record but is not
// one ("a01", " A01", "A011", an "A01" line of fewer than five fields) is not read, and the
// reader tells how many there were and where the first was, so that no point goes missing
// without a word. Every other line is skipped.
//
// A file is read whole or not at all: a failure anywhere (a field that is no number, a file
// error, a file without any point record) yields no points, so a table is never built from
// the first records of a file alone. Lines end at CR, LF or CR LF; names are code page 932,
// or UTF-8 in a file whose lines more often are (readers::RunningEncoding; a line that is
// clearly the one or the other is read as what it is); bytes that are no text of the
// encoding a name is read in become U+FFFD. The file is read once, in blocks.
//
// The table step reads a file straight into its grid's cells (read_sima_table): the numbers
// written as the grid shows them and kept as read. A coordinate written as a plain decimal
// of at most six decimals (three for the elevation) is its own digits in the grid
// (platform/runtime/decimal.h), and the number read is the number the grid's text reads
// back as: the point table and the preview take those numbers without reading the texts
// again. Any other number is written by the general formatting, and its row is read from
// its texts. A large file is gone through in parts on several threads (parts.h) into the
// same table.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "command/mod_base.h"
#include "command/readers/reader_support.h"
#include "platform/heap/bulk.h"
#include "ui/text_cells.h"

namespace command {

struct SimaPoint {
    int32_t Number = 0;  // the record's point number (rounded, halves to even)
    std::string Name;
    double X = 0;  // north, metres
    double Y = 0;  // east, metres
    double H = 0;  // elevation, metres
};

// The points of a file, in a block of their own when there are many (they are read at once).
using SimaPoints = platform::heap::BulkVector<SimaPoint>;

namespace readers {

// Whether the coordinate file at `path` is a SIMA file: its extension is "sim" in any case
// ("x.sim", "X.SIM", "x.Sim"), as the file step's list shows every one of them.
bool is_sima_file(const std::string& path);

// What the reader noticed in a file it read, for the table step to tell the user.
struct SimaNotes {
    // Accepted records whose name held bytes that are not text (shown as U+FFFD): how many,
    // and the first of them, its line of the file and its position among the records (the
    // number the grid shows).
    int64_t replaced_lines = 0;
    int64_t first_replaced_line = 0;
    int64_t first_replaced_record = 0;
    // Lines meant as point records that were not read: how many, and the file line of the
    // first.
    int64_t unread_lines = 0;
    int64_t first_unread_line = 0;
    // The file was read as UTF-8 rather than code page 932.
    bool utf8 = false;
};

// The point records of the file, in file order. RuntimeError: the file errors of the
// platform (53 missing ...); 13 or 6 for a number field that does not convert and 7 for a
// line too long, the line named in the description; 9 when the file holds no point record.
SimaPoints read_sima_points(const std::filesystem::path& path, SimaNotes* notes = nullptr);

// The same reading of bytes already in memory.
SimaPoints parse_sima_points(std::string_view bytes, SimaNotes* notes = nullptr,
                             const ReadOptions& options = {});

// The point records as the table step's grid shows them.
struct SimaTable {
    // The grid's cells: row 0 the empty header row, then per record its position from 1,
    // its name, X and Y written with "#0.000000" and the elevation with "#0.000". A row
    // whose three numbers were written from their own digits is tagged (TextCells, grid
    // columns kFirstNumberColumn to kLastNumberColumn): tag t for numbers[t - 1].
    ui::TextCells cells;
    std::shared_ptr<const PointNumberTable> numbers;
    size_t points() const { return cells.rows() > 0 ? cells.rows() - 1 : 0; }
    void swap(SimaTable& other) noexcept {
        cells.swap(other.cells);
        numbers.swap(other.numbers);
    }
};

// The file read into a SimaTable; failures as read_sima_points.
SimaTable read_sima_table(const std::filesystem::path& path, SimaNotes* notes = nullptr,
                          const ReadOptions& options = {});
SimaTable parse_sima_table(std::string_view bytes, SimaNotes* notes = nullptr,
                           const ReadOptions& options = {});

}  // namespace readers

namespace ModSima {

// Empties `points` and reads the file into it; returns the index of the last record. On a
// failure it shows the failure box titled "Pelsant" (the error number, a line break and the
// description), leaves `points` empty and returns 0 — so an empty array after the call,
// not the result, tells a failure from a file of one record. `notes`, when given, learns
// what the reader noticed in a file that was read.
int32_t ReadSimaFile(const std::string& path, SimaPoints& points,
                     readers::SimaNotes* notes = nullptr);

// The same reading into the table step's grid cells (readers::read_sima_table): on a
// failure the box, an empty table (no rows) and 0.
int32_t ReadSimaTable(const std::string& path, readers::SimaTable& table,
                      readers::SimaNotes* notes = nullptr);

}  // namespace ModSima

}  // namespace command
