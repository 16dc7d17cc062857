// The floor the read path is measured against: a plain program that reads a survey file and
// parses its numbers on 8 threads, nothing more. Each of 8 threads reads its eighth of the
// file (the lines that start in it) in blocks of 1 MiB into a buffer of its own, and parses
// the X, Y and elevation of every line (a text table: name, X, Y, elevation; a SIMA file:
// the "A01" records, point number, name, X, Y, elevation) into a vector of its own: a plain
// decimal by its digits, anything else by std::from_chars. It prints the points read, the
// sum of their coordinates and its peak resident memory (VmHWM).
//
//     floor_read FILE
//
// It uses nothing of the project: it is what a reader of such a file needs at the least.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Point = std::array<double, 3>;

// The fields of a line split at commas, at most `max` of them.
size_t split(std::string_view line, std::string_view* fields, size_t max) {
    size_t n = 0;
    for (size_t start = 0; n < max;) {
        const size_t comma = line.find(',', start);
        fields[n++] =
            line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return n;
}

// A number: a plain decimal ("-12345.678") by its digits, as a careful reader of survey
// files does, anything else by the standard library.
double number(std::string_view s) {
    static constexpr double kPow10[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p, ++count)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (p != end && *p == '.') {
        for (++p; p != end && *p >= '0' && *p <= '9'; ++p, ++count, ++decimals)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
    if (p == end && count > 0 && count <= 15) {
        const double v = static_cast<double>(digits) / kPow10[decimals];
        return negative ? -v : v;
    }
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Parses a line into a point, when it holds one.
void parse_line(std::string_view line, bool sima, std::vector<Point>& points) {
    std::string_view fields[6];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (sima) {
        if (!line.starts_with("A01,") || split(line, fields, 6) < 6) return;
        long id = 0;
        std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), id);
        points.push_back({number(fields[3]), number(fields[4]), number(fields[5])});
    } else {
        if (split(line, fields, 4) < 4) return;
        points.push_back({number(fields[1]), number(fields[2]), number(fields[3])});
    }
}

// Reads and parses the lines that start from `begin` up to `end` of the file: from the
// first line start at `begin` or after (the byte before it ends a line), in blocks, through
// the line that runs past `end`.
bool read_share(int fd, size_t size, size_t begin, size_t end, bool sima,
                std::vector<Point>& points) {
    constexpr size_t kBlock = size_t{1} << 20;
    std::vector<char> buf(2 * kBlock);
    points.reserve((end - begin) / 32);
    size_t at = begin > 0 ? begin - 1 : 0;  // the file offset of buf[0]
    size_t filled = 0, line = 0;            // bytes in buf, and where the next line starts
    bool skipping = begin > 0;              // the line that started before `begin`
    for (;;) {
        if (filled == buf.size()) {
            // The rest of the buffer moves to its front (a line longer than it grows it).
            if (line == 0) buf.resize(2 * buf.size());
            std::copy(buf.begin() + static_cast<long>(line),
                      buf.begin() + static_cast<long>(filled), buf.begin());
            at += line;
            filled -= line;
            line = 0;
        }
        const ssize_t got = at + filled < size
                                ? ::pread(fd, buf.data() + filled, buf.size() - filled,
                                          static_cast<off_t>(at + filled))
                                : 0;
        if (got < 0) return false;
        filled += static_cast<size_t>(got);
        const std::string_view data(buf.data(), filled);
        for (size_t nl; (nl = data.find('\n', line)) != std::string_view::npos; line = nl + 1) {
            if (at + line >= end && !skipping) return true;
            if (!skipping) parse_line(data.substr(line, nl - line), sima, points);
            skipping = false;
        }
        if (got == 0) {
            if (line < filled && !skipping && at + line < end) {
                parse_line(data.substr(line), sima, points);
            }
            return true;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_read FILE\n");
        return 2;
    }
    const std::string_view path = argv[1];
    const bool sima = path.ends_with(".sim") || path.ends_with(".SIM");
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    constexpr size_t kThreads = 8;
    const size_t size = static_cast<size_t>(st.st_size);
    std::vector<std::vector<Point>> points(kThreads);
    bool whole = true;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const size_t begin = size / kThreads * i;
            const size_t end = i + 1 == kThreads ? size : size / kThreads * (i + 1);
            if (!read_share(fd, size, begin, end, sima, points[i])) whole = false;
        });
    }
    for (std::thread& t : threads)
        t.join();
    ::close(fd);
    if (!whole) {
        std::fprintf(stderr, "%s: read failed\n", argv[1]);
        return 1;
    }

    size_t count = 0;
    double sum = 0;
    for (const std::vector<Point>& share : points) {
        count += share.size();
        for (const Point& p : share)
            sum += p[0] + p[1] + p[2];
    }
    long peak = -1;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld", &peak) == 1) break;
        std::fclose(status);
    }
    std::printf("%zu points, sum %.3f, peak %ld KiB\n", count, sum, peak);
    return 0;
}
