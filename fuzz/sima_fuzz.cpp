// Fuzz target: any bytes as a SIMA file. The reader either fails with a run-time error of
// its kind (no record, a number that does not convert, out of range) or returns only whole
// records: finite coordinates and valid UTF-8 names.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "command/readers/sima.h"
#include "platform/runtime/error.h"
#include "platform/text/utf8.h"

#include "fuzz_check.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    namespace err = platform::runtime::err;
    try {
        command::readers::SimaNotes notes;
        const auto points = command::readers::parse_sima_points(bytes, &notes);
        check(!points.empty());
        // Names with bytes that are no text: at most one per record, the first on a line.
        check(notes.replaced_lines >= 0 &&
              static_cast<size_t>(notes.replaced_lines) <= points.size());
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
    } catch (const platform::runtime::RuntimeError& e) {
        check(e.number() == err::kSubscript || e.number() == err::kTypeMismatch ||
              e.number() == err::kOverflow);
    }
    return 0;
}
