#include "command/readers/text_table.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "command/readers/reader_support.h"
#include "platform/runtime/decimal.h"
#include "platform/runtime/error.h"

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
    if (const size_t first = s.find(','); first != std::string_view::npos) {
        // A comma line: every comma separates, empty fields count, blanks stay. Fields are
        // short, so the commas are found by one pass over the bytes rather than a search
        // per field.
        fields = static_cast<size_t>(std::count(s.begin() + first, s.end(), ',')) + 1;
        check_room(fields, s.size() + number.size());
        t.cells_.add_cell(number);
        size_t start = 0;
        for (size_t at = first; at < s.size(); ++at) {
            if (s[at] == ',') {
                t.cells_.add_cell(s.substr(start, at - start));
                start = at + 1;
            }
        }
        t.cells_.add_cell(s.substr(start));
        t.text_bytes_ += s.size() + number.size();
    } else {
        // A blank-separated line: runs of spaces separate; nothing else does.
        for (;;) {
            const size_t start = s.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            s.remove_prefix(start);
            const std::string_view f = s.substr(0, s.find(' '));
            check_room(++fields, f.size() + number.size());
            if (fields == 1) {
                t.cells_.add_cell(number);
                t.text_bytes_ += number.size();
            }
            t.cells_.add_cell(f);
            t.text_bytes_ += f.size();
            s.remove_prefix(f.size());
        }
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
            // field by field (a comma is no part of any of its characters, so decoding the
            // fields one by one gives what decoding the line and splitting it gives), as long
            // as no limit is near: add_line tells a line beyond one.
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
            out.begin_row();
            copy_padded(out.text(), digits.data(), digits.size());
            out.end_cell(digits.size());
            size_t replaced = 0;
            size_t decoded = digits.size() + scan.separators;
            size_t start = 0;
            for (size_t k = 0; k < fields; ++k) {
                const size_t end = k < scan.separators ? cuts[k] : raw.size();
                const std::string_view field = raw.substr(start, end - start);
                size_t size = field.size();
                if (decode && start <= scan.last_high && end > scan.first_high) {
                    size = platform::text::cp932_decode_to(field, out.text(), replaced);
                } else {
                    copy_padded(out.text(), field.data(), field.size());
                }
                out.end_cell(size);
                decoded += size;
                start = end + 1;
            }
            // Four fields: X, Y and the elevation kept as the texts read when they are plain
            // decimals within range (the elevation may be empty); the row tagged.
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
                    numbers.push_back(kept);
                    tag = static_cast<uint32_t>(numbers.size());
                }
            }
            out.end_row(tag);
            if (replaced > 0) decoder_.count_replaced(n);
            number.next();
            ++row_count;
            text_total += decoded;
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

TextTable read_text_table(const std::filesystem::path& path) {
    platform::text::LineBlocks blocks(path);
    return read_table(blocks, {});
}

TextTable parse_text_table(std::string_view bytes, const ReadOptions& options) {
    platform::text::LineBlocks blocks(bytes, block_options(options));
    return read_table(blocks, options);
}

}  // namespace command::readers
