#pragma once
// Lines in blocks, for the readers that go through files of a million lines: the file (or
// bytes in memory) is handed out as blocks of whole lines, each block one buffer read at
// once, and a line of a block is scanned sixteen bytes at a time for its end, its
// separators and any byte from 0x80 up. Lines end at CR, LF or CR LF, a last line without
// an ending counts, as LineReader (lines.h) reads them: a block ends after a line's ending,
// never between the CR and the LF of one, and a line longer than the buffer makes it grow,
// up to a limit beyond which the file is refused (error 7) rather than read into memory.
// An end-of-file mark (Ctrl-Z, 0x1A) as the very last byte is left out.
//
// Each block is followed in memory by kPadding bytes that may be read but are no part of
// it, so that a scan loads whole sixteen-byte groups without first looking for the end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/heap/bulk.h"
#include "platform/text/lines.h"
#include "platform/text/posix_file.h"

namespace platform::text {

class LineBlocks {
  public:
    static constexpr size_t kPadding = 64;
    static constexpr char kEndOfFileMark = '\x1a';

    struct Options {
        size_t block_size = size_t{256} << 10;
        size_t max_line = LineReader::kDefaultMaxLine;
    };

    // Opens the file: RuntimeError 53 when it is missing, 76 when its folder is, 75 for a
    // folder, 70 when it may not be read.
    explicit LineBlocks(const std::filesystem::path& path) : LineBlocks(path, Options{}) {}
    LineBlocks(const std::filesystem::path& path, Options options);
    // Bytes in memory, handed out the same way; they must outlive the object.
    explicit LineBlocks(std::string_view bytes) : LineBlocks(bytes, Options{}) {}
    LineBlocks(std::string_view bytes, Options options);
    // The bytes from `begin` to `end` of the file open as `fd` (which must outlive the
    // object), read from their offsets, for a reader that goes through a part of a file; no
    // end-of-file mark is left out. The buffer is made here, so reading allocates nothing
    // unless a line outgrows it.
    LineBlocks(int fd, uint64_t begin, uint64_t end, Options options);

    // The next block of whole lines with their endings; false at the end. The view is valid
    // until the next call. RuntimeError 57 (or the matching file error) when reading fails,
    // 7 when a line exceeds max_line.
    bool next(std::string_view& block);
    // Starts again from the first line.
    void rewind();
    // The size of the file when it was opened (of the bytes), a hint for sizing tables.
    uint64_t size_hint() const { return size_hint_; }
    // The file opened from a path (-1 for bytes in memory or a part of a file), for a reader
    // that also reads parts of it at their offsets, which leaves this reading's place alone.
    int file() const { return fd_.get(); }

  private:
    // Makes the buffer for blocks of the size asked, at most what the longest line takes.
    void make_buffer();
    // Appends to the buffer what the source has, up to the buffer's end; false at its end.
    bool fill();

    detail::UniqueFd fd_;
    int range_fd_ = -1;  // the source when it is a part of a file
    uint64_t range_begin_ = 0, range_end_ = 0, range_at_ = 0;
    std::string_view bytes_;  // the source when it is in memory
    size_t bytes_read_ = 0;   // of bytes_
    Options options_;
    // Block data, then room, then kPadding bytes; grown as a line needs without clearing
    // the room first (a line near the limit takes the limit, not twice it).
    heap::BulkArray<char> buf_;
    size_t begin_ = 0;  // the data not yet handed out: buf_[begin_, end_)
    size_t end_ = 0;
    bool eof_ = false;
    uint64_t size_hint_ = 0;
};

// What scan_line learns of a line.
struct LineScan {
    size_t length = 0;      // bytes before its ending
    size_t next = 0;        // offset in the block of the next line
    size_t separators = 0;  // separator bytes in the line, all of them
    bool high = false;      // a byte from 0x80 up
    // Where the bytes from 0x80 up lie: from first_high to last_high (offsets in the line),
    // when there are any.
    size_t first_high = 0;
    size_t last_high = 0;
};

// Scans the line that starts at offset `at` of `block` (a block of LineBlocks, or any text
// followed by kPadding readable bytes): its ending, whether it holds a byte from 0x80 up,
// and its separators, the offsets (from the line's start) of the first `max` of which go to
// `cuts`. The end of the block ends the last line.
inline LineScan scan_line(std::string_view block, size_t at, char separator, uint32_t* cuts,
                          size_t max) {
    const char* const p = block.data() + at;
    const size_t remaining = block.size() - at;
    LineScan s;
    size_t off = 0;
    const auto cut = [&](size_t where) {
        if (s.separators < max) cuts[s.separators] = static_cast<uint32_t>(where);
        ++s.separators;
    };
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i sep = _mm_set1_epi8(separator);
    const auto note_high = [&](unsigned hi) {
        if (hi == 0) return;
        if (!s.high) s.first_high = off + static_cast<size_t>(__builtin_ctz(hi));
        s.high = true;
        s.last_high = off + 31 - static_cast<size_t>(__builtin_clz(hi));
    };
    for (;; off += 16) {
        if (off >= remaining) {
            s.length = remaining;
            break;
        }
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + off));
        unsigned ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        unsigned seps = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, sep)));
        unsigned hi = static_cast<unsigned>(_mm_movemask_epi8(v));
        // What lies beyond the block is padding: the block's end ends the line.
        if (remaining - off < 16) ends |= 1u << (remaining - off);
        if (ends != 0) {
            const unsigned e = static_cast<unsigned>(__builtin_ctz(ends));
            const unsigned before = (1u << e) - 1;
            seps &= before;
            note_high(hi & before);
            for (; seps != 0; seps &= seps - 1)
                cut(off + static_cast<size_t>(__builtin_ctz(seps)));
            s.length = off + e;
            break;
        }
        note_high(hi);
        for (; seps != 0; seps &= seps - 1)
            cut(off + static_cast<size_t>(__builtin_ctz(seps)));
    }
#else
    for (; off < remaining && p[off] != '\r' && p[off] != '\n'; ++off) {
        if (p[off] == separator) cut(off);
        if (static_cast<unsigned char>(p[off]) >= 0x80) {
            if (!s.high) s.first_high = off;
            s.high = true;
            s.last_high = off;
        }
    }
    s.length = off;
#endif
    size_t next = at + s.length;
    if (next < block.size()) {
        next += block[next] == '\r' && next + 1 < block.size() && block[next + 1] == '\n' ? 2 : 1;
    }
    s.next = next;
    return s;
}

}  // namespace platform::text
