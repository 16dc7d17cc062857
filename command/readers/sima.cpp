#include "command/readers/sima.h"

#include <algorithm>
#include <array>

#include "command/failure_box.h"
#include "command/readers/reader_support.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/text/chars.h"

namespace command {

namespace rt = platform::runtime;
using platform::text::trim;

namespace readers {

namespace {

constexpr size_t kFields = 6;  // record code, number, name, X, Y, elevation

// Collects the point records line by line.
class SimaParser {
  public:
    explicit SimaParser(size_t expected) { points_.reserve(expected); }

    void add_line(std::string_view line, int64_t number) {
        if (!line.starts_with("A01")) return;
        // Fields 0..5; the rest of the line (fields 6 and beyond) is not needed.
        // Fields are a few bytes each: one pass over the bytes finds their commas.
        std::array<std::string_view, kFields> f;
        size_t n = 0;
        size_t start = 0;
        for (size_t at = 0; at < line.size() && n + 1 < kFields; ++at) {
            if (line[at] == ',') {
                f[n++] = line.substr(start, at - start);
                start = at + 1;
            }
        }
        if (n + 1 < kFields) return;
        f[n] = line.substr(start, line.find(',', start) - start);
        SimaPoint p;
        p.Number = rt::to_long(trim(f[1]));
        p.Name = std::string(trim(names_.decode(f[2], number)));
        p.X = rt::to_double(trim(f[3]));
        p.Y = rt::to_double(trim(f[4]));
        const std::string_view h = trim(f[5]);
        p.H = h.empty() ? 0.0 : rt::to_double(h);
        points_.push_back(std::move(p));
    }

    SimaPoints finish() {
        if (points_.empty()) {
            throw rt::RuntimeError(rt::err::kSubscript, "座標データ（A01 レコード）がありません");
        }
        return std::move(points_);
    }

    ReplacedNames replaced() const {
        return {names_.replaced_lines(), names_.first_replaced_line()};
    }

  private:
    SimaPoints points_;
    LineDecoder names_;
};

}  // namespace

namespace {

// Counts the lines that may be point records (code and six fields) first, so that the array is
// allocated once at its size, then reads them.
template <class Source>
SimaPoints read_points(const Source& source, ReplacedNames* replaced) {
    size_t candidates = 0;
    for_each_line(source, [&](std::string_view line, int64_t) {
        candidates += line.starts_with("A01") &&
                      std::count(line.begin(), line.end(), ',') >= static_cast<long>(kFields - 1);
        return true;
    });
    SimaParser parser(candidates);
    for_each_line(source, [&](std::string_view line, int64_t number) {
        parser.add_line(line, number);
        return true;
    });
    SimaPoints points = parser.finish();
    if (replaced) *replaced = parser.replaced();
    return points;
}

}  // namespace

SimaPoints read_sima_points(const std::filesystem::path& path, ReplacedNames* replaced) {
    return read_points(path, replaced);
}

SimaPoints parse_sima_points(std::string_view bytes, ReplacedNames* replaced) {
    return read_points(bytes, replaced);
}

}  // namespace readers

namespace ModSima {

int32_t ReadSimaFile(const std::string& path, SimaPoints& points,
                     readers::ReplacedNames* replaced) {
    SimaPoints().swap(points);
    if (replaced) *replaced = {};
    int32_t last = 0;
    trap_failures(
        [&] {
            readers::ReplacedNames names;
            SimaPoints read = readers::read_sima_points(path, &names);
            // The grid numbers its rows with 32-bit integers.
            if (read.size() > static_cast<size_t>(INT32_MAX)) {
                throw rt::RuntimeError(rt::err::kOverflow, "座標データが多すぎます");
            }
            last = static_cast<int32_t>(read.size()) - 1;
            points = std::move(read);
            if (replaced) *replaced = names;
        },
        kSimaFailureTitle);
    return last;
}

}  // namespace ModSima

}  // namespace command
