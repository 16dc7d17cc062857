#pragma once
// A file read in parts on several threads, for the readers of coordinate files of a million
// lines: the whole file in one buffer (each thread reading its share), followed by padding
// bytes that may be read (as a block of LineBlocks is, so that scan_line works on it), cut
// into parts of whole lines that the threads then go through side by side.
//
// Reading in parts is a shortcut: whenever it cannot be taken as planned (the file is not a
// plain file, it changed size while read, a read failed) it reports so and the reader goes
// through the file the ordinary way, which names any failure as it always does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>
#include <thread>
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
    friend std::optional<PaddedBytes> read_file_in_parts(int fd, uint64_t size, size_t parts);
    heap::BulkArray<char> buf_;
    size_t size_ = 0;
};

// Reads the `size` bytes of the open file `fd` from its start, `parts` threads each reading
// a share; nothing when a read fails or the file does not hold exactly `size` bytes.
std::optional<PaddedBytes> read_file_in_parts(int fd, uint64_t size, size_t parts);

// Cuts the bytes into at most `parts` parts of whole lines (lines ending at CR, LF or CR LF,
// never cut between the CR and the LF of one), of about equal size; none is empty, and
// together they are the bytes in order.
std::vector<std::string_view> split_at_lines(std::string_view bytes, size_t parts);

// How many threads read a file of `bytes` bytes: `wanted` (0: as many as the processors the
// process may run on, at most 8), but none for less than `per_part` bytes each; 1 means one
// reading.
size_t part_count(uint64_t bytes, size_t wanted, uint64_t per_part);

// Runs f(i) for i = 0 .. n-1, each on a thread of its own, and returns when all have ended;
// a failure of any is raised again then (that of the lowest part when several failed). The
// calling thread only waits: a thread it starts may otherwise wait for the calling one's
// processor until the system spreads them.
template <class F>
void run_parts(size_t n, F&& f) {
    std::vector<std::exception_ptr> failures(n);
    const auto run = [&](size_t i) {
        try {
            f(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    if (n > 1) {
        threads.reserve(n);
        try {
            for (size_t i = 0; i < n; ++i)
                threads.emplace_back(run, i);
        } catch (...) {
            // No thread to be had: the parts that have none run here.
        }
    }
    for (size_t i = threads.size(); i < n; ++i)
        run(i);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : failures)
        if (e) std::rethrow_exception(e);
}

}  // namespace platform::text
