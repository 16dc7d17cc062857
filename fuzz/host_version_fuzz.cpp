// Fuzz target: the version string the host writes into the control, read as its version
// number, and the strict text-to-integer conversion the reading uses. A version either
// gives a number or fails with one of the run time's errors 5, 6 or 13, never anything
// else; three characters or fewer are no version (0); more without a comma is error 5.
// A text the conversion accepts reads back as itself from the run time's text of it.
#include <cstdint>
#include <string>
#include <string_view>

#include "control/zol_opt_cmd.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"

#include "fuzz_check.h"

using fuzz::check;

namespace rt = platform::runtime;

namespace {

size_t char_count(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const int32_t n = control::ZolOptCmd120::VersionToNumber(text);
        if (char_count(text) <= 3)
            check(n == 0);
        else
            check(text.find(',') != std::string::npos);
    } catch (const rt::RuntimeError& e) {
        check(char_count(text) > 3);
        check(e.number() == rt::err::kInvalidCall || e.number() == rt::err::kOverflow ||
              e.number() == rt::err::kTypeMismatch);
    }
    try {
        const int32_t v = rt::to_long(std::string_view(text));
        check(rt::to_long(std::string_view(rt::number_text(v))) == v);
    } catch (const rt::RuntimeError& e) {
        check(e.number() == rt::err::kOverflow || e.number() == rt::err::kTypeMismatch);
    }
    return 0;
}
