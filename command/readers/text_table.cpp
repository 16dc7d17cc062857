#include "command/readers/text_table.h"

#include <algorithm>
#include <charconv>

#include "command/readers/reader_support.h"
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

void TextTableBuilder::reserve(uint64_t rows, uint64_t fields, uint64_t text_bytes) {
    // Hints only, kept within the limits: a file beyond them fails as it is read.
    constexpr uint64_t kMaxTextHint = uint64_t{256} << 20;
    // Each row stores its number, its fields and its start; each line's number takes up to
    // ten digits.
    rows = std::min<uint64_t>(rows, TextTable::kMaxRows);
    fields = std::min<uint64_t>(fields, TextTable::kMaxFields);
    table_.cells_.reserve(rows + 1, fields + 2 * rows,
                          std::min(text_bytes + 10 * rows, kMaxTextHint));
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
    if (t.rows() >= TextTable::kMaxRows) {
        too_large("行が多すぎます（最大 " + std::to_string(TextTable::kMaxRows) + " 行）");
    }
    // The row's number as the grid numbers its rows, in the cell before its first field.
    const int32_t row = t.rows() + 1;
    t.cells_.start_row();
    char number_buf[16];
    const std::string_view number(
        number_buf,
        static_cast<size_t>(std::to_chars(number_buf, number_buf + sizeof number_buf, row).ptr -
                            number_buf));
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
    t.fields_ += fields;
    t.columns_ = std::max(t.columns_, static_cast<int32_t>(fields) + 1);
}

namespace {

// What the first reading learns of a raw line: its fields, by the rule add_line splits the
// decoded line (commas and spaces are never part of a code page 932 character, so the bytes
// give the same count), and its bytes from 0x80 up, which may grow when decoded.
struct LineCounts {
    size_t fields = 0;
    size_t high = 0;
};

LineCounts count_line(std::string_view s) {
    LineCounts n;
    if (is_blank(s)) return n;
    size_t commas = 0;
    for (char c : s) {
        commas += c == ',';
        n.high += (c & 0x80) != 0;
    }
    if (commas > 0) {
        n.fields = commas + 1;
        return n;
    }
    bool in_field = false;
    for (char c : s) {
        if (c != ' ' && !in_field) ++n.fields;
        in_field = c != ' ';
    }
    return n;
}

// Reads the lines twice: first finding the encoding and counting rows, fields and text, so
// that the table is allocated once at its size, then building it.
template <class Source>
TextTable read_table(const Source& source) {
    uint64_t rows = 0;
    uint64_t fields = 0;
    uint64_t text = 0;
    EncodingProbe probe;
    for_each_line(source, [&](std::string_view line, int64_t number) {
        probe.see(line, number);
        const LineCounts n = count_line(line);
        rows += n.fields > 0;
        fields += n.fields;
        // A byte from 0x80 up decodes to at most three bytes (a half-width kana, or the
        // replacement of a byte that is no character); each field has one separator.
        text += line.size() + 2 * n.high + 1;
        return rows <= TextTable::kMaxRows && fields <= TextTable::kMaxFields;
    });
    TextTableBuilder builder(probe.encoding());
    builder.reserve(rows, fields, text);
    for_each_line(source, [&](std::string_view line, int64_t number) {
        builder.add_line(line, number);
        return true;
    });
    return builder.finish();
}

}  // namespace

TextTable read_text_table(const std::filesystem::path& path) {
    return read_table(path);
}

TextTable parse_text_table(std::string_view bytes) {
    return read_table(bytes);
}

}  // namespace command::readers
