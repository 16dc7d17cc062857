#pragma once
// The name-pattern operator: whether a whole point name fits a whole pattern. "?" stands for
// any one character, "*" for any run of characters (none included), "#" for one digit 0-9,
// "[...]" for one character of the list and "[!...]" for one character not in it. Inside a
// list "a-z" is a range by character code (the first not greater than the last), "-" first
// or last stands for itself, and "?", "*", "#" and "[" stand for themselves; "]" ends the
// list. "[]" stands for no character at all and "[!]" for any one character. Outside a list
// every other character, "]" and "!" included, stands for itself.
//
// Characters are UTF-8 code points compared by code: case-sensitive, full-width and
// half-width forms differ. The empty pattern matches only the empty name. A "[" without its
// "]" or a range whose first character is greater than its last is an invalid pattern:
// RuntimeError 93, raised when the pattern is read, before any name is looked at.
//
// Matching takes at most O(len(name) x len(pattern)) steps and no recursion: each "*"
// replaces the previous one as the single point to come back to, which is enough because a
// later "*" can absorb anything an earlier one could.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::runtime {

class NamePattern {
  public:
    // Reads the pattern; RuntimeError 93 when it is invalid.
    explicit NamePattern(std::string_view pattern);

    bool matches(std::string_view name) const;

  private:
    enum class Kind : uint8_t { literal, any, digit, star, list };
    struct Item {
        Kind kind;
        bool negated = false;  // list: one character not in it
        char32_t code = 0;     // literal
        uint32_t first = 0;    // list: its ranges in ranges_
        uint32_t count = 0;
    };
    struct Range {
        char32_t low;
        char32_t high;
    };

    bool item_matches(const Item& item, char32_t c) const;

    std::vector<Item> items_;
    std::vector<Range> ranges_;
};

// name Like pattern; RuntimeError 93 for an invalid pattern.
bool like(std::string_view name, std::string_view pattern);

// Raises RuntimeError 93 when the pattern is invalid, so it can be checked before any name is
// matched against it.
void check_pattern(std::string_view pattern);

// The same test without an exception.
bool is_valid_pattern(std::string_view pattern) noexcept;

}  // namespace platform::runtime
