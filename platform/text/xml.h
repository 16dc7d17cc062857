#pragma once
// Text for XML documents (the SVG the host and the picture boxes write): the markup
// characters escaped, the text made well-formed UTF-8 (a byte that is not becomes U+FFFD)
// and the characters XML does not allow replaced by U+FFFD too.
#include <string>
#include <string_view>

namespace platform::text {

std::string xml_escape(std::string_view s);
// Whether xml_escape gives the text back unchanged (nothing to escape or replace), so it
// can be written as it is.
bool xml_plain(std::string_view s);

}  // namespace platform::text
