// The floor of the DXF writer: a plain program that writes the same bytes as the host's
// writer for the plot of dxf_plot.h, the simplest fast way — every group formatted with
// std::to_chars into one large buffer, the buffer written to the file when full. The parts
// of the file before and after the entities (header, tables, blocks, objects: a few
// kilobytes) are copied from files dxf_write_bench gives it. It prints the seconds its
// writing took.
//
//   dxf_floor POINTS HEAD TAIL FIRST_HANDLE MODEL_HANDLE OUT
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/dxf_plot.h"

namespace {

class Out {
  public:
    explicit Out(int fd) : fd_(fd), buf_(size_t{1} << 20) {}
    ~Out() { flush(); }

    void add(const char* s, size_t n) {
        if (used_ + n > buf_.size()) flush();
        if (n > buf_.size()) {
            put(s, n);
            return;
        }
        std::memcpy(buf_.data() + used_, s, n);
        used_ += n;
    }
    void add(const std::string& s) { add(s.data(), s.size()); }
    template <size_t N>
    void text(const char (&s)[N]) {
        add(s, N - 1);
    }
    void text(const char* s) { add(s, std::strlen(s)); }

    // A number that reads back as the same double: the shortest digits, ".0" after a whole
    // number.
    void number(double v) {
        char* p = room(32);
        char* end = std::to_chars(p, p + 32, v).ptr;
        if (!std::memchr(p, '.', static_cast<size_t>(end - p)) &&
            !std::memchr(p, 'e', static_cast<size_t>(end - p))) {
            *end++ = '.';
            *end++ = '0';
        }
        used_ += static_cast<size_t>(end - p);
    }
    void integer(long long v) {
        char* p = room(24);
        used_ += static_cast<size_t>(std::to_chars(p, p + 24, v).ptr - p);
    }
    void hex(unsigned long long v) {
        char* p = room(24);
        used_ += static_cast<size_t>(std::to_chars(p, p + 24, v, 16).ptr - p);
        for (char* c = p; c < buf_.data() + used_; ++c) {
            if (*c >= 'a') *c = static_cast<char>(*c - 'a' + 'A');
        }
    }

  private:
    char* room(size_t n) {
        if (used_ + n > buf_.size()) flush();
        return buf_.data() + used_;
    }
    void flush() {
        put(buf_.data(), used_);
        used_ = 0;
    }
    void put(const char* s, size_t n) {
        while (n > 0) {
            const ssize_t w = ::write(fd_, s, n);
            if (w <= 0) {
                std::perror("write");
                std::exit(1);
            }
            s += w;
            n -= static_cast<size_t>(w);
        }
    }

    int fd_;
    std::vector<char> buf_;
    size_t used_ = 0;
};

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: dxf_floor POINTS HEAD TAIL FIRST_HANDLE MODEL_HANDLE OUT\n");
        return 2;
    }
    const long long points = std::atoll(argv[1]);
    const std::string head = read_file(argv[2]), tail = read_file(argv[3]);
    unsigned long long handle = std::strtoull(argv[4], nullptr, 16);
    const std::string owner = std::string("\n330\n") + argv[5] + "\n100\nAcDbEntity\n  8\n";

    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(argv[6], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(argv[6]);
        return 1;
    }
    {
        Out out(fd);
        out.add(head);
        const auto entity = [&](const char* type, const dxf_plot::Layer& layer) {
            out.text("  0\n");
            out.text(type);
            out.text("\n  5\n");
            out.hex(handle++);
            out.add(owner);
            out.text(layer.name);
            out.text("\n 62\n");
            out.integer(layer.index);
            out.text("\n420\n");
            out.integer(layer.true_color);
            out.text("\n");
        };
        const auto at = [&](double x, double y) {
            out.text(" 10\n");
            out.number(x);
            out.text("\n 20\n");
            out.number(y);
            out.text("\n 30\n0.0\n");
        };
        const auto text = [&](double x, double y, const char* s) {
            out.text("100\nAcDbText\n");
            at(x, y);
            out.text(" 40\n");
            out.number(dxf_plot::kHeight / dxf_plot::kScale);
            out.text("\n  1\n");
            out.text(s);
            out.text("\n  7\n");
            out.text(dxf_plot::kFont);
            out.text("\n100\nAcDbText\n");
        };
        for (long long i = 0; i < points; ++i) {
            const dxf_plot::Point p = dxf_plot::point(i);
            entity("CIRCLE", dxf_plot::kMarks);
            out.text("100\nAcDbCircle\n");
            at(p.x, p.y);
            out.text(" 40\n");
            out.number(dxf_plot::kRadius);
            out.text("\n");
            entity("TEXT", dxf_plot::kNames);
            text(p.x + dxf_plot::kNameDx, p.y + dxf_plot::kNameDy, p.name);
            entity("TEXT", dxf_plot::kElevations);
            text(p.x + dxf_plot::kNameDx, p.y + dxf_plot::kElevationDy, p.elevation);
        }
        out.add(tail);
    }
    ::close(fd);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f\n", seconds);
    return 0;
}
