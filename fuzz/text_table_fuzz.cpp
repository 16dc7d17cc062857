// Fuzz target: any bytes as a text coordinate table. The reader either refuses the input as
// too large (error 7) or returns one row per line that is not blank, numbered from 1, every
// row with a field and narrower than the grid, and every field valid UTF-8; and reading in
// small blocks without cutting comma lines straight into the table gives the same table, and
// so does reading it in parts side by side on threads, the numbers kept for its rows
// included.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "command/readers/text_table.h"
#include "platform/runtime/error.h"
#include "platform/text/lines.h"
#include "platform/text/utf8.h"

#include "fuzz_check.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    using command::readers::TextTable;
    try {
        TextTable t = command::readers::parse_text_table(bytes);
        size_t lines = 0;
        for (std::string_view line : platform::text::split_lines(bytes))
            lines += line.find_first_not_of(" \t") != std::string_view::npos;
        // A line of nothing but a byte-order mark and blanks is blank as well.
        check(static_cast<size_t>(t.rows()) <= lines && static_cast<size_t>(t.rows()) + 1 >= lines);
        check(t.columns() >= 2 && t.columns() <= TextTable::kMaxColumns);
        check((t.replaced_lines() == 0) == (t.first_replaced_line() == 0));
        command::readers::ReadOptions general;
        general.block_size = 3;
        general.shortcuts = false;
        const TextTable g = command::readers::parse_text_table(bytes, general);
        check(g.rows() == t.rows() && g.columns() == t.columns() && g.utf8() == t.utf8() &&
              g.replaced_lines() == t.replaced_lines() &&
              g.first_replaced_line() == t.first_replaced_line());
        command::readers::ReadOptions parts;
        parts.threads = 3;
        parts.bytes_per_thread = 0;
        TextTable p = command::readers::parse_text_table(bytes, parts);
        check(p.rows() == t.rows() && p.columns() == t.columns() && p.utf8() == t.utf8() &&
              p.replaced_lines() == t.replaced_lines() &&
              p.first_replaced_line() == t.first_replaced_line());
        for (int32_t r = 0; r < t.rows(); ++r) {
            const int32_t n = t.field_count(r);
            check(n >= 1 && n < t.columns());
            check(t.number_text(r) == std::to_string(r + 1));
            check(g.field_count(r) == n && p.field_count(r) == n);
            check(p.number_text(r) == t.number_text(r));
            for (int32_t i = 0; i < n; ++i) {
                check(platform::text::is_valid_utf8(t.field(r, i)));
                check(g.field(r, i) == t.field(r, i));
                check(p.field(r, i) == t.field(r, i));
            }
        }
        // The numbers kept: for the same rows, bit for bit.
        const ui::TextCells t_cells = t.take_cells();
        const ui::TextCells p_cells = p.take_cells();
        const auto t_numbers = t.take_numbers();
        const auto p_numbers = p.take_numbers();
        for (size_t row = 1; row < t_cells.rows(); ++row) {
            const uint32_t tag = t_cells.tag(row);
            check((tag == 0) == (p_cells.tag(row) == 0));
            if (tag == 0) continue;
            check(tag <= t_numbers->size() && p_cells.tag(row) <= p_numbers->size());
            check(std::memcmp(&(*t_numbers)[tag - 1], &(*p_numbers)[p_cells.tag(row) - 1],
                              sizeof(command::PointNumbers)) == 0);
        }
    } catch (const platform::runtime::RuntimeError& e) {
        check(e.number() == platform::runtime::err::kOutOfMemory);
    }
    return 0;
}
