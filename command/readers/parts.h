#pragma once
// Reading a large coordinate file in parts, side by side on threads of their own, into the
// table step's grid cells: what the text and SIMA readers share. The file is cut into parts
// of whole lines (reading only around the cuts), and each part is gone through twice by a
// thread of its own, read each time from the file in blocks, so that the file is never held
// whole: a first pass counts its lines and the rows they will give, and the room they may
// take at the most; then each part is written into room set aside for it in the one table
// (ui::TextCells::set_aside), its rows numbered from where the parts before it end, and the
// numbers it keeps for its rows written into one place a row. The file's encoding is found
// from the lines of all the parts (what a single reading finds when it has seen them all); a
// part that read a line that tells no encoding by itself in another is written again.
//
// The threads are as many as the address space left under a limit (`ulimit -v`) allows,
// with their stacks and an allocator's arena each, once the table's room is set aside: under
// a tight limit the parts are written one after the other on the calling thread, and when
// even the table's room does not fit, the file is left to the single reading. The room a
// part sets aside is what its lines may take at the most, so the reading needs no more
// address space than the single reading, which sets aside an estimate from the file's size.
//
// Reading in parts is a shortcut for the common file: whenever a part meets something it
// leaves to the single reading (a limit near, a line of its own kind or longer than
// kMaxPartLine, a failure), the result is nothing and the reader reads the file the ordinary
// way, which names the line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "command/mod_base.h"
#include "command/readers/reader_support.h"
#include "platform/heap/bulk.h"
#include "platform/text/cp932.h"
#include "platform/text/file_parts.h"
#include "platform/text/line_blocks.h"
#include "platform/text/lines.h"
#include "ui/text_cells.h"

namespace command::readers {

// The longest line of a file read in parts; a file with a longer one is left to the single
// reading.
inline constexpr size_t kMaxPartLine = size_t{1} << 20;

// What the first pass finds in a part.
struct PartCount {
    int64_t lines = 0;
    int64_t rows = 0;     // the rows its lines give
    uint64_t fields = 0;  // of those rows, where the reader counts them
    size_t widest = 0;    // the most fields of one of them
    size_t cells = 0;     // at most, with each row's start
    size_t bytes = 0;     // of text at most, the rows' numbers apart
    size_t longest = 0;   // its longest line
    // Adds the count of the part that follows.
    void add(const PartCount& c) {
        lines += c.lines;
        rows += c.rows;
        fields += c.fields;
        widest = std::max(widest, c.widest);
        cells += c.cells;
        bytes += c.bytes;
        longest = std::max(longest, c.longest);
    }
};

// What writing a part tells the reading in parts.
struct PartWritten {
    int64_t rows = 0;
    // What its lines told of the encoding, and what those that told none were read in.
    RunningEncoding encoding;
    bool refused = false;  // a line for the single reading to decide
};

// Where the bytes of a file read in parts come from: the open file, each part read from it
// in blocks, or bytes in memory followed by readable padding.
class PartSource {
  public:
    // The file open as `fd` (which must outlive the source), of `size` bytes.
    PartSource(int fd, uint64_t size);
    // Bytes followed by readable padding (platform::text::PaddedBytes).
    explicit PartSource(std::string_view padded);
    // The file `blocks` reads, opened from a path; nothing when it is no regular file (or
    // the blocks are no file's).
    static std::optional<PartSource> of_file(const platform::text::LineBlocks& blocks);

    // The bytes, an end-of-file mark as their last byte left out (LineBlocks).
    uint64_t size() const { return size_; }
    // Whether they begin with the UTF-8 byte-order mark (which makes a file UTF-8).
    bool starts_with_bom() const;
    // Cut into at most `parts` parts of whole lines (platform::text::split_at_lines); nothing
    // when a cut falls in a line longer than kMaxPartLine.
    std::optional<std::vector<platform::text::FilePart>> split(size_t parts) const;

    // The blocks of whole lines of a part, each followed by readable padding; made on the
    // calling thread (which allocates the buffer), gone through on a part's own. RuntimeError
    // 7 for a line longer than kMaxPartLine, and the file errors of the platform.
    class Blocks {
      public:
        bool next(std::string_view& block);
        void rewind();

      private:
        friend class PartSource;
        std::string_view memory_;  // the part, when in memory
        bool handed_ = false;
        std::optional<platform::text::LineBlocks> file_;
    };
    Blocks blocks(const platform::text::FilePart& part) const;

  private:
    int fd_ = -1;
    std::string_view memory_;
    uint64_t size_ = 0;
};

// Calls f(line, scan, commas, number) for each line of a block (padded, a block of
// LineBlocks), scanned for its commas (scan_line: the offsets of the first kCuts of them in
// commas), numbered on from `line`, until f returns false; false then.
template <size_t kCuts, class F>
bool for_each_block_line(std::string_view block, int64_t& line, F&& f) {
    uint32_t cuts[kCuts > 0 ? kCuts : 1];
    for (size_t at = 0; at < block.size();) {
        const platform::text::LineScan scan =
            platform::text::scan_line(block, at, ',', cuts, kCuts);
        const std::string_view raw = block.substr(at, scan.length);
        at = scan.next;
        if (!f(raw, scan, static_cast<const uint32_t*>(cuts), ++line)) return false;
    }
    return true;
}

// The first pass over a part: its lines and its longest line counted, and for each line
// row(line, scan, commas, count), which adds to the count what the line gives (the
// byte-order mark at the start of the file left out of the line; scan and the offsets of the
// first kCuts commas as scan_line found them in the whole line).
template <size_t kCuts = 0, class Row>
PartCount count_part_lines(PartSource::Blocks& blocks, bool first, Row&& row) {
    PartCount c;
    std::string_view block;
    while (blocks.next(block)) {
        for_each_block_line<kCuts>(block, c.lines,
                                   [&](std::string_view raw, const platform::text::LineScan& scan,
                                       const uint32_t* commas, int64_t number) {
                                       c.longest = std::max(c.longest, raw.size());
                                       row(first ? without_bom(raw, number) : raw, scan, commas, c);
                                       return true;
                                   });
    }
    return c;
}

// The most bytes decoding a line adds to it: each byte from 0x80 up decodes to at most three
// bytes of UTF-8 (a replacement character too), and all of them lie between the first and the
// last that `scan` (of the whole line) found. `high`: the line holds such a byte.
inline size_t decoded_growth_most(const platform::text::LineScan& scan, bool high) {
    return high ? 2 * (scan.last_high + 1 - scan.first_high) : 0;
}

inline size_t digit_count(uint64_t n) {
    size_t d = 1;
    for (; n >= 10; n /= 10)
        ++d;
    return d;
}

// A file cut into parts, each counted by the first pass.
struct CountedParts {
    std::vector<platform::text::FilePart> parts;
    std::vector<PartSource::Blocks> blocks;  // one for each part
    std::vector<PartCount> counts;
    size_t threads = 1;  // to go through them with
    bool bom = false;    // the file begins with the UTF-8 byte-order mark
    // Each part's text begins on a huge page of its own: for counts whose room for text is
    // well beyond what the text will take, so that the room a part leaves unused shares no
    // page with the next part's text (a page the next part touches would be cleared whole).
    bool text_on_huge_pages = false;
    PartCount total() const {
        PartCount t;
        for (const PartCount& c : counts)
            t.add(c);
        return t;
    }
};

// How many threads may go through parts side by side when `fixed` bytes of address space are
// mapped first and each thread started takes `each` more: at most `wanted`; 1, the calling
// thread alone, when fewer than two fit; 0 when not even the fixed part does (no limit set:
// all of them).
size_t threads_within_address_space(size_t wanted, uint64_t fixed, uint64_t each);

// The address space a thread going through a part may take: its stack and, should it
// allocate, an allocator arena of its own (reserved whole).
inline constexpr uint64_t kPartThreadSpace = platform::text::kPartStack + (uint64_t{64} << 20);

// The first pass over `source` in at most `part_count` parts, count(blocks, is_first) giving
// each part's PartCount. Nothing when the file is for the single reading (a cut or a line in
// a line longer than kMaxPartLine, a failure).
template <class Count>
std::optional<CountedParts> count_in_parts(const PartSource& source, size_t part_count,
                                           Count&& count) {
    try {
        std::optional<std::vector<platform::text::FilePart>> parts = source.split(part_count);
        if (!parts || parts->empty()) return std::nullopt;
        CountedParts counted;
        counted.parts = std::move(*parts);
        const size_t n = counted.parts.size();
        counted.threads = threads_within_address_space(n, 0, platform::text::kPartStack);
        if (counted.threads == 0) return std::nullopt;
        counted.counts.resize(n);
        for (const platform::text::FilePart& part : counted.parts)
            counted.blocks.push_back(source.blocks(part));
        // The table the parts decode code page 932 with is made meanwhile, rather than
        // between the passes with the threads waiting.
        platform::text::run_parts(
            n, [&](size_t i) { counted.counts[i] = count(counted.blocks[i], i == 0); },
            counted.threads, platform::text::prepare_cp932_decoding);
        for (const PartCount& c : counted.counts)
            if (c.longest > kMaxPartLine) return std::nullopt;
        counted.bom = source.starts_with_bom();
        return counted;
    } catch (...) {
        // A line too long, a read that failed: the single reading names it.
        return std::nullopt;
    }
}

// Where a part is written.
struct PartTarget {
    ui::TextCells* cells = nullptr;
    ui::TextCells::Part* room = nullptr;
    PartSource::Blocks* blocks = nullptr;  // its lines, from their start
    int64_t line = 0;                      // lines before it
    uint64_t row = 0;                      // rows before it
    PointNumbers* numbers = nullptr;       // one for each of its rows
};

// The results of the parts in order and the file's encoding.
template <class Result>
struct PartsRead {
    std::vector<Result> parts;
    Encoding encoding = Encoding::cp932;
};

// Writes the counted parts into `cells` (its header row written already) and `numbers`
// (empty): write(target, encoding) writes a part (with a RunningEncoding to find the encoding
// as it goes, or with the file's encoding made) and returns its Result (a PartWritten or
// more). Nothing when the file is for the single reading (more than `max_rows` rows or
// `max_cells` cells, no room in the address space, a part refused or failed).
template <class Result, class Write>
std::optional<PartsRead<Result>> write_in_parts(CountedParts& counted, ui::TextCells& cells,
                                                PointNumberTable& numbers, int64_t max_rows,
                                                uint64_t max_cells, Write&& write) {
    try {
        const size_t n = counted.parts.size();
        std::vector<PartTarget> targets(n);
        std::vector<ui::TextCells::PartRoom> rooms(n);
        int64_t lines = 0, rows = 0;
        uint64_t cell_total = 0, text_total = 0;
        for (size_t i = 0; i < n; ++i) {
            const PartCount& c = counted.counts[i];
            targets[i].blocks = &counted.blocks[i];
            targets[i].line = lines;
            targets[i].row = static_cast<uint64_t>(rows);
            lines += c.lines;
            rows += c.rows;
            rooms[i].rows = static_cast<size_t>(c.rows);
            rooms[i].cells = c.cells + 16;
            rooms[i].bytes =
                c.bytes + static_cast<size_t>(c.rows) * digit_count(static_cast<uint64_t>(rows)) +
                64;
            if (counted.text_on_huge_pages && i + 1 < n) {
                constexpr uint64_t kHugePage = uint64_t{2} << 20;
                rooms[i].bytes +=
                    (kHugePage - (text_total + rooms[i].bytes) % kHugePage) % kHugePage;
            }
            cell_total += rooms[i].cells;
            text_total += rooms[i].bytes;
        }
        if (rows > max_rows || cell_total > max_cells || text_total > UINT32_MAX / 2) {
            return std::nullopt;
        }
        // The table's room first, then the threads as the address space left allows.
        const uint64_t table = static_cast<uint64_t>(rows) * (12 + sizeof(PointNumbers)) +
                               cell_total * sizeof(uint32_t) + text_total;
        const size_t threads = threads_within_address_space(n, table, kPartThreadSpace);
        if (threads == 0) return std::nullopt;
        std::vector<ui::TextCells::Part> room = cells.set_aside(rooms);
        numbers.reserve_estimate(static_cast<size_t>(rows));
        PointNumbers* const kept = numbers.grow_by(static_cast<size_t>(rows));
        for (size_t i = 0; i < n; ++i) {
            targets[i].cells = &cells;
            targets[i].room = &room[i];
            targets[i].numbers = kept + targets[i].row;
        }
        // Decoding on the threads allocates nothing (the table is made while the parts are
        // counted; here when they were counted otherwise).
        platform::text::prepare_cp932_decoding();
        const RunningEncoding start =
            counted.bom ? RunningEncoding(Encoding::utf8) : RunningEncoding();
        PartsRead<Result> read;
        read.parts.resize(n);
        const auto write_part = [&](size_t i, const RunningEncoding& encoding) {
            targets[i].blocks->rewind();
            read.parts[i] = write(targets[i], encoding);
        };
        platform::text::run_parts(
            n, [&](size_t i) { write_part(i, start); }, threads);

        // The file's encoding from all its lines; a part that read a line that tells none in
        // another is written again (its lines of two-byte sequences read as UTF-8, say, in a
        // file of code page 932).
        EncodingProbe probe;
        for (const Result& r : read.parts)
            probe.add(r.encoding.probe());
        read.encoding = counted.bom ? Encoding::utf8 : probe.encoding();
        std::vector<size_t> again;
        for (size_t i = 0; i < n; ++i)
            if (read.parts[i].encoding.read_otherwise_than(read.encoding)) again.push_back(i);
        platform::text::run_parts(
            again.size(), [&](size_t k) { write_part(again[k], RunningEncoding(read.encoding)); },
            threads);
        for (size_t i = 0; i < n; ++i) {
            const Result& r = read.parts[i];
            if (r.refused || r.rows != counted.counts[i].rows ||
                room[i].rows_written != room[i].rows) {
                return std::nullopt;
            }
        }
        cells.keep_parts(room);
        return read;
    } catch (...) {
        // A failure in a part (no memory, a field that is no number, a read that failed) is
        // left to the single reading to name.
        return std::nullopt;
    }
}

}  // namespace command::readers
