// Fuzz target: the name-pattern operator. The input is a pattern and a name separated by a
// NUL byte. A pattern the check accepts never raises while matching; one it refuses always
// raises error 93; a name always matches itself once its special characters are bracketed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/error.h"
#include "platform/runtime/like.h"

#include "fuzz_check.h"

using fuzz::check;

using namespace platform::runtime;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const size_t nul = in.find('\0');
    const std::string_view pattern = in.substr(0, nul);
    const std::string_view name = nul == std::string_view::npos ? "" : in.substr(nul + 1);

    const bool valid = is_valid_pattern(pattern);
    try {
        const bool m = like(name, pattern);
        check(valid);
        if (pattern == "*") check(m);
    } catch (const RuntimeError& e) {
        check(!valid && e.number() == err::kInvalidPattern);
    }

    std::string literal;
    for (char c : name) {
        if (c == '*' || c == '?' || c == '#' || c == '[') {
            literal += '[';
            literal += c;
            literal += ']';
        } else {
            literal += c;
        }
    }
    check(like(name, literal));
    return 0;
}
