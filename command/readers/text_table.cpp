#include "command/readers/text_table.h"

#include <algorithm>
#include <charconv>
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

namespace {

[[noreturn]] void too_large(const std::string& what) {
    throw rt::RuntimeError(rt::err::kOutOfMemory, what);
}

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
// keep(numbers), what those texts read as. The caller has made sure the row fits.
template <class Keep>
Cut cut_line(ui::TextCells::Appender& out, std::string_view raw,
             const platform::text::LineScan& scan, const uint32_t* cuts, std::string_view digits,
             Keep&& keep) {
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
    uint32_t tag = 0;
    if (fields == 4 && (!decode || cuts[0] > scan.last_high)) {
        const auto plain = [&](size_t k, double& v) {
            const size_t begin = cuts[k - 1] + 1;
            const size_t end = k < 3 ? cuts[k] : raw.size();
            rt::PlainDecimal d;
            if (!rt::read_plain_decimal(raw.substr(begin, end - begin), d)) {
                return k == 3 && begin == end;  // no elevation
            }
            v = rt::value_of(d);
            return true;
        };
        PointNumbers kept;
        if (plain(1, kept.north) && plain(2, kept.east) && plain(3, kept.elevation) &&
            within_range(kept)) {
            tag = keep(kept);
        }
    }
    out.end_row(tag);
    return cut;
}

}  // namespace

std::string TextTable::number_text(int32_t r) const {
    return std::string(cells_.get(cell_row(r), 0));
}

ui::TextCells TextTable::take_cells() {
    ui::TextCells out;
    out.swap(cells_);
    return out;
}

TextTable TextTableBuilder::finish() {
    table_.replaced_lines_ = decoder_.replaced_lines();
    table_.first_replaced_line_ = decoder_.first_replaced_line();
    table_.utf8_ = decoder_.encoding() == Encoding::utf8;
    return std::move(table_);
}

void TextTableBuilder::reserve_for(uint64_t file_bytes) {
    // A survey line is some forty bytes of four fields; a decoded name grows by half. Room
    // is only mapped as it is filled, so estimating high costs nothing.
    const uint64_t rows = std::min<uint64_t>(file_bytes / 16, TextTable::kMaxRows) + 16;
    const uint64_t cells = std::min<uint64_t>(file_bytes / 4, TextTable::kMaxFields) + 2 * rows;
    const uint64_t text = std::min<uint64_t>(file_bytes + file_bytes / 2, UINT32_MAX) + 4096;
    table_.cells_.reserve_estimate(rows, cells, text);
    table_.numbers_->reserve_estimate(rows);
}

void TextTableBuilder::check_row() const {
    if (rows_ >= TextTable::kMaxRows) {
        too_large("行が多すぎます（最大 " + std::to_string(TextTable::kMaxRows) + " 行）");
    }
}

void TextTableBuilder::check_room(size_t fields, size_t bytes) const {
    const TextTable& t = table_;
    if (fields > static_cast<size_t>(TextTable::kMaxColumns - 1)) {
        too_large("項目が多すぎます（1 行に最大 " + std::to_string(TextTable::kMaxColumns - 1) +
                  " 項目）");
    }
    if (fields > TextTable::kMaxFields - t.fields_) {
        too_large("項目が多すぎます（全体で最大 " + std::to_string(TextTable::kMaxFields) +
                  " 項目）");
    }
    if (bytes > TextTable::kMaxTextBytes - t.text_bytes_) too_large("ファイルが大きすぎます");
}

void TextTableBuilder::add_line(std::string_view raw, int64_t line) {
    TextTable& t = table_;
    std::string_view s = decoder_.decode(raw, line);
    // A blank line holds no point: no row (an empty line after the last, CR CR LF endings).
    if (is_blank(s)) return;
    check_row();
    // The row's number as the grid numbers its rows, in the cell before its first field.
    t.cells_.start_row();
    const std::string_view number = number_.text();
    size_t fields = 0;
    if (s.find(',') != std::string_view::npos) {
        // A comma line: every comma separates, empty fields count, blanks stay.
        fields = static_cast<size_t>(std::count(s.begin(), s.end(), ',')) + 1;
        check_room(fields, s.size() + number.size());
        t.cells_.add_cell(number);
        for_each_field(s, [&](std::string_view f) { t.cells_.add_cell(f); });
        t.text_bytes_ += s.size() + number.size();
    } else {
        // A blank-separated line: runs of spaces separate; nothing else does.
        for_each_field(s, [&](std::string_view f) {
            check_room(++fields, f.size() + number.size());
            if (fields == 1) {
                t.cells_.add_cell(number);
                t.text_bytes_ += number.size();
            }
            t.cells_.add_cell(f);
            t.text_bytes_ += f.size();
        });
    }
    number_.next();
    ++rows_;
    t.fields_ += fields;
    t.columns_ = std::max(t.columns_, static_cast<int32_t>(fields) + 1);
}

bool TextTableBuilder::add_block(std::string_view block, int64_t& line, RunningEncoding& encoding,
                                 bool shortcuts) {
    uint32_t cuts[kCuts];
    for (size_t at = 0; at < block.size();) {
        Stretch stretch;
        if (shortcuts) {
            const size_t from = at;
            stretch = cut_stretch(block, at, line, encoding, cuts);
            if (stretch.reread) return false;
            at = stretch.at;
            // The stretch ended: the next one.
            if (!stretch.stopped && at != from) continue;
        }
        // A line the general way: the one the stretch stopped at (scanned and counted), or
        // the next one.
        platform::text::LineScan scan = stretch.scan;
        if (!stretch.stopped) {
            scan = platform::text::scan_line(block, at, ',', cuts, kCuts);
            ++line;
            if (scan.high) {
                decoder_.set_encoding(encoding.see(block.substr(at, scan.length), line));
                if (encoding.reread()) return false;
            }
        }
        add_line(block.substr(at, scan.length), line);
        at = scan.next;
    }
    return true;
}

TextTableBuilder::Stretch TextTableBuilder::cut_stretch(std::string_view block, size_t at,
                                                        int64_t& line, RunningEncoding& encoding,
                                                        uint32_t* cuts) {
    // Room for the lines that start in the next 64 KiB and for one of up to 64 KiB beyond:
    // lines of at least two bytes (a comma and an ending), a cell for each comma and the
    // number, four bytes of text for each byte (decoded) and ten for each number.
    constexpr size_t kStretch = size_t{64} << 10;
    TextTable& t = table_;
    Stretch result;
    result.at = at;
    const size_t stretch_end = at + std::min(block.size() - at, kStretch);
    const size_t span = std::min(block.size() - at, 2 * kStretch);
    const size_t rows = (stretch_end - at) / 2 + 1;
    const size_t cells = span + 2 * rows;
    const size_t bytes = 4 * span + 10 * rows + 32;
    if (!t.cells_.can_hold(cells + rows, bytes)) return result;

    // The state the loop changes, kept in locals while the rows are written.
    RowNumber number = number_;
    int64_t n = line;
    int64_t row_count = rows_;
    uint64_t fields_total = t.fields_;
    uint64_t text_total = t.text_bytes_;
    size_t widest = static_cast<size_t>(t.columns_) - 1;
    Encoding enc = decoder_.encoding();
    PointNumberTable& numbers = *t.numbers_;
    {
        ui::TextCells::Appender out(t.cells_, rows, cells, bytes);
        while (at < stretch_end) {
            const platform::text::LineScan scan =
                platform::text::scan_line(block, at, ',', cuts, kCuts);
            const std::string_view raw = block.substr(at, scan.length);
            ++n;
            if (scan.high) {
                enc = encoding.see(raw, n);
                decoder_.set_encoding(enc);
                if (encoding.reread()) {
                    result.reread = true;
                    break;
                }
            }
            // Cut here: comma lines (never blank) of plain ASCII, or of code page 932 decoded
            // field by field, as long as no limit is near: add_line tells a line beyond one.
            const bool decode = scan.high;
            const size_t fields = scan.separators + 1;
            const std::string_view digits = number.text();
            const size_t most =
                digits.size() +
                (decode ? platform::text::cp932_decoded_size_max(raw.size()) : raw.size());
            if (scan.separators == 0 || scan.separators > kCuts ||
                (decode && enc != Encoding::cp932) || row_count >= TextTable::kMaxRows ||
                fields > TextTable::kMaxFields - fields_total ||
                most > TextTable::kMaxTextBytes - text_total || !out.room(fields + 1, most + 16)) {
                result.stopped = true;
                result.scan = scan;
                break;
            }
            const Cut cut = cut_line(out, raw, scan, cuts, digits, [&](const PointNumbers& kept) {
                numbers.push_back(kept);
                return static_cast<uint32_t>(numbers.size());
            });
            if (cut.replaced > 0) decoder_.count_replaced(n);
            number.next();
            ++row_count;
            text_total += cut.decoded;
            fields_total += fields;
            widest = std::max(widest, fields);
            at = scan.next;
        }
    }
    number_ = number;
    line = n;
    rows_ = row_count;
    t.fields_ = fields_total;
    t.text_bytes_ = text_total;
    t.columns_ = static_cast<int32_t>(widest) + 1;
    result.at = at;
    return result;
}

namespace {

// The first pass over a part of a file read in parts: its lines, the rows they give (lines
// that are not blank), room enough for their cells and text, and its longest line.
PartCount count_part(std::string_view part, bool first) {
    return count_part_lines(
        part, first, [](std::string_view raw, const platform::text::LineScan& scan, PartCount& c) {
            // A line with a byte from 0x80 up is never blank: it decodes to some character.
            const bool high = raw.size() == scan.length
                                  ? scan.high
                                  : std::any_of(raw.begin(), raw.end(), [](char ch) {
                                        return static_cast<unsigned char>(ch) >= 0x80;
                                    });
            if (!high && is_blank(raw)) return;
            ++c.rows;
            // Its start, its number and its fields: a comma line's are its commas and one, a
            // blank-separated line's at most one for every two bytes.
            const size_t fields = scan.separators > 0 ? scan.separators + 1 : raw.size() / 2 + 1;
            c.cells += 2 + fields;
            c.bytes += high ? platform::text::cp932_decoded_size_max(raw.size()) : raw.size();
        });
}

}  // namespace

// How one part of a file read in parts went.
struct TextTableBuilder::PartResult : PartWritten {
    uint64_t fields = 0;
    uint64_t text_bytes = 0;
    size_t widest = 0;
    int64_t replaced_lines = 0;
    int64_t first_replaced_line = 0;
};

TextTableBuilder::PartResult TextTableBuilder::write_part(const PartTarget& target,
                                                          RunningEncoding& encoding, bool shortcuts,
                                                          bool& reread) {
    PartResult result;
    LineDecoder decoder(encoding.encoding());
    RowNumber number(target.row + 1);
    PointNumbers* const numbers = target.numbers;
    ui::TextCells::Appender out(*target.cells, *target.room);
    const auto keep = [&](const PointNumbers& kept) {
        numbers[result.rows] = kept;
        return static_cast<uint32_t>(target.row + static_cast<uint64_t>(result.rows) + 1);
    };
    const auto line = [&](std::string_view raw, const platform::text::LineScan& scan,
                          const uint32_t* cuts, int64_t n) {
        Encoding enc = decoder.encoding();
        if (scan.high) {
            result.high = true;
            enc = encoding.see(raw, n);
            decoder.set_encoding(enc);
            if (encoding.reread()) {
                reread = true;
                return false;
            }
        }
        const std::string_view digits = number.text();
        size_t fields = scan.separators + 1;
        if (shortcuts && scan.separators > 0 && scan.separators <= kCuts &&
            (!scan.high || enc == Encoding::cp932)) {
            // Cut as the single reading cuts it.
            const size_t most =
                digits.size() +
                (scan.high ? platform::text::cp932_decoded_size_max(raw.size()) : raw.size());
            if (fields > static_cast<size_t>(TextTable::kMaxColumns - 1) ||
                !out.room(fields + 1, most + 16)) {
                result.refused = true;
                return false;
            }
            numbers[result.rows] = PointNumbers{};  // until cut_line keeps some
            const Cut cut = cut_line(out, raw, scan, cuts, digits, keep);
            if (cut.replaced > 0) decoder.count_replaced(n);
            result.text_bytes += cut.decoded;
        } else {
            // The general way, as add_line goes.
            const std::string_view s = decoder.decode(raw, n);
            if (is_blank(s)) return true;
            fields = 0;
            size_t text = 0;
            for_each_field(s, [&](std::string_view f) {
                ++fields;
                text += f.size();
            });
            if (fields > static_cast<size_t>(TextTable::kMaxColumns - 1) ||
                !out.room(fields + 1, digits.size() + text + 16)) {
                result.refused = true;
                return false;
            }
            numbers[result.rows] = PointNumbers{};  // none kept
            out.begin_row();
            copy_padded(out.text(), digits.data(), digits.size());
            out.end_cell(digits.size());
            for_each_field(s, [&](std::string_view f) {
                if (!f.empty()) std::memcpy(out.text(), f.data(), f.size());
                out.end_cell(f.size());
            });
            out.end_row();
            // Counted as add_line counts it.
            result.text_bytes +=
                digits.size() + (s.find(',') != std::string_view::npos ? s.size() : text);
        }
        number.next();
        ++result.rows;
        result.fields += fields;
        result.widest = std::max(result.widest, fields);
        return true;
    };
    if (!for_each_part_line<kCuts>(target.bytes, target.line, line)) return result;
    result.replaced_lines = decoder.replaced_lines();
    result.first_replaced_line = decoder.first_replaced_line();
    result.decoded_as = decoder.encoding();
    return result;
}

std::optional<TextTable> TextTableBuilder::read_in_parts(std::string_view bytes,
                                                         const ReadOptions& options, size_t parts) {
    TextTable table;
    const auto write = [&](const PartTarget& target, RunningEncoding encoding) {
        return write_part_in_encoding(
            encoding, [&](RunningEncoding& e) -> std::optional<PartResult> {
                bool reread = false;
                PartResult r = write_part(target, e, options.shortcuts, reread);
                if (reread) return std::nullopt;
                return r;
            });
    };
    const std::optional<PartsRead<PartResult>> read =
        write_in_parts<PartResult>(bytes, parts, table.cells_, *table.numbers_, TextTable::kMaxRows,
                                   TextTable::kMaxFields, count_part, write);
    if (!read) return std::nullopt;
    uint64_t fields = 0;
    uint64_t text_bytes = 0;
    size_t widest = 1;
    for (const PartResult& r : read->parts) {
        fields += r.fields;
        text_bytes += r.text_bytes;
        widest = std::max(widest, r.widest);
        if (r.replaced_lines > 0 && table.replaced_lines_ == 0) {
            table.first_replaced_line_ = r.first_replaced_line;
        }
        table.replaced_lines_ += r.replaced_lines;
    }
    if (fields > TextTable::kMaxFields) return std::nullopt;
    table.columns_ = static_cast<int32_t>(widest) + 1;
    table.fields_ = fields;
    table.text_bytes_ = text_bytes;
    table.utf8_ = read->encoding == Encoding::utf8;
    return table;
}

namespace {

// Reads the lines once, in blocks; should a guess that the file is UTF-8 be overturned by a
// later line, once more as code page 932.
TextTable read_table(platform::text::LineBlocks& blocks, const ReadOptions& options) {
    RunningEncoding encoding;
    for (;;) {
        TextTableBuilder builder;
        builder.reserve_for(blocks.size_hint());
        bool reread = false;
        int64_t line = 0;
        for_each_block(blocks, line, [&](std::string_view block) {
            reread = !builder.add_block(block, line, encoding, options.shortcuts);
            return !reread;
        });
        if (!reread) return builder.finish();
        blocks.rewind();
        encoding = RunningEncoding(Encoding::cp932);
    }
}

}  // namespace

TextTable read_text_table(const std::filesystem::path& path, const ReadOptions& options) {
    if (std::optional<platform::text::PaddedBytes> bytes = read_whole_if_large(path, options)) {
        if (std::optional<TextTable> t = TextTableBuilder::read_in_parts(
                bytes->view(), options, part_count(bytes->view().size(), options))) {
            return std::move(*t);
        }
    }
    platform::text::LineBlocks blocks(path, block_options(options));
    return read_table(blocks, options);
}

TextTable parse_text_table(std::string_view bytes, const ReadOptions& options) {
    if (const size_t parts = part_count(bytes.size(), options); parts > 1) {
        const platform::text::PaddedBytes padded(bytes);
        if (std::optional<TextTable> t =
                TextTableBuilder::read_in_parts(padded.view(), options, parts)) {
            return std::move(*t);
        }
    }
    platform::text::LineBlocks blocks(bytes, block_options(options));
    return read_table(blocks, options);
}

}  // namespace command::readers
