#pragma once
// The backslash escapes of the quoted texts that the registry store file and the dialog
// scripts share: \\ \" \n \r \t, and \xHH for any byte (two hexadecimal digits, either case).
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::text {

// The byte of the escape whose letter is s[i], the character after the backslash (i must be
// less than s.size()); i then moves past the escape. Nullopt, with i left as it was, for an
// unknown letter or a \x without two hexadecimal digits (s[i] == 'x' tells the two apart).
std::optional<char> decode_escape(std::string_view s, size_t& i);

}  // namespace platform::text
