// Fuzz target: any bytes as a SIMA file. The reader either fails with a run-time error of
// its kind (no record, a number that does not convert, out of range) or returns only whole
// records: finite coordinates and valid UTF-8 names. The table step's reading of the same
// bytes (in small blocks) fails alike or gives the records as the grid has always shown
// them, with kept numbers that are what those texts read back as; and so does reading it in
// parts side by side on threads, cell for cell and kept number for kept number, with the
// same notes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "command/readers/point_values.h"
#include "command/readers/sima.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numtext.h"
#include "platform/text/utf8.h"

#include "fuzz_check.h"

using fuzz::check;

namespace {

namespace rt = platform::runtime;

// The failure of a reading, or the empty text when it read.
template <class F>
std::string failure_of(F&& read) {
    try {
        read();
        return {};
    } catch (const rt::RuntimeError& e) {
        check(e.number() == rt::err::kSubscript || e.number() == rt::err::kTypeMismatch ||
              e.number() == rt::err::kOverflow);
        return std::to_string(e.number()) + " " + e.description();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    command::readers::SimaNotes notes;
    command::SimaPoints points;
    const std::string failed =
        failure_of([&] { points = command::readers::parse_sima_points(bytes, &notes); });
    command::readers::SimaTable table;
    command::readers::ReadOptions small;
    small.block_size = 5;
    check(failure_of([&] { table = command::readers::parse_sima_table(bytes, nullptr, small); }) ==
          failed);
    command::readers::SimaTable in_parts;
    command::readers::ReadOptions parts;
    parts.threads = 3;
    parts.bytes_per_thread = 0;
    command::readers::SimaNotes parts_notes;
    check(failure_of([&] {
              in_parts = command::readers::parse_sima_table(bytes, &parts_notes, parts);
          }) == failed);
    if (!failed.empty()) return 0;
    check(!points.empty());
    check(parts_notes.replaced_lines == notes.replaced_lines &&
          parts_notes.first_replaced_line == notes.first_replaced_line &&
          parts_notes.unread_lines == notes.unread_lines &&
          parts_notes.first_unread_line == notes.first_unread_line &&
          parts_notes.utf8 == notes.utf8);
    check(in_parts.points() == table.points());
    for (size_t row = 0; row < table.cells.rows(); ++row) {
        for (size_t col = 0; col < 5; ++col)
            check(in_parts.cells.get(row, col) == table.cells.get(row, col));
        const uint32_t tag = table.cells.tag(row);
        check((in_parts.cells.tag(row) == 0) == (tag == 0));
        if (tag == 0) continue;
        // The numbers kept, bit for bit.
        const uint32_t parts_tag = in_parts.cells.tag(row);
        check(tag <= table.numbers->size() && parts_tag <= in_parts.numbers->size());
        check(std::memcmp(&(*table.numbers)[tag - 1], &(*in_parts.numbers)[parts_tag - 1],
                          sizeof(command::PointNumbers)) == 0);
    }
    // Names with bytes that are no text: at most one per record, the first on a line.
    check(notes.replaced_lines >= 0 && static_cast<size_t>(notes.replaced_lines) <= points.size());
    check((notes.replaced_lines == 0) == (notes.first_replaced_line == 0));
    check((notes.unread_lines == 0) == (notes.first_unread_line == 0));
    size_t with_replacement = 0;
    for (const command::SimaPoint& p : points) {
        with_replacement += p.Name.find("\xEF\xBF\xBD") != std::string::npos;
        check(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.H));
        check(platform::text::is_valid_utf8(p.Name));
        check(p.Name.empty() || (p.Name.front() != ' ' && p.Name.back() != ' '));
    }
    // A U+FFFD may also have been in the file as text; never fewer than were reported.
    check(with_replacement >= static_cast<size_t>(notes.replaced_lines));
    // The grid's texts as they have always been formatted, and the numbers kept what those
    // texts read back as.
    check(table.points() == points.size());
    const ui::TextCells& c = table.cells;
    for (size_t i = 0; i < points.size(); ++i) {
        const command::SimaPoint& p = points[i];
        const size_t row = i + 1;
        check(c.get(row, 0) == std::to_string(row) && c.get(row, 1) == p.Name);
        check(c.get(row, 2) == rt::format_number(p.X, "#0.000000"));
        check(c.get(row, 3) == rt::format_number(p.Y, "#0.000000"));
        check(c.get(row, 4) == rt::format_number(p.H, "#0.000"));
        if (const uint32_t tag = c.tag(row)) {
            const command::PointNumbers& n = (*table.numbers)[tag - 1];
            const double back[] = {rt::to_double(c.get(row, 2)), rt::to_double(c.get(row, 3))};
            const double kept[] = {n.north, n.east};
            check(std::memcmp(back, kept, sizeof back) == 0);
            // A row kept has an elevation within range.
            check(std::fabs(rt::to_double(c.get(row, 4))) <= command::readers::kMaxCoordinate);
        }
    }
    return 0;
}
