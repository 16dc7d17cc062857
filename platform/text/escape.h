#pragma once
// The backslash escapes of the quoted texts that the registry store file and the dialog
// scripts share: \\ \" \n \r \t, and \xHH for any byte (two hexadecimal digits, either case);
// and the visible form in which message boxes quote a text read from outside, whole or cut
// short.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// The byte of the escape whose letter is s[i], the character after the backslash (i must be
// less than s.size()); i then moves past the escape. Nullopt, with i left as it was, for an
// unknown letter or a \x without two hexadecimal digits (s[i] == 'x' tells the two apart).
std::optional<char> decode_escape(std::string_view s, size_t& i);

// The text with every character that would not show, or would break the box's layout, made
// visible: control characters U+0000..U+001F and U+007F, and bytes that are not UTF-8, as
// \xHH; the controls U+0080..U+009F as \u0080..\u009F. Everything else, a backslash
// included, stays as it is. For quoting a point name or a cell in a message.
std::string visible_text(std::string_view s);

// visible_text of at most the first `max_chars` characters of s; a longer text is cut there
// and ends in "…" and its whole length ("…（全 10000 文字）"), so that a huge value read from
// a file cannot flood a message box.
std::string visible_excerpt(std::string_view s, size_t max_chars);

}  // namespace platform::text
