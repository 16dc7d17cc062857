/*
 * Compiles a name pattern ("*", "?", "#", and "[...]" lists with ranges and "!" negation) into a
 * flat list of items whose list ranges share one array. Names are then matched item by item
 * against their UTF-8 code points. On a mismatch the most recent "*" absorbs one more character
 * and matching retries just after it. like compiles and matches in one call, while check_pattern
 * and is_valid_pattern only compile, reporting a malformed pattern as error 93 or as false.
 */
#include "platform/runtime/like.h"

#include "platform/runtime/error.h"
#include "platform/text/utf8.h"

namespace platform::runtime {

using text::utf8_decode;

namespace {
[[noreturn]] void invalid_pattern() {
    throw RuntimeError(err::kInvalidPattern);
}
}  // namespace

NamePattern::NamePattern(std::string_view pattern) {
    size_t i = 0;
    const auto next = [&] {
        const text::Utf8Char ch = utf8_decode(pattern, i);
        i += ch.size;
        return ch.code;
    };
    while (i < pattern.size()) {
        const char32_t c = next();
        if (c == '*') {
            // A run of "*" collapses into one item, so backtracking never revisits equivalent
            // stars.
            if (items_.empty() || items_.back().kind != Kind::star) items_.push_back({Kind::star});
        } else if (c == '?') {
            items_.push_back({Kind::any});
        } else if (c == '#') {
            items_.push_back({Kind::digit});
        } else if (c != '[') {
            // Everything else, "]" and "!" outside a list included, is a literal compared by code
            // point, so matching is case-sensitive.
            items_.push_back({Kind::literal, false, c});
        } else {
            // A list: read its characters up to "]" first, then make ranges of them.
            std::vector<char32_t> chars;
            bool closed = false;
            // There is no escape inside a list: the first "]" ends it, so "[a]b]" is the list of a
            // followed by the literals b and ].
            while (i < pattern.size()) {
                const char32_t d = next();
                if (d == ']') {
                    closed = true;
                    break;
                }
                chars.push_back(d);
            }
            if (!closed) invalid_pattern();
            Item item{Kind::list};
            size_t k = 0;
            if (!chars.empty() && chars[0] == '!') {
                item.negated = true;
                k = 1;
            }
            if (k == chars.size()) {
                // "[]" stands for no character; "[!]" for any one.
                if (item.negated) items_.push_back({Kind::any});
                continue;
            }
            // Every list's ranges live in the one ranges_ vector; the item keeps only its first
            // index and count.
            item.first = static_cast<uint32_t>(ranges_.size());
            for (; k < chars.size(); ++k) {
                // "x-y" is a range unless the "-" is the list's last character.
                if (k + 2 < chars.size() && chars[k + 1] == '-') {
                    // A reversed range such as "z-a" is error 93.
                    if (chars[k] > chars[k + 2]) invalid_pattern();
                    ranges_.push_back({chars[k], chars[k + 2]});
                    k += 2;
                } else {
                    ranges_.push_back({chars[k], chars[k]});
                }
            }
            item.count = static_cast<uint32_t>(ranges_.size()) - item.first;
            items_.push_back(item);
        }
    }
}

bool NamePattern::item_matches(const Item& item, char32_t c) const {
    switch (item.kind) {
        case Kind::literal:
            return c == item.code;
        case Kind::any:
            return true;
        case Kind::digit:
            return c >= '0' && c <= '9';
        case Kind::list: {
            bool in = false;
            // Scanning stops at the first range that holds c, and negation flips the result.
            for (uint32_t r = item.first; r < item.first + item.count && !in; ++r) {
                in = c >= ranges_[r].low && c <= ranges_[r].high;
            }
            return in != item.negated;
        }
        case Kind::star:
            // matches handles stars itself, so it never passes one here.
            break;
    }
    return false;
}

bool NamePattern::matches(std::string_view name) const {
    const size_t n = items_.size();
    size_t pi = 0;  // next item
    size_t ni = 0;  // next byte of the name
    // The last "*" seen, and where in the name the run it stands for ends for now.
    size_t star = n;
    size_t star_end = 0;
    while (ni < name.size()) {
        if (pi < n && items_[pi].kind == Kind::star) {
            star = pi++;
            star_end = ni;
            continue;
        }
        const text::Utf8Char ch = utf8_decode(name, ni);
        if (pi < n && item_matches(items_[pi], ch.code)) {
            ++pi;
            ni += ch.size;
            continue;
        }
        // With no star to fall back on, the mismatch is final.
        if (star == n) return false;
        // Let the last "*" take one more character and try again after it.
        star_end += text::utf8_char_size(name, star_end);
        // Example: "a*c" against "abcbc". The star first takes "b" and "c" matches, but the last
        // "b" has no item left, so the star grows to "bc" and then to "bcb", and the final "c"
        // matches.
        ni = star_end;
        pi = star + 1;
    }
    // Trailing stars match the empty rest, so "abc*" matches "abc"; any other item left over means
    // the name ended too soon.
    while (pi < n && items_[pi].kind == Kind::star)
        ++pi;
    return pi == n;
}

// Compiles the pattern on every call; matching many names against one pattern can reuse a single
// NamePattern instead.
bool like(std::string_view name, std::string_view pattern) {
    return NamePattern(pattern).matches(name);
}

void check_pattern(std::string_view pattern) {
    // Built only so that a malformed pattern throws error 93; the object is discarded.
    NamePattern{pattern};
}

bool is_valid_pattern(std::string_view pattern) noexcept {
    try {
        check_pattern(pattern);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace platform::runtime
