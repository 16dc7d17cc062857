#pragma once
// Code page 932 text at the file boundary. Inside the process every text is UTF-8; the
// command's files (settings, layer names, coordinate tables, help text) are code page 932
// on disk and pass through here, converted as iconv does with the encoding "CP932", whose
// table has the vendor extensions (circled digits, roman numerals, the extended kanji rows)
// that "SHIFT_JIS" lacks. Decoding looks each character up in a table taken from iconv
// once, at the first use; encoding calls iconv for each run of non-ASCII text.
//
// Decoding never fails: a byte that starts no valid character, a lead byte with a bad trail
// byte and a lead byte cut off at the end each become U+FFFD, and the caller learns how many
// replacements were made and where the first one was. Encoding writes "?" for a character
// that code page 932 cannot hold (and for bytes that are not UTF-8). The strict variants
// refuse instead and report the offset of the first offending sequence.
//
// Thread-safe: the decoding table is built once and only read; each thread encodes with an
// iconv handle of its own, opened once and reused.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

struct Conversion {
    static constexpr size_t npos = std::string_view::npos;
    std::string text;         // the converted text, replacements included
    size_t replaced = 0;      // sequences replaced
    size_t first_bad = npos;  // offset in the input of the first replaced sequence
    bool exact() const { return replaced == 0; }
};

// Code page 932 bytes to UTF-8; never fails.
Conversion cp932_decode(std::string_view bytes);
// The same into `out`, whose text's room is reused: for decoding many short texts in turn.
void cp932_decode(std::string_view bytes, Conversion& out);
// The most bytes of UTF-8 that `n` bytes of code page 932 decode to.
constexpr size_t cp932_decoded_size_max(size_t n) {
    return 4 * n;
}
// Decodes into `out`, which has room for cp932_decoded_size_max(bytes.size()) bytes, and
// returns how many bytes it wrote; `replaced` counts up the sequences replaced. For a
// reader that decodes straight into its table.
size_t cp932_decode_to(std::string_view bytes, char* out, size_t& replaced);
// Whether the bytes are code page 932 text throughout: decoding them replaces nothing.
bool is_cp932_text(std::string_view bytes);
// Builds the decoding table now rather than at its first use: for a reader that decodes on
// threads of its own, which then allocate nothing for it.
void prepare_cp932_decoding();
// UTF-8 to code page 932 bytes; "?" for what code page 932 cannot hold.
Conversion cp932_encode(std::string_view text);

// The same, text only.
std::string cp932_to_utf8(std::string_view bytes);
std::string utf8_to_cp932(std::string_view text);

// Strict: nullopt when anything would have to be replaced; then *bad_offset (when given) is
// the offset in the input of the first sequence that does not convert.
std::optional<std::string> cp932_to_utf8_strict(std::string_view bytes,
                                                size_t* bad_offset = nullptr);
std::optional<std::string> utf8_to_cp932_strict(std::string_view text,
                                                size_t* bad_offset = nullptr);

}  // namespace platform::text
