#include "command/readers/text_table.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "command/readers/parts.h"
#include "command/readers/reader_support.h"
#include "platform/runtime/decimal.h"
#include "platform/runtime/error.h"
#include "platform/text/file_parts.h"

namespace command::readers {

namespace rt = platform::runtime;
using platform::text::LineScan;

namespace {

// The most commas of a comma line that is cut into the table where the scan found its
// commas: a line with more is decoded whole and split.
constexpr size_t kCuts = 64;

// Nothing but spaces and tabs, or nothing at all.
bool is_blank(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

// Calls f(field) for each field of a decoded line that is not blank, as the grid shows it: a
// comma line split at every comma (empty fields count, blanks stay), any other line at runs
// of spaces (nothing else separates).
template <class F>
void for_each_field(std::string_view s, F&& f) {
    if (const size_t first = s.find(','); first != std::string_view::npos) {
        // Fields are short, so the commas are found by one pass over the bytes rather than a
        // search per field.
        size_t start = 0;
        for (size_t at = first; at < s.size(); ++at) {
            if (s[at] == ',') {
                f(s.substr(start, at - start));
                start = at + 1;
            }
        }
        f(s.substr(start));
        return;
    }
    for (;;) {
        const size_t start = s.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        s.remove_prefix(start);
        const std::string_view field = s.substr(0, s.find(' '));
        f(field);
        s.remove_prefix(field.size());
    }
}

// The most room the row of a line may take, its number apart: cell ends for its start, its
// number and its fields (a comma line's are its commas and one, another line's at most one
// for every two bytes), and bytes of its fields' text, decoded (decoded_growth_most).
// `high`: the line holds a byte from 0x80 up, as `scan` (of the whole line) found them.
struct RowRoom {
    size_t cells = 0;
    size_t bytes = 0;
};
RowRoom row_room(std::string_view raw, const LineScan& scan, bool high) {
    const size_t fields = scan.separators > 0 ? scan.separators + 1 : raw.size() / 2 + 1;
    return {2 + fields, raw.size() + decoded_growth_most(scan, high)};
}

// The fields of a line that is not blank, from its bytes: a comma line's are its commas and
// one (a comma is no part of any character of either encoding), any other line's its runs of
// bytes other than the space (neither is a space).
size_t field_count(std::string_view raw, const LineScan& scan) {
    if (scan.separators > 0) return scan.separators + 1;
    size_t fields = 0;
    bool in_field = false;
    for (char c : raw) {
        fields += !in_field && c != ' ';
        in_field = c != ' ';
    }
    return fields;
}

// The limits of a table a row may reach.
enum class Limit { none, rows, columns, fields, bytes };

// The limit a row of `fields` fields and `bytes` bytes of text (its number and a comma
// line's commas included) would pass after `rows` rows of `fields_total` fields and
// `text_total` bytes; none when it fits.
inline Limit limit_passed(uint64_t rows, uint64_t fields_total, uint64_t text_total, size_t fields,
                          uint64_t bytes) {
    if (rows >= static_cast<uint64_t>(TextTable::kMaxRows)) return Limit::rows;
    if (fields > static_cast<size_t>(TextTable::kMaxColumns - 1)) return Limit::columns;
    if (fields > TextTable::kMaxFields - fields_total) return Limit::fields;
    if (bytes > TextTable::kMaxTextBytes - text_total) return Limit::bytes;
    return Limit::none;
}

// What a table refused for passing `limit` says.
std::string limit_description(Limit limit) {
    std::string what = "ファイルが大きすぎます";
    if (limit == Limit::rows) {
        what = "行が多すぎます（最大 " + std::to_string(TextTable::kMaxRows) + " 行）";
    } else if (limit == Limit::columns) {
        what = "項目が多すぎます（1 行に最大 " + std::to_string(TextTable::kMaxColumns - 1) +
               " 項目）";
    } else if (limit == Limit::fields) {
        what = "項目が多すぎます（全体で最大 " + std::to_string(TextTable::kMaxFields) + " 項目）";
    }
    return what;
}

[[noreturn]] void refuse(Limit limit) {
    throw rt::RuntimeError(rt::err::kOutOfMemory, limit_description(limit));
}

// Field k (1 to 3) of a comma line of four fields (`cuts`, the offsets of its commas) as a
// plain decimal, into v; an empty elevation (field 3) leaves v as it is. False when it is no
// plain decimal.
[[gnu::always_inline]] inline bool plain_number(std::string_view raw, const uint32_t* cuts,
                                                size_t k, double& v) {
    const size_t begin = cuts[k - 1] + 1;
    const size_t end = k < 3 ? cuts[k] : raw.size();
    rt::PlainDecimal d;
    if (!rt::read_plain_decimal(raw.substr(begin, end - begin), d)) {
        return k == 3 && begin == end;  // no elevation
    }
    v = rt::value_of(d);
    return true;
}

// What cut_line wrote.
struct Cut {
    size_t decoded = 0;   // bytes of the line's text, its number and commas included
    size_t replaced = 0;  // sequences that were not code page 932
};

// Writes a comma line (a line of the block, scanned with scan_line: `scan`, the offsets of
// its commas in `cuts`) as a row through `out`: its number `digits` (readable for 16 bytes),
// then its fields, copied, or decoded from code page 932 field by field when it holds a byte
// from 0x80 up (a comma is no part of any of its characters, so decoding the fields one by
// one gives what decoding the line and splitting it gives). A row of four fields whose X, Y
// and elevation are plain decimals within range (the elevation may be empty) is tagged with
// keep(&numbers), what those texts read as; any other with keep(nullptr). The caller has made
// sure the row fits.
template <class Keep>
Cut cut_line(ui::TextCells::Appender& out, std::string_view raw, const LineScan& scan,
             const uint32_t* cuts, std::string_view digits, Keep&& keep) {
    const bool decode = scan.high;
    const size_t fields = scan.separators + 1;
    Cut cut;
    out.begin_row();
    copy_padded(out.text(), digits.data(), digits.size());
    out.end_cell(digits.size());
    cut.decoded = digits.size() + scan.separators;
    size_t start = 0;
    for (size_t k = 0; k < fields; ++k) {
        const size_t end = k < scan.separators ? cuts[k] : raw.size();
        const std::string_view field = raw.substr(start, end - start);
        size_t size = field.size();
        if (decode && start <= scan.last_high && end > scan.first_high) {
            size = platform::text::cp932_decode_to(field, out.text(), cut.replaced);
        } else {
            copy_padded(out.text(), field.data(), field.size());
        }
        out.end_cell(size);
        cut.decoded += size;
        start = end + 1;
    }
    PointNumbers numbers;
    double elevation = 0;
    const bool kept = fields == 4 && (!decode || cuts[0] > scan.last_high) &&
                      plain_number(raw, cuts, 1, numbers.north) &&
                      plain_number(raw, cuts, 2, numbers.east) &&
                      plain_number(raw, cuts, 3, elevation) && within_range(numbers) &&
                      within_range(elevation);
    out.end_row(keep(kept ? &numbers : nullptr));
    return cut;
}

}  // namespace

// Writes the rows of the lines of a reading, in file order, through an appender: the one
// place where a row is made, counted and held to the table's limits, for the single reading
// and for each part of the reading in parts alike. A line that is not blank gives a row:
// its number, as the grid numbers rows, then its fields. A comma line of plain ASCII, or of
// code page 932, with at most kCuts commas is cut where the scan of its bytes found its
// commas and copied, or decoded field by field, straight into the table (with `shortcuts`);
// any other line is decoded whole and split, the general way both must agree with.
class RowWriter {
    // What the rows written add up to, and the number of the next.
    struct Totals {
        RowNumber number;
        int64_t rows = 0;
        uint64_t fields = 0;
        uint64_t text_bytes = 0;
        size_t widest = 0;  // the most fields of a row
        // A row of `fields` fields and `bytes` bytes of text (its number and a comma line's
        // commas included) written.
        void add(size_t row_fields, uint64_t bytes) {
            number.next();
            ++rows;
            fields += row_fields;
            text_bytes += bytes;
            widest = std::max(widest, row_fields);
        }
    };

  public:
    // Why write_lines stopped.
    enum class Stop {
        end,      // at the end of the bytes
        no_room,  // at a line the appender has no room for (not counted in `line`)
        refused,  // at a line whose row would pass a limit (limit() says which)
    };

    // Rows numbered on from `rows_before` rows; lines decoded in `encoding` until a line with
    // a byte from 0x80 up says otherwise.
    RowWriter(uint64_t rows_before, bool shortcuts, Encoding encoding)
        : decoder_(encoding),
          totals_{RowNumber(rows_before + 1)},
          rows_before_(rows_before),
          shortcuts_(shortcuts) {}

    // Writes the rows of the lines of `bytes` (whole lines followed by readable padding) from
    // offset `at` on through `out`, counting the lines in `line`, the encoding found as they go
    // by (`encoding`), until the end or a line it stops at; `at` is then that line's offset.
    // keep(row, numbers) tags each row (its index among this writer's rows) with the numbers
    // read from it, or with none (null).
    template <class Keep>
    Stop write_lines(ui::TextCells::Appender& out, std::string_view bytes, size_t& at,
                     int64_t& line, RunningEncoding& encoding, Keep&& keep);

    // The most room the row of a line takes: cells, and bytes of text with the padding the
    // last cell may write beyond its end.
    RowRoom room(std::string_view raw, const LineScan& scan) const {
        RowRoom r = row_room(raw, scan, scan.high);
        r.bytes += totals_.number.text().size() + 16;
        return r;
    }

    // The limit a refused row would have passed.
    Limit limit() const { return limit_; }

    int64_t rows() const { return totals_.rows; }
    uint64_t fields() const { return totals_.fields; }
    uint64_t text_bytes() const { return totals_.text_bytes; }
    size_t widest() const { return totals_.widest; }
    const LineDecoder& decoder() const { return decoder_; }

  private:
    // Writes a line the general way, decoded whole and split, adding its row to `t`. False
    // when its row would pass a limit (limit() says which).
    template <class Keep>
    bool write_general(ui::TextCells::Appender& out, std::string_view raw, int64_t n, Totals& t,
                       Keep&& keep);
    // The limit a row of `fields` fields and `bytes` bytes of text would pass after the rows
    // of `t`; none when it fits.
    // The number of the row a line gives after the rows of `t` (1 for the first row of the
    // table).
    int64_t row_number(const Totals& t) const {
        return t.rows + static_cast<int64_t>(rows_before_) + 1;
    }
    Limit limit_after(const Totals& t, size_t fields, uint64_t bytes) const {
        return limit_passed(static_cast<uint64_t>(t.rows) + rows_before_, t.fields, t.text_bytes,
                            fields, bytes);
    }

    LineDecoder decoder_;  // the current line, when it needed decoding
    Totals totals_;
    uint64_t rows_before_;
    bool shortcuts_;
    Limit limit_ = Limit::none;
};

template <class Keep>
RowWriter::Stop RowWriter::write_lines(ui::TextCells::Appender& out, std::string_view bytes,
                                       size_t& at, int64_t& line, RunningEncoding& encoding,
                                       Keep&& keep) {
    uint32_t cuts[kCuts];
    // The state the lines change is kept in a local while they are written (the table's
    // text is written through char pointers, which may alias anything).
    Totals t = totals_;
    int64_t n = line;
    Stop stop = Stop::end;
    while (at < bytes.size()) {
        const LineScan scan = platform::text::scan_line(bytes, at, ',', cuts, kCuts);
        const std::string_view raw = bytes.substr(at, scan.length);
        const std::string_view digits = t.number.text();
        // Room for the row at the most it may take, before anything is made of the line.
        const RowRoom most = row_room(raw, scan, scan.high);
        const size_t most_bytes = digits.size() + most.bytes;
        if (!out.room(most.cells - 1, most_bytes + 16)) {
            stop = Stop::no_room;
            break;
        }
        ++n;
        Encoding enc = decoder_.encoding();
        if (scan.high) {
            enc = encoding.see(high_part(raw, scan, n), n);
            decoder_.set_encoding(enc);
        }
        const size_t fields = scan.separators + 1;
        // The byte-order mark that may begin line 1 is no part of its text: that line goes
        // the general way.
        if (shortcuts_ && scan.separators > 0 && scan.separators <= kCuts &&
            (!scan.high || (enc == Encoding::cp932 && n != 1)) &&
            limit_after(t, fields, most_bytes) == Limit::none) {
            // Cut as the scan found the commas, when the most its text may take is within
            // the limits (else the general way tells by the text itself).
            const Cut cut = cut_line(out, raw, scan, cuts, digits,
                                     [&](const PointNumbers* kept) { return keep(t.rows, kept); });
            if (cut.replaced > 0) decoder_.count_replaced(n, row_number(t));
            t.add(fields, cut.decoded);
        } else if (!write_general(out, raw, n, t, keep)) {
            stop = Stop::refused;
            break;
        }
        at = scan.next;
    }
    totals_ = t;
    line = n;
    return stop;
}

template <class Keep>
bool RowWriter::write_general(ui::TextCells::Appender& out, std::string_view raw, int64_t n,
                              Totals& t, Keep&& keep) {
    // A blank line gives no row.
    const std::string_view s = decoder_.decode(raw, n, row_number(t));
    if (is_blank(s)) return true;
    const std::string_view digits = t.number.text();
    const bool commas = s.find(',') != std::string_view::npos;
    size_t fields = 0;
    size_t text = 0;
    for_each_field(s, [&](std::string_view f) {
        ++fields;
        text += f.size();
    });
    // A comma line's text is counted with its commas.
    const uint64_t bytes = digits.size() + (commas ? s.size() : text);
    limit_ = limit_after(t, fields, bytes);
    if (limit_ != Limit::none) return false;
    out.begin_row();
    copy_padded(out.text(), digits.data(), digits.size());
    out.end_cell(digits.size());
    for_each_field(s, [&](std::string_view f) {
        if (!f.empty()) std::memcpy(out.text(), f.data(), f.size());
        out.end_cell(f.size());
    });
    out.end_row(keep(t.rows, nullptr));
    t.add(fields, bytes);
    return true;
}

std::string TextTable::number_text(int32_t r) const {
    return std::string(cells_.get(cell_row(r), 0));
}

ui::TextCells TextTable::take_cells() {
    ui::TextCells out;
    out.swap(cells_);
    return out;
}

// The single reading: the lines of the file in blocks, in order, through one RowWriter into
// the table, and the table of the reading in parts.
class TextTableBuilder {
  public:
    explicit TextTableBuilder(bool shortcuts) : writer_(0, shortcuts, Encoding::cp932) {}

    // Room for the table of a file counted already (parts.h): its rows, the most cells and
    // text they may take.
    void reserve_for(const PartCount& count) {
        const uint64_t rows = static_cast<uint64_t>(count.rows) + 16;
        table_.cells_.reserve_estimate(rows, count.cells + 2 * rows,
                                       count.bytes + rows * digit_count(rows) + 4096);
        table_.numbers_->reserve_estimate(rows);
    }
    // Room for a table read from a file of so many bytes (an estimate: it grows if need be).
    void reserve_for(uint64_t file_bytes) {
        // A survey line is some forty bytes of four fields; a decoded name grows by half.
        // Room is only mapped as it is filled, so estimating high costs nothing.
        const uint64_t rows = std::min<uint64_t>(file_bytes / 16, TextTable::kMaxRows) + 16;
        const uint64_t cells = std::min<uint64_t>(file_bytes / 4, TextTable::kMaxFields) + 2 * rows;
        const uint64_t text = std::min<uint64_t>(file_bytes + file_bytes / 2, UINT32_MAX) + 4096;
        table_.cells_.reserve_estimate(rows, cells, text);
        table_.numbers_->reserve_estimate(rows);
    }

    // Adds the lines of a block of whole lines (platform::text::LineBlocks), counting them in
    // `line`, the encoding found as they go. RuntimeError 7 when the table would pass one of
    // its limits.
    void add_block(std::string_view block, int64_t& line, RunningEncoding& encoding) {
        PointNumberTable& numbers = *table_.numbers_;
        const auto keep = [&](int64_t, const PointNumbers* kept) -> uint32_t {
            if (!kept) return 0;
            range_.add(*kept);
            numbers.push_back(*kept);
            return static_cast<uint32_t>(numbers.size());
        };
        for (size_t at = 0;;) {
            if (out_) {
                switch (writer_.write_lines(*out_, block, at, line, encoding, keep)) {
                    case RowWriter::Stop::end:
                        return;
                    case RowWriter::Stop::refused:
                        refuse(writer_.limit());
                    case RowWriter::Stop::no_room:
                        break;
                }
            }
            uint32_t cuts[kCuts];
            const LineScan scan = platform::text::scan_line(block, at, ',', cuts, kCuts);
            open(block.size() - at, writer_.room(block.substr(at, scan.length), scan));
        }
    }

    // The table, read from a file found to be in `encoding`.
    TextTable finish(Encoding encoding) {
        out_.reset();
        TextTable& t = table_;
        t.fields_ = writer_.fields();
        t.text_bytes_ = writer_.text_bytes();
        t.columns_ = std::max(t.columns_, static_cast<int32_t>(writer_.widest()) + 1);
        t.replaced_lines_ = writer_.decoder().replaced_lines();
        t.first_replaced_line_ = writer_.decoder().first_replaced_line();
        t.first_replaced_row_ = writer_.decoder().first_replaced_row();
        t.utf8_ = encoding == Encoding::utf8;
        t.numbers_->set_extremes(range_);
        return std::move(table_);
    }

    // Writes the parts of a file counted in parts (parts.h) side by side on threads of
    // their own into the table the single reading gives; nothing when the file is for the
    // single reading to decide (a limit near, a line of its own kind).
    static std::optional<TextTable> read_in_parts(CountedParts& counted,
                                                  const ReadOptions& options);

  private:
    struct PartResult;
    // Writes the rows of the lines of a part read in parts (parts.h), the encoding found as
    // they go.
    static PartResult write_part(const PartTarget& target, RunningEncoding encoding,
                                 bool shortcuts);

    // Opens the appender anew with room for the rows of the next stretch of `left` bytes of
    // the block, and at least for a row of `row` (a line longer than the stretch).
    void open(size_t left, RowRoom row) {
        out_.reset();
        // Room for the lines that start in the next 64 KiB and for one of up to 64 KiB
        // beyond: lines of at least two bytes (a comma and an ending), a cell for each comma
        // and the number, four bytes of text for each byte (decoded) and ten for each number.
        constexpr size_t kStretch = size_t{64} << 10;
        const size_t span = std::min(left, 2 * kStretch);
        size_t rows = std::min(left, kStretch) / 2 + 1;
        size_t cells = span + 2 * rows;
        size_t bytes = 4 * span + 10 * rows + 32;
        if (!table_.cells_.can_hold(cells + rows, bytes)) rows = 1, cells = 0, bytes = 0;
        out_.emplace(table_.cells_, rows, std::max(cells, row.cells), std::max(bytes, row.bytes));
    }

    TextTable table_;
    RowWriter writer_;
    PointRange range_;  // of the numbers kept
    std::optional<ui::TextCells::Appender> out_;  // open on the table while lines are added
};

namespace {

// The first pass over a part of a file read in parts: its lines, the rows they give (lines
// that are not blank) and their fields, room enough for their cells and text, and its
// longest line.
PartCount count_part(PartSource::Blocks& blocks, bool first) {
    return count_part_lines(
        blocks, first,
        [](std::string_view raw, const LineScan& scan, const uint32_t*, PartCount& c) {
            // A line with a byte from 0x80 up is never blank: it decodes
            // to some character.
            const bool high = raw.size() == scan.length
                                  ? scan.high
                                  : std::any_of(raw.begin(), raw.end(), [](char ch) {
                                        return static_cast<unsigned char>(ch) >= 0x80;
                                    });
            if (!high && is_blank(raw)) return;
            ++c.rows;
            const size_t fields = field_count(raw, scan);
            c.fields += fields;
            c.widest = std::max(c.widest, fields);
            const RowRoom room = row_room(raw, scan, high);
            c.cells += room.cells;
            c.bytes += room.bytes;
        });
}

// Refuses a counted file whose table would pass a limit of rows or fields (RuntimeError 7
// naming the line, as the single reading names it), before any of the table is made: the
// first part whose lines pass one is gone through again line by line. A file whose text
// might pass the limit of its bytes first is left to the single reading.
void refuse_beyond_limits(CountedParts& counted) {
    const PartCount total = counted.total();
    const uint64_t text_most =
        total.bytes + static_cast<uint64_t>(total.rows) * digit_count(total.rows);
    if (text_most > TextTable::kMaxTextBytes) return;
    if (total.rows <= TextTable::kMaxRows && total.fields <= TextTable::kMaxFields &&
        total.widest <= static_cast<size_t>(TextTable::kMaxColumns - 1)) {
        return;
    }
    uint64_t rows = 0, fields = 0;
    int64_t line = 0;
    for (size_t i = 0; i < counted.parts.size(); ++i) {
        const PartCount& c = counted.counts[i];
        const bool passes = rows + static_cast<uint64_t>(c.rows) > TextTable::kMaxRows ||
                            fields + c.fields > TextTable::kMaxFields ||
                            c.widest > static_cast<size_t>(TextTable::kMaxColumns - 1);
        if (!passes) {
            rows += static_cast<uint64_t>(c.rows);
            fields += c.fields;
            line += c.lines;
            continue;
        }
        PartSource::Blocks& blocks = counted.blocks[i];
        blocks.rewind();
        std::string_view block;
        while (blocks.next(block)) {
            for_each_block_line<0>(
                block, line,
                [&](std::string_view raw, const LineScan& scan, const uint32_t*, int64_t n) {
                    raw = without_bom(raw, n);
                    if (!scan.high && is_blank(raw)) return true;
                    const size_t row_fields = field_count(raw, scan);
                    const Limit limit = limit_passed(rows, fields, 0, row_fields, 0);
                    if (limit != Limit::none) {
                        throw rt::RuntimeError(rt::err::kOutOfMemory,
                                               line_context(n) + limit_description(limit));
                    }
                    ++rows;
                    fields += row_fields;
                    return true;
                });
        }
        return;
    }
}

}  // namespace

// How one part of a file read in parts went.
struct TextTableBuilder::PartResult : PartWritten {
    PointRange range;  // of the numbers it kept
    uint64_t fields = 0;
    uint64_t text_bytes = 0;
    size_t widest = 0;
    int64_t replaced_lines = 0;
    int64_t first_replaced_line = 0;
    int64_t first_replaced_row = 0;
};

TextTableBuilder::PartResult TextTableBuilder::write_part(const PartTarget& target,
                                                          RunningEncoding encoding,
                                                          bool shortcuts) {
    PartResult result;
    RowWriter writer(target.row, shortcuts, encoding.encoding());
    PointNumbers* const numbers = target.numbers;
    ui::TextCells::Appender out(*target.cells, *target.room);
    // One place a row for the numbers of each row, none when none were kept.
    const auto keep = [&](int64_t row, const PointNumbers* kept) -> uint32_t {
        if (kept) result.range.add(*kept);
        numbers[row] = kept ? *kept : PointNumbers{};
        return kept ? static_cast<uint32_t>(target.row + static_cast<uint64_t>(row) + 1) : 0;
    };
    int64_t line = target.line;
    std::string_view block;
    while (!result.refused && target.blocks->next(block)) {
        size_t at = 0;
        result.refused =
            writer.write_lines(out, block, at, line, encoding, keep) != RowWriter::Stop::end;
    }
    result.encoding = encoding;
    if (result.refused) return result;
    result.rows = writer.rows();
    result.fields = writer.fields();
    result.text_bytes = writer.text_bytes();
    result.widest = writer.widest();
    result.replaced_lines = writer.decoder().replaced_lines();
    result.first_replaced_line = writer.decoder().first_replaced_line();
    result.first_replaced_row = writer.decoder().first_replaced_row();
    return result;
}

std::optional<TextTable> TextTableBuilder::read_in_parts(CountedParts& counted,
                                                         const ReadOptions& options) {
    TextTable table;
    const auto write = [&](const PartTarget& target, RunningEncoding encoding) {
        return write_part(target, encoding, options.shortcuts);
    };
    const std::optional<PartsRead<PartResult>> read = write_in_parts<PartResult>(
        counted, table.cells_, *table.numbers_, TextTable::kMaxRows, TextTable::kMaxFields, write);
    if (!read) return std::nullopt;
    uint64_t fields = 0;
    uint64_t text_bytes = 0;
    size_t widest = 1;
    PointRange range;
    for (const PartResult& r : read->parts) {
        range.add(r.range);
        fields += r.fields;
        text_bytes += r.text_bytes;
        widest = std::max(widest, r.widest);
        if (r.replaced_lines > 0 && table.replaced_lines_ == 0) {
            table.first_replaced_line_ = r.first_replaced_line;
            table.first_replaced_row_ = r.first_replaced_row;
        }
        table.replaced_lines_ += r.replaced_lines;
    }
    if (fields > TextTable::kMaxFields) return std::nullopt;
    table.columns_ = static_cast<int32_t>(widest) + 1;
    table.fields_ = fields;
    table.text_bytes_ = text_bytes;
    table.utf8_ = read->encoding == Encoding::utf8;
    table.numbers_->set_extremes(range);
    return table;
}

namespace {

// The smallest file that may hold more rows or fields than a table may (a field takes a byte
// at least, a row two): a file this large is counted before it is read, and refused from
// its count when it passes one, so that memory is never spent on a table that is refused.
constexpr uint64_t kCountFrom = TextTable::kMaxFields;

// Reads the lines once, in blocks; should lines that tell no encoding by themselves have
// been read in another than the one found from all the lines, once more in that one. With
// `count`, the file's count (parts.h), the table's room is made for it.
TextTable read_table(platform::text::LineBlocks& blocks, const ReadOptions& options,
                     const std::optional<PartCount>& count) {
    RunningEncoding encoding;
    for (;;) {
        TextTableBuilder builder(options.shortcuts);
        if (count) {
            builder.reserve_for(*count);
        } else {
            // A file too large to estimate from (one that could not be counted: a line
            // longer than a part may hold) makes the table grow as it needs.
            builder.reserve_for(std::min<uint64_t>(blocks.size_hint(), kCountFrom));
        }
        int64_t line = 0;
        for_each_block(blocks, line, [&](std::string_view block) {
            builder.add_block(block, line, encoding);
            return true;
        });
        if (!encoding.reread()) return builder.finish(encoding.encoding());
        blocks.rewind();
        encoding = RunningEncoding(encoding.encoding());
    }
}

// Reads the file of `source` (whose lines `blocks` gives for the single reading): in parts
// when it is large enough for several threads, else, counted first when it is large enough
// to pass a limit, in one reading.
TextTable read_source(const PartSource& source, platform::text::LineBlocks& blocks,
                      const ReadOptions& options) {
    std::optional<PartCount> count;
    const size_t parts = part_count(source.size(), options);
    if (parts >= 2 || source.size() >= kCountFrom) {
        if (std::optional<CountedParts> counted = count_in_parts(source, parts, count_part)) {
            refuse_beyond_limits(*counted);
            if (counted->parts.size() >= 2) {
                if (std::optional<TextTable> t =
                        TextTableBuilder::read_in_parts(*counted, options)) {
                    if (options.report) options.report->parts = counted->parts.size();
                    return std::move(*t);
                }
            }
            count = counted->total();
        }
        if (parts >= 2 && options.report) ++options.report->fallbacks;
    }
    return read_table(blocks, options, count);
}

}  // namespace

TextTable read_text_table(const std::filesystem::path& path, const ReadOptions& options) {
    platform::text::LineBlocks blocks(path, block_options(options));
    const std::optional<PartSource> source = PartSource::of_file(blocks);
    if (!source) return read_table(blocks, options, std::nullopt);
    return read_source(*source, blocks, options);
}

TextTable parse_text_table(std::string_view bytes, const ReadOptions& options) {
    platform::text::LineBlocks blocks(bytes, block_options(options));
    if (part_count(bytes.size(), options) < 2 && bytes.size() < kCountFrom) {
        return read_table(blocks, options, std::nullopt);
    }
    const platform::text::PaddedBytes padded(bytes);
    return read_source(PartSource(padded.view()), blocks, options);
}

}  // namespace command::readers
