#pragma once
// A file read in parts on several threads, for the readers of coordinate files of a million
// lines: the file cut into parts of whole lines that the threads then go through side by
// side, each reading its own part from the file in blocks (LineBlocks over a part), so that
// the file is never held whole; or, for bytes in memory, the bytes themselves followed by
// padding bytes that may be read (as a block of LineBlocks is, so that scan_line works on
// it).
//
// Reading in parts is a shortcut: whenever it cannot be taken as planned (the file is not a
// plain file, a cut falls in a line too long, a read failed) it reports so and the reader
// goes through the file the ordinary way, which names any failure as it always does.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/heap/bulk.h"

namespace platform::text {

// Bytes with kPadding readable bytes after them.
class PaddedBytes {
  public:
    static constexpr size_t kPadding = 64;
    PaddedBytes() = default;
    // A copy of bytes in memory.
    explicit PaddedBytes(std::string_view bytes);
    std::string_view view() const { return {buf_.data(), size_}; }

  private:
    heap::BulkArray<char> buf_;
    size_t size_ = 0;
};

// Cuts the bytes into at most `parts` parts of whole lines (lines ending at CR, LF or CR LF,
// never cut between the CR and the LF of one), of about equal size; none is empty, and
// together they are the bytes in order.
std::vector<std::string_view> split_at_lines(std::string_view bytes, size_t parts);

// A part of a file: its bytes from `begin` to `end`.
struct FilePart {
    uint64_t begin = 0;
    uint64_t end = 0;
};

// Cuts the first `size` bytes of the open file `fd` as split_at_lines cuts bytes, reading
// only around the cuts; nothing when a cut would have to look further than `max_line` bytes
// for the start of a line (a line that long is left to the ordinary reading). RuntimeError
// 57 (or the matching file error) when reading fails.
std::optional<std::vector<FilePart>> split_file_at_lines(int fd, uint64_t size, size_t parts,
                                                         size_t max_line);

// How many threads read a file of `bytes` bytes: `wanted` (0: as many as the processors the
// process may run on, at most 8), but none for less than `per_part` bytes each; 1 means one
// reading.
size_t part_count(uint64_t bytes, size_t wanted, uint64_t per_part);

// The stack of a thread run_parts starts: the readers' work needs little.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr size_t kPartStack = size_t{8} << 20;
#else
inline constexpr size_t kPartStack = size_t{2} << 20;
#endif

// Runs f(i) for i = 0 .. n-1 on at most `threads` threads of their own (0: n), each taking
// the next part not yet taken, and returns when all have ended; a failure of any is raised
// again then (that of the lowest part when several failed). The calling thread only waits: a
// thread it starts may otherwise wait for the calling one's processor until the system
// spreads them. When no thread can be had, the parts run on the calling thread.
// `meanwhile`, when given, runs on the calling thread once the threads are started (before
// the parts when none could be): work the calling thread would otherwise do alone, before or
// after the parts; its failure is raised after theirs.
void run_parts(size_t n, const std::function<void(size_t)>& f, size_t threads = 0,
               const std::function<void()>& meanwhile = {});

}  // namespace platform::text
