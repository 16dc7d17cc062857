#pragma once
// What the command's readers share: walking the lines of a file (streamed) or of bytes in
// memory, telling a UTF-8 coordinate file from a code page 932 one, decoding a line only
// when it needs it, and failures that name where they happened ("12 行目: 値の型が合いません").
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/text/cp932.h"
#include "platform/text/lines.h"

namespace command::readers {

// Inside a catch block: raises the failure in flight again as a RuntimeError of the same
// number whose description starts with `context` (anything that is not a RuntimeError
// becomes error 7 when it is an allocation failure, 51 otherwise).
[[noreturn]] void rethrow_with_context(const std::string& context);

// "12 行目: ", the context of a failure on line 12.
std::string line_context(int64_t line);

// "データ 12 行目（測点 P7）: ", the context of a failure on point-table row 12 (1-based),
// the point named `name` (control characters in it shown as escapes, visible_text): the
// preview and the plot name the row the user has to mend.
std::string point_row_context(int64_t row, std::string_view name);

// How the text of a file is written. The command's files are code page 932; a coordinate
// file may instead be UTF-8, as a file written on Linux usually is.
enum class Encoding { cp932, utf8 };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Line `number` of a file without the UTF-8 byte-order mark that may begin line 1: the mark
// is no part of the text (it makes the file UTF-8, EncodingProbe).
inline std::string_view without_bom(std::string_view line, int64_t number) {
    if (number == 1 && line.starts_with(kUtf8Bom)) line.remove_prefix(kUtf8Bom.size());
    return line;
}

// Finds the encoding of a coordinate file from all its lines, given in order: UTF-8 when
// the first line begins with the UTF-8 byte-order mark, or when every line is valid UTF-8
// and at least one holds a multi-byte sequence (code page 932 text of any length is hardly
// ever valid UTF-8); code page 932 otherwise, plain ASCII included.
class EncodingProbe {
  public:
    void see(std::string_view line, int64_t number);
    Encoding encoding() const;

  private:
    bool bom_ = false;
    bool valid_ = true;
    bool multibyte_ = false;
};

// The line as UTF-8: the bytes themselves when they are plain ASCII (or valid UTF-8 in a
// UTF-8 file), else decoded into `scratch`. `replaced` is set when a sequence was not text
// of the encoding (it became U+FFFD).
std::string_view decode_line(std::string_view raw, platform::text::Conversion& scratch,
                             bool& replaced, Encoding encoding = Encoding::cp932);

// Decodes text as decode_line does, counting the lines in which a sequence was not text of
// the encoding and remembering the first of them. The byte-order mark at the start of line
// 1 is no part of the text.
class LineDecoder {
  public:
    explicit LineDecoder(Encoding encoding = Encoding::cp932) : encoding_(encoding) {}
    Encoding encoding() const { return encoding_; }
    // The text as UTF-8, valid until the next call; `line` is the line it came from.
    std::string_view decode(std::string_view raw, int64_t line) {
        bool replaced = false;
        const std::string_view text =
            decode_line(without_bom(raw, line), scratch_, replaced, encoding_);
        if (replaced && replaced_lines_++ == 0) first_replaced_line_ = line;
        return text;
    }
    // How many lines held text that was not code page 932, and the first (0 when none).
    int64_t replaced_lines() const { return replaced_lines_; }
    int64_t first_replaced_line() const { return first_replaced_line_; }

  private:
    Encoding encoding_;
    platform::text::Conversion scratch_;
    int64_t replaced_lines_ = 0;
    int64_t first_replaced_line_ = 0;
};

// Calls f(raw_line, line_number) for each line of the file, lines ending at CR, LF or CR LF,
// until f returns false. A failure while reading a line or inside f is raised again with the
// line's number in front of its description. Returns the number of lines read.
template <class F>
int64_t for_each_line(const std::filesystem::path& path, F&& f) {
    platform::text::LineReader reader(path);
    std::string_view line;
    int64_t number = 0;
    bool reading = true;  // a failure now is in the line not yet returned
    try {
        for (;;) {
            reading = true;
            if (!reader.next(line)) break;
            ++number;
            reading = false;
            if (!f(line, number)) break;
        }
    } catch (...) {
        rethrow_with_context(line_context(reading ? number + 1 : number));
    }
    return number;
}

// The same over bytes in memory.
template <class F>
int64_t for_each_line(std::string_view bytes, F&& f) {
    int64_t number = 0;
    try {
        for (std::string_view line : platform::text::split_lines(bytes)) {
            ++number;
            if (!f(line, number)) break;
        }
    } catch (...) {
        rethrow_with_context(line_context(number));
    }
    return number;
}

}  // namespace command::readers
