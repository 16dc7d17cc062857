#pragma once
// Lines of the command's text files. A line is bytes, decoded afterwards (platform/text
// cp932.h), so NUL bytes, binary data and broken code page 932 pass through unchanged and a
// line is never cut inside a character by the reader. A line ends at CR, at CR LF or at LF;
// a last line without an ending counts; an empty file has no lines. The run time's own line
// input ends lines at CR and CR LF only and keeps a lone LF inside the line: LineEnds::cr_crlf
// reads that way for the readers that must.
//
// LineReader streams a file through a fixed buffer: linear time, and memory bounded by the
// buffer plus the current line. split_lines does the same for text already in memory.
// Both look for line ends with memchr and remember where the next CR and the next LF lie,
// so a block of many short lines is scanned once for each byte, not once per line.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/posix_file.h"

namespace platform::text {

enum class LineEnds {
    any,      // CR, LF and CR LF end a line
    cr_crlf,  // CR and CR LF end a line; a lone LF belongs to the line
};

// Splits text in memory into lines, views into `data`.
std::vector<std::string_view> split_lines(std::string_view data, LineEnds ends = LineEnds::any);

namespace detail {

// The line ends of one block of bytes, found from left to right.
class BreakFinder {
  public:
    explicit BreakFinder(LineEnds ends) : ends_(ends) {}
    // A new block: what was found in the last one no longer holds.
    void reset() { cr_ = lf_ = kUnknown; }
    // The offset of the first line-ending byte of block[from..], or block.size(). Calls for
    // one block must not go back (`from` never less than in the call before).
    size_t find(std::string_view block, size_t from);

  private:
    static constexpr size_t kUnknown = SIZE_MAX;
    LineEnds ends_;
    size_t cr_ = kUnknown;  // offset of the next CR, or the block's size when there is none
    size_t lf_ = kUnknown;  // the same for LF (looked for only when LF ends lines)
};

}  // namespace detail

class LineReader {
  public:
    // A line longer than this is refused (error 7) rather than read into memory whole; the
    // limit is far beyond any real line of the command's files.
    static constexpr size_t kDefaultMaxLine = size_t{256} << 20;

    struct Options {
        LineEnds ends = LineEnds::any;
        size_t max_line = kDefaultMaxLine;
        size_t buffer_size = size_t{64} << 10;
    };

    // Opens the file: RuntimeError 53 when it is missing, 76 when its folder is, 75 for a
    // folder, 70 when it may not be read.
    explicit LineReader(const std::filesystem::path& path);
    LineReader(const std::filesystem::path& path, Options options);
    LineReader(LineReader&&) noexcept = default;
    LineReader& operator=(LineReader&&) noexcept = default;

    // The next line without its ending; false at the end of the file. RuntimeError 57 (or the
    // matching file error) when reading fails, 7 when the line exceeds max_line.
    bool next(std::string& line);
    // The same without a copy: the view is valid until the next call (it lies in the
    // reader's buffer, or for a line that crosses the end of the buffer in a copy of it).
    bool next(std::string_view& line);

    // Lines returned so far.
    uint64_t lines_read() const { return lines_; }

    // Closes the file now (the destructor does it otherwise).
    void close() { fd_.close(); }

  private:
    bool fill();

    detail::UniqueFd fd_;
    Options options_;
    std::vector<char> buf_;
    detail::BreakFinder breaks_;
    std::string carry_;  // the start of a line that goes on past the end of the buffer
    size_t pos_ = 0;
    size_t end_ = 0;
    bool skip_lf_ = false;  // the last line ended at CR: an LF right after it belongs to it
    bool eof_ = false;
    uint64_t lines_ = 0;
};

}  // namespace platform::text
