#include "platform/text/chars.h"

#include "platform/runtime/error.h"
#include "platform/text/utf8.h"

namespace platform::text {

namespace {

[[noreturn]] void invalid_call() {
    throw runtime::RuntimeError(runtime::err::kInvalidCall);
}

// Byte offset of character `count` (0-based) from the start, or s.size() when the text is
// shorter.
size_t offset_of(std::string_view s, int64_t count) {
    size_t i = 0;
    for (; i < s.size() && count > 0; --count)
        i += utf8_char_size(s, i);
    return i;
}

}  // namespace

int64_t len(std::string_view s) {
    int64_t n = 0;
    for (size_t i = 0; i < s.size(); i += utf8_char_size(s, i))
        ++n;
    return n;
}

std::string_view left(std::string_view s, int64_t n) {
    if (n < 0) invalid_call();
    return s.substr(0, offset_of(s, n));
}

std::string_view right(std::string_view s, int64_t n) {
    if (n < 0) invalid_call();
    const int64_t total = len(s);
    return n >= total ? s : s.substr(offset_of(s, total - n));
}

std::string_view mid(std::string_view s, int64_t start) {
    if (start < 1) invalid_call();
    return s.substr(offset_of(s, start - 1));
}

std::string_view mid(std::string_view s, int64_t start, int64_t length) {
    if (start < 1 || length < 0) invalid_call();
    const std::string_view rest = s.substr(offset_of(s, start - 1));
    return rest.substr(0, offset_of(rest, length));
}

int64_t instr(std::string_view s, std::string_view find, int64_t start) {
    if (start < 1) invalid_call();
    if (s.empty()) return 0;
    // Walk the character boundaries once; a byte match counts only when it starts and ends on
    // boundaries, so a search never matches half of a character.
    size_t at = 0;
    int64_t chars = 0;
    const auto advance_to = [&](size_t target) {
        while (at < target)
            at += utf8_char_size(s, at), ++chars;
    };
    const size_t from = offset_of(s, start - 1);
    advance_to(from);
    if (chars < start - 1) return 0;  // start lies beyond the end
    if (find.empty()) return start;
    for (size_t pos = s.find(find, from); pos != std::string_view::npos;
         pos = s.find(find, pos + 1)) {
        advance_to(pos);
        if (at != pos) continue;
        const int64_t position = chars + 1;
        // The end of the match must be a boundary too.
        size_t end = pos;
        while (end < pos + find.size())
            end += utf8_char_size(s, end);
        if (end == pos + find.size()) return position;
    }
    return 0;
}

std::string ucase(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string lcase(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace platform::text
