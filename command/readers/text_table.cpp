#include "command/readers/text_table.h"

#include <algorithm>

#include "command/readers/reader_support.h"
#include "platform/runtime/error.h"

namespace command::readers {

namespace rt = platform::runtime;

namespace {

[[noreturn]] void too_large(const std::string& what) {
    throw rt::RuntimeError(rt::err::kOutOfMemory, what);
}

}  // namespace

uint32_t TextTable::first_field(int32_t r) const {
    if (r < 0 || r >= rows()) throw rt::RuntimeError(rt::err::kSubscript);
    return row_first_[static_cast<size_t>(r)];
}

uint32_t TextTable::end_field(int32_t r) const {
    const size_t next = static_cast<size_t>(r) + 1;
    return next < row_first_.size() ? row_first_[next] : static_cast<uint32_t>(field_end_.size());
}

int32_t TextTable::field_count(int32_t r) const {
    return static_cast<int32_t>(end_field(r) - first_field(r));
}

std::string_view TextTable::field(int32_t r, int32_t i) const {
    const uint32_t first = first_field(r);
    if (i < 0 || static_cast<uint32_t>(i) >= end_field(r) - first) {
        throw rt::RuntimeError(rt::err::kSubscript);
    }
    // Every field is followed by one separator byte, so a field starts just after the end
    // of the one before.
    const size_t k = first + static_cast<size_t>(i);
    const size_t begin = k == 0 ? 0 : field_end_[k - 1] + size_t{1};
    return std::string_view(text_).substr(begin, field_end_[k] - begin);
}

std::string TextTable::number_text(int32_t r) const {
    return field_count(r) == 0 ? std::string() : std::to_string(static_cast<int64_t>(r) + 1);
}

void TextTableBuilder::reserve(uint64_t rows, uint64_t fields, uint64_t text_bytes) {
    // Hints only, kept within the limits: a file beyond them fails as it is read.
    constexpr uint64_t kMaxTextHint = uint64_t{256} << 20;
    TextTable& t = table_;
    reserve_populated(t.row_first_, std::min<uint64_t>(rows, TextTable::kMaxRows));
    reserve_populated(t.field_end_, std::min<uint64_t>(fields, TextTable::kMaxFields));
    reserve_populated(t.text_, std::min(text_bytes, kMaxTextHint));
}

void TextTableBuilder::make_room(size_t fields, size_t bytes) {
    TextTable& t = table_;
    if (fields > static_cast<size_t>(TextTable::kMaxColumns - 1)) {
        too_large("項目が多すぎます（1 行に最大 " + std::to_string(TextTable::kMaxColumns - 1) +
                  " 項目）");
    }
    if (fields > TextTable::kMaxFields - t.field_end_.size()) {
        too_large("項目が多すぎます（全体で最大 " + std::to_string(TextTable::kMaxFields) +
                  " 項目）");
    }
    if (bytes > TextTable::kMaxTextBytes - t.text_.size()) too_large("ファイルが大きすぎます");
    reserve_populated(t.text_, t.text_.size() + bytes);
    reserve_populated(t.field_end_, t.field_end_.size() + fields);
}

void TextTableBuilder::add_line(std::string_view raw) {
    TextTable& t = table_;
    if (t.rows() >= TextTable::kMaxRows) {
        too_large("行が多すぎます（最大 " + std::to_string(TextTable::kMaxRows) + " 行）");
    }
    bool replaced = false;
    std::string_view s = decode_line(raw, decoded_, replaced);
    if (replaced && t.replaced_lines_++ == 0) t.first_replaced_line_ = t.rows() + 1;

    push_populated(t.row_first_, static_cast<uint32_t>(t.field_end_.size()));
    size_t fields = 0;
    if (s.find(',') != std::string_view::npos) {
        // A comma line: every comma separates, empty fields count, blanks stay. The line is
        // stored whole, its commas serving as the separators after each field.
        fields = static_cast<size_t>(std::count(s.begin(), s.end(), ',')) + 1;
        make_room(fields, s.size() + 1);
        const size_t base = t.text_.size();
        t.text_.append(s);
        t.text_.push_back(',');
        for (size_t at = s.find(','); at != std::string_view::npos; at = s.find(',', at + 1))
            t.field_end_.push_back(static_cast<uint32_t>(base + at));
        t.field_end_.push_back(static_cast<uint32_t>(base + s.size()));
    } else {
        // A blank-separated line: runs of spaces separate; nothing else does.
        for (;;) {
            const size_t start = s.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            s.remove_prefix(start);
            const std::string_view f = s.substr(0, s.find(' '));
            make_room(++fields, f.size() + 1);
            t.text_.append(f);
            t.field_end_.push_back(static_cast<uint32_t>(t.text_.size()));
            t.text_.push_back(' ');
            s.remove_prefix(f.size());
        }
    }
    t.columns_ = std::max(t.columns_, static_cast<int32_t>(fields) + 1);
}

namespace {

// Fields of a raw line, by the rule add_line splits the decoded line: commas and spaces are
// never part of a code page 932 character, so the bytes give the same count.
size_t count_fields(std::string_view s) {
    if (s.find(',') != std::string_view::npos) {
        return static_cast<size_t>(std::count(s.begin(), s.end(), ',')) + 1;
    }
    size_t n = 0;
    bool in_field = false;
    for (char c : s) {
        if (c != ' ' && !in_field) ++n;
        in_field = c != ' ';
    }
    return n;
}

// Reads the lines twice: first counting rows, fields and text, so that the table is
// allocated once at its size, then building it.
template <class Source>
TextTable read_table(const Source& source) {
    uint64_t rows = 0;
    uint64_t fields = 0;
    uint64_t text = 0;
    for_each_line(source, [&](std::string_view line, int64_t) {
        ++rows;
        fields += count_fields(line);
        const bool ascii =
            std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
        text += ascii ? line.size() + 1 : (line.size() + 1) * 3 / 2;
        return rows <= TextTable::kMaxRows && fields <= TextTable::kMaxFields;
    });
    TextTableBuilder builder;
    builder.reserve(rows, fields, text);
    for_each_line(source, [&](std::string_view line, int64_t) {
        builder.add_line(line);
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
