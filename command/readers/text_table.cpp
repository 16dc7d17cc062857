#include "command/readers/text_table.h"

#include <algorithm>
#include <system_error>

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
    const size_t k = first + static_cast<size_t>(i);
    const size_t begin = k == 0 ? 0 : field_end_[k - 1];
    return std::string_view(text_).substr(begin, field_end_[k] - begin);
}

std::string TextTable::number_text(int32_t r) const {
    return field_count(r) == 0 ? std::string() : std::to_string(static_cast<int64_t>(r) + 1);
}

void TextTableBuilder::reserve_text(size_t bytes) {
    table_.text_.reserve(std::min<size_t>(bytes, TextTable::kMaxTextBytes));
}

void TextTableBuilder::add_field(std::string_view f, size_t& in_line) {
    TextTable& t = table_;
    if (++in_line >= static_cast<size_t>(TextTable::kMaxColumns)) {
        too_large("項目が多すぎます（1 行に最大 " + std::to_string(TextTable::kMaxColumns - 1) +
                  " 項目）");
    }
    if (t.field_end_.size() >= TextTable::kMaxFields) {
        too_large("項目が多すぎます（全体で最大 " + std::to_string(TextTable::kMaxFields) +
                  " 項目）");
    }
    if (f.size() > TextTable::kMaxTextBytes - t.text_.size()) too_large("ファイルが大きすぎます");
    t.text_.append(f);
    t.field_end_.push_back(static_cast<uint32_t>(t.text_.size()));
}

void TextTableBuilder::add_line(std::string_view raw) {
    TextTable& t = table_;
    if (t.rows() >= TextTable::kMaxRows) {
        too_large("行が多すぎます（最大 " + std::to_string(TextTable::kMaxRows) + " 行）");
    }
    bool replaced = false;
    std::string_view s = decode_line(raw, decoded_, replaced);
    if (replaced && t.replaced_lines_++ == 0) t.first_replaced_line_ = t.rows() + 1;

    t.row_first_.push_back(static_cast<uint32_t>(t.field_end_.size()));
    size_t fields = 0;
    if (s.find(',') != std::string_view::npos) {
        // A comma line: every comma separates, empty fields count, blanks stay.
        for (;;) {
            const size_t comma = s.find(',');
            add_field(s.substr(0, comma), fields);
            if (comma == std::string_view::npos) break;
            s.remove_prefix(comma + 1);
        }
    } else {
        // A blank-separated line: runs of spaces separate; nothing else does.
        for (;;) {
            const size_t start = s.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            s.remove_prefix(start);
            const size_t end = s.find(' ');
            add_field(s.substr(0, end), fields);
            if (end == std::string_view::npos) break;
            s.remove_prefix(end);
        }
    }
    t.columns_ = std::max(t.columns_, static_cast<int32_t>(fields) + 1);
}

TextTable read_text_table(const std::filesystem::path& path) {
    TextTableBuilder builder;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) builder.reserve_text(static_cast<size_t>(size));
    for_each_line(path, [&](std::string_view line, int64_t) {
        builder.add_line(line);
        return true;
    });
    return builder.finish();
}

TextTable parse_text_table(std::string_view bytes) {
    TextTableBuilder builder;
    builder.reserve_text(bytes.size());
    for_each_line(bytes, [&](std::string_view line, int64_t) {
        builder.add_line(line);
        return true;
    });
    return builder.finish();
}

}  // namespace command::readers
