#pragma once
// Reading a large coordinate file in parts, side by side on threads of their own, into the
// table step's grid cells: what the text and SIMA readers share. The file (in memory, with
// readable padding after it) is cut into parts of whole lines; a first pass over each part
// counts its lines and the rows they will give, and the room they may take at the most;
// then each part is written by a thread of its own into room set aside for it in the one
// table (ui::TextCells::set_aside), its rows numbered from where the parts before it end,
// and the numbers it keeps for its rows written into one place a row. The file's encoding is
// found from the lines of all the parts (what a single reading finds when it has seen them
// all); a part that read a line that tells no encoding by itself in another is written
// again.
//
// Reading in parts is a shortcut for the common file: whenever a part meets something it
// leaves to the single reading (a limit near, a line of its own kind, a failure), the result
// is nothing and the reader reads the file the ordinary way, which names the line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "command/mod_base.h"
#include "command/readers/reader_support.h"
#include "platform/text/file_parts.h"
#include "platform/text/lines.h"
#include "ui/text_cells.h"

namespace command::readers {

// What the first pass finds in a part.
struct PartCount {
    int64_t lines = 0;
    int64_t rows = 0;    // the rows its lines give
    size_t cells = 0;    // at most, with each row's start
    size_t bytes = 0;    // of text at most, the rows' numbers apart
    size_t longest = 0;  // its longest line
};

// What writing a part tells the reading in parts.
struct PartWritten {
    int64_t rows = 0;
    // What its lines told of the encoding, and what those that told none were read in.
    RunningEncoding encoding;
    bool refused = false;  // a line for the single reading to decide
};

// Where a part is written.
struct PartTarget {
    ui::TextCells* cells = nullptr;
    ui::TextCells::Part* room = nullptr;
    std::string_view bytes;           // its lines
    int64_t line = 0;                 // lines before it
    uint64_t row = 0;                 // rows before it
    PointNumbers* numbers = nullptr;  // one for each of its rows
};

// Calls f(line, scan, commas, number) for each line of a part (padded as a block of
// LineBlocks), scanned for its commas (scan_line: the offsets of the first kCuts of them in
// commas), numbered on from `line`, until f returns false; false then.
template <size_t kCuts, class F>
bool for_each_part_line(std::string_view bytes, int64_t line, F&& f) {
    uint32_t cuts[kCuts > 0 ? kCuts : 1];
    for (size_t at = 0; at < bytes.size();) {
        const platform::text::LineScan scan =
            platform::text::scan_line(bytes, at, ',', cuts, kCuts);
        const std::string_view raw = bytes.substr(at, scan.length);
        at = scan.next;
        if (!f(raw, scan, static_cast<const uint32_t*>(cuts), ++line)) return false;
    }
    return true;
}

// The first pass over a part: its lines and its longest line counted, and for each line
// row(line, scan, count), which adds to the count what the line gives (the byte-order mark
// at the start of the file left out of the line, scan as scan_line found the whole line).
template <class Row>
PartCount count_part_lines(std::string_view part, bool first, Row&& row) {
    PartCount c;
    for_each_part_line<0>(part, 0,
                          [&](std::string_view raw, const platform::text::LineScan& scan,
                              const uint32_t*, int64_t number) {
                              c.lines = number;
                              c.longest = std::max(c.longest, raw.size());
                              row(first ? without_bom(raw, number) : raw, scan, c);
                              return true;
                          });
    return c;
}

inline size_t digit_count(uint64_t n) {
    size_t d = 1;
    for (; n >= 10; n /= 10)
        ++d;
    return d;
}

// Writes the file `bytes` into `cells` (its header row written already) and `numbers` (empty)
// in at most `part_count` parts: count(part, is_first) gives each part's PartCount, and
// write(target, encoding) writes a part (with a RunningEncoding to find the encoding as it
// goes, or with the file's encoding made) and returns its Result (a PartWritten or more).
// The results of the parts in order and the file's encoding; nothing when the file is for
// the single reading (at most `max_rows` rows and `max_cells` cells; no part refused or
// failed).
template <class Result>
struct PartsRead {
    std::vector<Result> parts;
    Encoding encoding = Encoding::cp932;
};

template <class Result, class Count, class Write>
std::optional<PartsRead<Result>> write_in_parts(std::string_view bytes, size_t part_count,
                                                ui::TextCells& cells, PointNumberTable& numbers,
                                                int64_t max_rows, uint64_t max_cells, Count&& count,
                                                Write&& write) {
    // An end-of-file mark as the last byte is no part of the text (LineBlocks).
    if (bytes.ends_with(platform::text::LineBlocks::kEndOfFileMark)) bytes.remove_suffix(1);
    const std::vector<std::string_view> parts = platform::text::split_at_lines(bytes, part_count);
    const size_t n = parts.size();
    if (n < 2) return std::nullopt;
    try {
        std::vector<PartCount> counts(n);
        platform::text::run_parts(n, [&](size_t i) { counts[i] = count(parts[i], i == 0); });
        std::vector<PartTarget> targets(n);
        std::vector<ui::TextCells::PartRoom> rooms(n);
        int64_t lines = 0, rows = 0;
        uint64_t cell_total = 0, text_total = 0;
        for (size_t i = 0; i < n; ++i) {
            const PartCount& c = counts[i];
            if (c.longest > platform::text::LineReader::kDefaultMaxLine / 2) return std::nullopt;
            targets[i].bytes = parts[i];
            targets[i].line = lines;
            targets[i].row = static_cast<uint64_t>(rows);
            lines += c.lines;
            rows += c.rows;
            rooms[i].rows = static_cast<size_t>(c.rows);
            rooms[i].cells = c.cells + 16;
            rooms[i].bytes =
                c.bytes + static_cast<size_t>(c.rows) * digit_count(static_cast<uint64_t>(rows)) +
                64;
            cell_total += rooms[i].cells;
            text_total += rooms[i].bytes;
        }
        if (rows > max_rows || cell_total > max_cells || text_total > UINT32_MAX / 2) {
            return std::nullopt;
        }
        std::vector<ui::TextCells::Part> room = cells.set_aside(rooms);
        numbers.reserve_estimate(static_cast<size_t>(rows));
        PointNumbers* const kept = numbers.grow_by(static_cast<size_t>(rows));
        for (size_t i = 0; i < n; ++i) {
            targets[i].cells = &cells;
            targets[i].room = &room[i];
            targets[i].numbers = kept + targets[i].row;
        }
        // A file that begins with the byte-order mark is UTF-8.
        const bool bom = bytes.starts_with(kUtf8Bom);
        const RunningEncoding start = bom ? RunningEncoding(Encoding::utf8) : RunningEncoding();
        PartsRead<Result> read;
        read.parts.resize(n);
        platform::text::run_parts(n, [&](size_t i) { read.parts[i] = write(targets[i], start); });

        // The file's encoding from all its lines; a part that read a line that tells none in
        // another is written again (its lines of two-byte sequences read as UTF-8, say, in a
        // file of code page 932).
        EncodingProbe probe;
        for (const Result& r : read.parts)
            probe.add(r.encoding.probe());
        read.encoding = bom ? Encoding::utf8 : probe.encoding();
        std::vector<size_t> again;
        for (size_t i = 0; i < n; ++i)
            if (read.parts[i].encoding.read_otherwise_than(read.encoding)) again.push_back(i);
        platform::text::run_parts(again.size(), [&](size_t k) {
            read.parts[again[k]] = write(targets[again[k]], RunningEncoding(read.encoding));
        });
        for (size_t i = 0; i < n; ++i) {
            const Result& r = read.parts[i];
            if (r.refused || r.rows != counts[i].rows || room[i].rows_written != room[i].rows) {
                return std::nullopt;
            }
        }
        cells.keep_parts(room);
        return read;
    } catch (...) {
        // A failure in a part (no memory, a field that is no number) is left to the single
        // reading to name.
        return std::nullopt;
    }
}

}  // namespace command::readers
