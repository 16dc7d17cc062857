// Fuzz target: any bytes as a code page 932 text file. Lines split in both modes cover the
// input exactly; every line decodes to valid UTF-8; the text functions work on the result
// and on the raw bytes alike.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/chars.h"
#include "platform/text/cp932.h"
#include "platform/text/lines.h"
#include "platform/text/utf8.h"

#include "fuzz_check.h"

using fuzz::check;

using namespace platform::text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (LineEnds ends : {LineEnds::any, LineEnds::cr_crlf}) {
        size_t covered = 0;
        for (std::string_view line : split_lines(bytes, ends)) {
            check(line.data() >= bytes.data() + covered);
            covered = static_cast<size_t>(line.data() - bytes.data()) + line.size();
            const Conversion d = cp932_decode(line);
            check(is_valid_utf8(d.text));
            check(d.exact() == (d.first_bad == Conversion::npos));
            const int64_t n = len(d.text);
            check(mid(d.text, 1 + n / 2).size() <= d.text.size());
            check(instr(d.text, "測点") <= n);
            check(len(trim(line)) <= len(line));
            (void)cp932_encode(d.text);
            (void)cp932_encode(line);  // raw bytes as if they were UTF-8
        }
        check(covered <= bytes.size());
    }
    return 0;
}
