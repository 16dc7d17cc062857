#include "platform/text/file_parts.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform::text {

PaddedBytes::PaddedBytes(std::string_view bytes) : size_(bytes.size()) {
    char* const p = buf_.grow_by(bytes.size() + kPadding);
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    std::memset(p + bytes.size(), 0, kPadding);
}

std::optional<PaddedBytes> read_file_in_parts(int fd, uint64_t size, size_t parts) {
    if (size > SIZE_MAX - PaddedBytes::kPadding) return std::nullopt;
    PaddedBytes out;
    out.size_ = static_cast<size_t>(size);
    // Room mapped as each thread writes its share, rather than all of it cleared here first.
    out.buf_.reserve_estimate(out.size_ + PaddedBytes::kPadding);
    char* const data = out.buf_.grow_by(out.size_ + PaddedBytes::kPadding);
    std::memset(data + out.size_, 0, PaddedBytes::kPadding);
    parts = std::max<size_t>(parts, 1);
    std::atomic<bool> whole = true;
    run_parts(parts, [&](size_t i) {
        size_t at = out.size_ / parts * i;
        const size_t end = i + 1 == parts ? out.size_ : out.size_ / parts * (i + 1);
        while (at < end && whole) {
            const ssize_t r = ::pread(fd, data + at, end - at, static_cast<off_t>(at));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                whole = false;
                return;
            }
            at += static_cast<size_t>(r);
        }
    });
    // Nothing beyond: the file did not grow since its size was taken.
    char beyond = 0;
    ssize_t r;
    do {
        r = ::pread(fd, &beyond, 1, static_cast<off_t>(out.size_));
    } while (r < 0 && errno == EINTR);
    if (!whole || r != 0) return std::nullopt;
    return out;
}

namespace {

// Whether a line starts at offset `at` (0 < at < size).
bool starts_line(std::string_view bytes, size_t at) {
    const char before = bytes[at - 1];
    return before == '\n' || (before == '\r' && bytes[at] != '\n');
}

}  // namespace

std::vector<std::string_view> split_at_lines(std::string_view bytes, size_t parts) {
    std::vector<std::string_view> out;
    parts = std::max<size_t>(parts, 1);
    size_t begin = 0;
    for (size_t i = 1; i <= parts && begin < bytes.size(); ++i) {
        size_t end = bytes.size();
        if (i < parts) {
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

// The processors this process may run on (those it is bound to, as with taskset), or the
// machine's when that cannot be told.
size_t processors() {
#ifdef CPU_COUNT
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<size_t>(CPU_COUNT(&set));
    }
#endif
    return std::thread::hardware_concurrency();
}

}  // namespace

size_t part_count(uint64_t bytes, size_t wanted, uint64_t per_part) {
    if (wanted == 0) wanted = std::clamp<size_t>(processors(), 1, 8);
    const uint64_t most = per_part == 0 ? wanted : std::max<uint64_t>(bytes / per_part, 1);
    return static_cast<size_t>(std::min<uint64_t>(wanted, most));
}

}  // namespace platform::text
