#pragma once
// What the command's readers share: walking the lines of a file (streamed) or of bytes in
// memory, line by line or, for the coordinate files of a million lines, scanned in blocks;
// telling a UTF-8 coordinate file from a code page 932 one, decoding a line only when it
// needs it, and failures that name where they happened ("ファイルの 12 行目: 値の型が合いません").
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/cp932.h"
#include "platform/text/file_parts.h"
#include "platform/text/line_blocks.h"
#include "platform/text/lines.h"

namespace command::readers {

// Inside a catch block: raises the failure in flight again as a RuntimeError of the same
// number whose description starts with `context` (anything that is not a RuntimeError
// becomes error 7 when it is an allocation failure, 51 otherwise).
[[noreturn]] void rethrow_with_context(const std::string& context);

// The places a reader names, as the user finds them: a line of the file ("ファイルの 13
// 行目"), counted over every line, blank ones included, and a data row of the table step's
// grid ("データ 10 行目"), the number the grid shows beside it.
// "ファイルの 12 行目: ", the context of a failure on line 12.
std::string line_context(int64_t line);

// "データ 10 行目（ファイルの 13 行目）": data row `row` (1-based) read from line `line`;
// "ファイルの 13 行目" alone when the line gave no row (row 0).
std::string row_and_line(int64_t row, int64_t line);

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

// What a line of a coordinate file tells of its encoding by its own bytes (the byte-order
// mark at the start of the file left out).
enum class LineEvidence : uint8_t {
    // UTF-8: well-formed sequences of three or four bytes (the Japanese text of a UTF-8
    // file), at least as many as bytes that start no well-formed sequence; a stray byte in
    // such a line is a fault of the line, not a sign of another encoding. Or valid UTF-8 that
    // is no code page 932 text.
    utf8,
    // Code page 932 text throughout, and not UTF-8 as above.
    cp932,
    // Both: valid UTF-8 of two-byte sequences only, which decode to Greek, Cyrillic or
    // Latin-1 letters and are far likelier pairs of half-width katakana, and code page 932
    // text. Read in the file's encoding; it counts for code page 932.
    either,
    // Text of neither: read in the file's encoding, the bytes that are no text of it marked.
    neither,
};
// Weighs a line that holds a byte from 0x80 up.
LineEvidence weigh_line(std::string_view line);

// The part of line `number` that weighing it needs (what it tells is what the whole line
// tells): from its first byte from 0x80 up to the byte after its last (the second byte of a
// code page 932 character may be ASCII), as scan_line found them; line 1 from its start,
// where a byte-order mark may stand.
inline std::string_view high_part(std::string_view line, const platform::text::LineScan& scan,
                                  int64_t number) {
    const size_t from = number == 1 ? 0 : scan.first_high;
    return line.substr(from, scan.last_high + 2 - from);
}

// Finds the encoding of a coordinate file from all its lines, given in order, each line
// weighed by its own bytes (weigh_line): UTF-8 when the first line begins with the UTF-8
// byte-order mark, or when more lines read as UTF-8 than as code page 932; code page 932
// otherwise, plain ASCII included. A line of the one or the other is read as it is whatever
// the file's encoding; a line that is either or neither is read in the file's encoding.
class EncodingProbe {
  public:
    // Line `number`, which holds a byte from 0x80 up (or its high_part); what it tells.
    LineEvidence see(std::string_view line, int64_t number);
    Encoding encoding() const {
        return bom_ || utf8_lines_ > cp932_lines_ ? Encoding::utf8 : Encoding::cp932;
    }
    // Adds what another probe saw of the lines that follow those this one saw (a file read
    // in parts): the verdict is then the one on all of them.
    void add(const EncodingProbe& later) {
        utf8_lines_ += later.utf8_lines_;
        cp932_lines_ += later.cp932_lines_;
    }

  private:
    bool bom_ = false;
    int64_t utf8_lines_ = 0;
    int64_t cp932_lines_ = 0;
    // The last line weighed, when short: the lines of a survey file mostly repeat the same
    // few characters (a name's prefix), and what a line tells follows from them alone.
    static constexpr size_t kRemembered = 24;
    char last_[kRemembered] = {};
    size_t last_size_ = 0;  // 0: none
    LineEvidence last_evidence_ = LineEvidence::neither;
};

// The encoding a line is read in: its own, when it tells one, else the file's.
inline Encoding reading_of(LineEvidence evidence, Encoding file) {
    if (evidence == LineEvidence::utf8) return Encoding::utf8;
    if (evidence == LineEvidence::cp932) return Encoding::cp932;
    return file;
}

// The line as UTF-8: the bytes themselves when they are plain ASCII (or valid UTF-8 in a
// UTF-8 file), else decoded into `scratch` (into its text; the view may be shorter than the
// text). `replaced` is set when a sequence was not text of the encoding (it became U+FFFD).
std::string_view decode_line(std::string_view raw, platform::text::Conversion& scratch,
                             bool& replaced, Encoding encoding = Encoding::cp932);

// Decodes text as decode_line does, counting the lines in which a sequence was not text of
// the encoding and remembering the first of them. The byte-order mark at the start of line
// 1 is no part of the text.
class LineDecoder {
  public:
    explicit LineDecoder(Encoding encoding = Encoding::cp932) : encoding_(encoding) {}
    Encoding encoding() const { return encoding_; }
    // The encoding of the lines from now on (a reader that finds it as it reads).
    void set_encoding(Encoding encoding) { encoding_ = encoding; }
    // The text as UTF-8, valid until the next call; `line` is the line it came from, and
    // `row` the row of the table it goes to (1 for the first; 0 for none).
    std::string_view decode(std::string_view raw, int64_t line, int64_t row = 0) {
        bool replaced = false;
        const std::string_view text =
            decode_line(without_bom(raw, line), scratch_, replaced, encoding_);
        if (replaced) count_replaced(line, row);
        return text;
    }
    // Counts line `line` (of row `row`) as one that held text that was not of the encoding,
    // when a reader decoded it itself (platform::text::cp932_decode_to).
    void count_replaced(int64_t line, int64_t row = 0) {
        if (replaced_lines_++ == 0) {
            first_replaced_line_ = line;
            first_replaced_row_ = row;
        }
    }
    // How many lines held text that was not of the encoding, and the first of them: its line
    // and its row (0 when none).
    int64_t replaced_lines() const { return replaced_lines_; }
    int64_t first_replaced_line() const { return first_replaced_line_; }
    int64_t first_replaced_row() const { return first_replaced_row_; }

  private:
    Encoding encoding_;
    platform::text::Conversion scratch_;
    int64_t replaced_lines_ = 0;
    int64_t first_replaced_line_ = 0;
    int64_t first_replaced_row_ = 0;
};

// Finds the encoding of a coordinate file as its lines go by, for a reader that reads the
// file once, and tells the encoding to read each line in: its own when it tells one, else
// EncodingProbe's verdict on the lines seen so far. Only lines with a byte from 0x80 up are
// shown to it (the others are the same text in either encoding). Should the verdict on all
// the lines differ from the one a line that tells none was read in, the reader reads the
// file again with that verdict made (reread()): a UTF-8 file whose first lines hold only
// two-byte sequences, say. Files that are all code page 932 or all UTF-8 are read once.
class RunningEncoding {
  public:
    RunningEncoding() = default;
    // The file's encoding known already: lines that tell none are read in it.
    explicit RunningEncoding(Encoding file) : fixed_(true), encoding_(file) {}
    // Line `number`, which holds a byte from 0x80 up (or its high_part): the encoding to read
    // it in.
    Encoding see(std::string_view line, int64_t number) {
        const LineEvidence evidence = probe_.see(line, number);
        if (!fixed_) encoding_ = probe_.encoding();
        const Encoding reading = reading_of(evidence, encoding_);
        if (evidence == LineEvidence::either || evidence == LineEvidence::neither) {
            ++undecided_[static_cast<size_t>(reading)];
        }
        return reading;
    }
    // Lines that tell no encoding were read in another than `file`.
    bool read_otherwise_than(Encoding file) const {
        return undecided_[file == Encoding::utf8 ? 0 : 1] > 0;
    }
    // The lines seen so far: lines that tell no encoding were read in another than the
    // verdict on them all. Asked when all have been seen.
    bool reread() const { return read_otherwise_than(encoding_); }
    // The encoding of the file when all its lines have been seen.
    Encoding encoding() const { return encoding_; }
    // What was seen of the lines.
    const EncodingProbe& probe() const { return probe_; }

  private:
    bool fixed_ = false;
    Encoding encoding_ = Encoding::cp932;
    EncodingProbe probe_;
    int64_t undecided_[2] = {0, 0};  // lines that told none, read in code page 932 and UTF-8
};

// How a coordinate reader goes through a file. The defaults read it as fast as it can;
// tests read with small blocks (so that lines cross the ends of blocks) and without the
// shortcuts for common lines (comma lines cut and decoded straight into the table), to hold
// both ways to the same table.
// A large file is gone through in parts on several threads side by side, each part of at
// least bytes_per_thread bytes (tests set it low, so that small files are read in parts too).
// What a reading did, for a test to tell which way it went.
struct ReadReport {
    size_t parts = 0;      // the parts the file was written in, on threads side by side
    size_t fallbacks = 0;  // readings in parts that left the file to the single reading
};

struct ReadOptions {
    size_t block_size = platform::text::LineBlocks::Options{}.block_size;
    bool shortcuts = true;
    size_t threads = 0;  // 0: as many as there are processors to run on, at most 8; 1: one
                         // reading
    uint64_t bytes_per_thread = uint64_t{4} << 20;
    ReadReport* report = nullptr;  // told what the reading did, when given
};

// How many threads go through a file of so many bytes (1: one reading).
size_t part_count(uint64_t bytes, const ReadOptions& options);

inline platform::text::LineBlocks::Options block_options(const ReadOptions& options) {
    platform::text::LineBlocks::Options o;
    o.block_size = options.block_size;
    return o;
}

// Copies n bytes from src to dst, a short text as one sixteen-byte move: src must be
// readable and dst writable for max(n, 16) bytes (a line in its block, a padded buffer).
inline void copy_padded(char* dst, const char* src, size_t n) {
    if (n <= 16) {
        std::memcpy(dst, src, 16);
    } else {
        std::memcpy(dst, src, n);
    }
}

// The numbers 1, 2, 3 ... as texts, for the number column of a table of a million rows:
// counted up digit by digit rather than converted anew for each row.
class RowNumber {
  public:
    RowNumber() = default;
    // Starting at `first` (1 or more).
    explicit RowNumber(uint64_t first) {
        size_ = 0;
        for (uint64_t n = first; n > 0 || size_ == 0; n /= 10)
            digits_[kWidth - ++size_] = static_cast<char>('0' + n % 10);
    }
    // The current number's text, readable for 16 bytes (copy_padded).
    std::string_view text() const { return {digits_ + kWidth - size_, size_}; }
    // Counts up by one.
    void next() {
        size_t k = kWidth;
        while (k > kWidth - size_ && digits_[k - 1] == '9')
            digits_[--k] = '0';
        if (k == kWidth - size_) {
            digits_[--k] = '1';
            ++size_;
        } else {
            ++digits_[k - 1];
        }
    }

  private:
    static constexpr size_t kWidth = 20;  // digits of the largest 64-bit number
    char digits_[kWidth + 16] = "00000000000000000001";
    size_t size_ = 1;
};

// Calls f(block) for each block of whole lines (LineBlocks) until f returns false; f goes
// through the block's lines counting them in `line`, the lines read so far. A failure while
// reading a block or inside f is raised again with the number of the line it happened in
// front of its description.
template <class F>
void for_each_block(platform::text::LineBlocks& blocks, int64_t& line, F&& f) {
    std::string_view block;
    bool reading = true;  // a failure now is in the line not yet counted
    try {
        for (;;) {
            reading = true;
            if (!blocks.next(block)) break;
            reading = false;
            if (!f(block)) break;
        }
    } catch (...) {
        rethrow_with_context(line_context(reading ? line + 1 : line));
    }
}

// Calls f(raw_line, scan, cuts, line_number) for each line of the blocks (lines ending at
// CR, LF or CR LF) until f returns false: `scan` tells where the line ends, whether it holds
// a byte from 0x80 up and how many separator bytes it holds, and `cuts` the offsets of the
// first kCuts of them (platform::text::scan_line). A line lies in its block, followed by
// readable bytes (LineBlocks::kPadding). A failure while reading a line or inside f is raised
// again with the line's number in front of its description. Returns the lines read.
template <size_t kCuts, class F>
int64_t for_each_scanned_line(platform::text::LineBlocks& blocks, char separator, F&& f) {
    uint32_t cuts[kCuts];
    int64_t line = 0;
    for_each_block(blocks, line, [&](std::string_view block) {
        for (size_t at = 0; at < block.size();) {
            const platform::text::LineScan scan =
                platform::text::scan_line(block, at, separator, cuts, kCuts);
            ++line;
            if (!f(block.substr(at, scan.length), scan, cuts, line)) return false;
            at = scan.next;
        }
        return true;
    });
    return line;
}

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
