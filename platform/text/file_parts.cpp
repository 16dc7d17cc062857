/*
 * Cuts text into parts of whole lines of about equal size and runs work on those parts across
 * threads. Text can be cut from memory with split_at_lines, or from an open file with
 * split_file_at_lines, which reads only a small window around each cut through line_start_from.
 * part_count picks the number of parts from the processors available and a minimum number of bytes
 * per part. run_parts then starts pthreads that claim part indices from a shared atomic counter,
 * keeps each part's exception, and raises one again only after every thread has been joined.
 */
#include "platform/text/file_parts.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <thread>

#include "platform/text/posix_file.h"

namespace platform::text {

PaddedBytes::PaddedBytes(std::string_view bytes) : size_(bytes.size()) {
    // The padding is zeroed so that a scan reading past the end of the bytes sees zeros;
    // std::memcpy is skipped for empty input because its source pointer may be null, which is
    // undefined even for zero bytes.
    char* const p = buf_.grow_by(bytes.size() + kPadding);
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    std::memset(p + bytes.size(), 0, kPadding);
}

namespace {

// Whether a line starts at offset `at` (0 < at < size).
bool starts_line(std::string_view bytes, size_t at) {
    const char before = bytes[at - 1];
    // A CR followed by an LF does not start a line at `at`, so a cut never falls between the two;
    // `at` must be below the size because bytes[at] is read.
    return before == '\n' || (before == '\r' && bytes[at] != '\n');
}

}  // namespace

std::vector<std::string_view> split_at_lines(std::string_view bytes, size_t parts) {
    std::vector<std::string_view> out;
    // A request for zero parts is treated as one part.
    parts = std::max<size_t>(parts, 1);
    size_t begin = 0;
    for (size_t i = 1; i <= parts && begin < bytes.size(); ++i) {
        size_t end = bytes.size();
        if (i < parts) {
            // The cut starts at an equal share and moves forward to the next line start. For 100
            // bytes in 3 parts the targets are 33 and 66. begin + 1 keeps a part non-empty when an
            // earlier cut already ran past its target, and the loop can then end with fewer parts.
            end = std::max(begin + 1, bytes.size() / parts * i);
            while (end < bytes.size() && !starts_line(bytes, end))
                ++end;
        }
        out.push_back(bytes.substr(begin, end - begin));
        begin = end;
    }
    return out;
}

namespace {

// The first offset from `from` on (from > 0) where a line starts, or `size`; nothing when
// none lies within `max_line` bytes.
std::optional<uint64_t> line_start_from(int fd, uint64_t from, uint64_t size, size_t max_line,
                                        std::vector<char>& window) {
    // Each window holds the byte before the first offset it looks at.
    for (uint64_t at = from; at < size;) {
        if (at - from > max_line) return std::nullopt;
        // Each read covers the byte before `at` as well, so that starts_line can look back; the +
        // 1 makes room for it.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(window.size(), size - at + 1));
        size_t got = 0;
        // read_some_at may return fewer bytes than asked, so reads repeat until the window is full
        // or a read returns 0.
        while (got < want) {
            const size_t r =
                detail::read_some_at(fd, window.data() + got, want - got, at - 1 + got);
            if (r == 0) break;
            got += r;
        }
        if (got < 2) return size;  // the file ended early: it changed while read
        const std::string_view bytes(window.data(), got);
        // k starts at 1 because window[0] is the byte before `at`, and `at` moves on with k. The
        // next window rereads the last byte checked as its byte before.
        for (size_t k = 1; k < got; ++k, ++at) {
            if (starts_line(bytes, k)) {
                if (at - from > max_line) return std::nullopt;
                return at;
            }
        }
    }
    return size;
}

// The processors this process may run on (those it is bound to, as with taskset), or the
// machine's when that cannot be told.
size_t processors() {
#ifdef CPU_COUNT
    cpu_set_t set;
    CPU_ZERO(&set);
    // pid 0 asks for the calling thread's affinity mask.
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<size_t>(CPU_COUNT(&set));
    }
#endif
    // hardware_concurrency may return 0; part_count clamps the result to at least 1.
    return std::thread::hardware_concurrency();
}

}  // namespace

std::optional<std::vector<FilePart>> split_file_at_lines(int fd, uint64_t size, size_t parts,
                                                         size_t max_line) {
    std::vector<FilePart> out;
    // One 64 KiB window is reused for every cut.
    std::vector<char> window(size_t{64} << 10);
    parts = std::max<size_t>(parts, 1);
    uint64_t begin = 0;
    for (size_t i = 1; i <= parts && begin < size; ++i) {
        uint64_t end = size;
        if (i < parts) {
            const std::optional<uint64_t> start =
                line_start_from(fd, std::max(begin + 1, size / parts * i), size, max_line, window);
            // If a single cut cannot find a line start within max_line, the whole split is
            // abandoned.
            if (!start) return std::nullopt;
            end = *start;
        }
        out.push_back({begin, end});
        begin = end;
    }
    return out;
}

size_t part_count(uint64_t bytes, size_t wanted, uint64_t per_part) {
    if (wanted == 0) wanted = std::clamp<size_t>(processors(), 1, 8);
    // For 10 MB, with wanted 0 on 16 processors (clamped to 8) and per_part 4 MB, `most` is 2 and
    // 2 parts result. A per_part of 0 sets no limit.
    const uint64_t most = per_part == 0 ? wanted : std::max<uint64_t>(bytes / per_part, 1);
    return static_cast<size_t>(std::min<uint64_t>(wanted, most));
}

namespace {

// A thread's start: the work run_parts gives it.
void* run_thread(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

}  // namespace

void run_parts(size_t n, const std::function<void(size_t)>& f, size_t threads,
               const std::function<void()>& meanwhile) {
    if (threads == 0 || threads > n) threads = n;
    // There is one slot per index, so the lowest failing index is raised first whatever order the
    // parts finish in.
    std::vector<std::exception_ptr> failures(n);
    std::atomic<size_t> next = 0;
    // `work` is captured by reference and outlives every thread, because all threads are joined
    // before this function returns.
    const std::function<void()> work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < n;) {
            try {
                f(i);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    std::vector<pthread_t> started;
    if (threads > 1) {
        started.reserve(threads);
        pthread_attr_t attr;
        // If the attributes cannot be set up, no thread starts and the parts run on the calling
        // thread.
        if (::pthread_attr_init(&attr) == 0) {
            ::pthread_attr_setstacksize(&attr, kPartStack);
            for (size_t t = 0; t < threads; ++t) {
                pthread_t id;
                if (::pthread_create(&id, &attr, run_thread,
                                     const_cast<std::function<void()>*>(&work)) != 0) {
                    break;  // no more threads to be had: those started take the rest
                }
                started.push_back(id);
            }
            ::pthread_attr_destroy(&attr);
        }
    }
    // A failure of meanwhile is held back so that the threads are still joined before anything is
    // raised again.
    std::exception_ptr meanwhile_failure;
    if (meanwhile) {
        try {
            meanwhile();
        } catch (...) {
            meanwhile_failure = std::current_exception();
        }
    }
    // With n == 0, `work` returns at once.
    if (started.empty()) work();
    for (pthread_t id : started)
        ::pthread_join(id, nullptr);
    for (const std::exception_ptr& e : failures)
        if (e) std::rethrow_exception(e);
    // The meanwhile failure is raised only when no part failed.
    if (meanwhile_failure) std::rethrow_exception(meanwhile_failure);
}

}  // namespace platform::text
