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

// The record code of a point record, as it must stand at the start of the line.
constexpr std::string_view kPointRecord = "A01";
constexpr size_t kFields = 6;     // record code, number, name, X, Y, elevation
constexpr size_t kMinFields = 5;  // the elevation may be left out

// Whether a line may be a point record, to be read or reported: its first character that
// is not a blank is an "A" in either case. Every other line is skipped at once.
bool may_be_point_record(std::string_view line) {
    const size_t at = line.find_first_not_of(" \t");
    return at != std::string_view::npos && (line[at] == 'A' || line[at] == 'a');
}

// A record code that was meant as a point record's: trimmed, it begins with "A01" in
// either case ("A01", "a01", " A01", "A011").
bool meant_as_point_record(std::string_view code) {
    const std::string_view c = platform::text::trim(code);
    return c.size() >= 3 && (c[0] == 'A' || c[0] == 'a') && c[1] == '0' && c[2] == '1';
}

// Collects the point records line by line.
class SimaParser {
  public:
    SimaParser(size_t expected, Encoding encoding) : names_(encoding) { points_.reserve(expected); }

    void add_line(std::string_view line, int64_t number) {
        if (!may_be_point_record(line)) return;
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
        f[n] = line.substr(start, line.find(',', start) - start);
        const size_t fields = n + 1;  // at most kFields
        if (f[0] != kPointRecord || fields < kMinFields) {
            if (meant_as_point_record(f[0]) && unread_lines_++ == 0) first_unread_line_ = number;
            return;
        }
        SimaPoint p;
        p.Number = rt::to_long(trim(f[1]));
        p.Name = std::string(trim(names_.decode(f[2], number)));
        p.X = rt::to_double(trim(f[3]));
        p.Y = rt::to_double(trim(f[4]));
        const std::string_view h = fields == kFields ? trim(f[5]) : std::string_view();
        p.H = h.empty() ? 0.0 : rt::to_double(h);
        points_.push_back(std::move(p));
    }

    SimaPoints finish() {
        if (points_.empty()) {
            throw rt::RuntimeError(rt::err::kSubscript, "座標データ（A01 レコード）がありません");
        }
        return std::move(points_);
    }

    SimaNotes notes() const {
        SimaNotes n;
        n.replaced_lines = names_.replaced_lines();
        n.first_replaced_line = names_.first_replaced_line();
        n.unread_lines = unread_lines_;
        n.first_unread_line = first_unread_line_;
        n.utf8 = names_.encoding() == Encoding::utf8;
        return n;
    }

  private:
    SimaPoints points_;
    LineDecoder names_;
    int64_t unread_lines_ = 0;
    int64_t first_unread_line_ = 0;
};

// Finds the encoding and counts the lines that may be point records (code and five fields)
// first, so that the array is allocated once at its size, then reads them.
template <class Source>
SimaPoints read_points(const Source& source, SimaNotes* notes) {
    size_t candidates = 0;
    EncodingProbe probe;
    for_each_line(source, [&](std::string_view raw, int64_t number) {
        probe.see(raw, number);
        const std::string_view line = without_bom(raw, number);
        candidates += line.starts_with(kPointRecord) && std::count(line.begin(), line.end(), ',') >=
                                                            static_cast<long>(kMinFields - 1);
        return true;
    });
    SimaParser parser(candidates, probe.encoding());
    for_each_line(source, [&](std::string_view line, int64_t number) {
        parser.add_line(without_bom(line, number), number);
        return true;
    });
    SimaPoints points = parser.finish();
    if (notes) *notes = parser.notes();
    return points;
}

}  // namespace

bool is_sima_file(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    return platform::text::lcase(ext) == ".sim";
}

SimaPoints read_sima_points(const std::filesystem::path& path, SimaNotes* notes) {
    return read_points(path, notes);
}

SimaPoints parse_sima_points(std::string_view bytes, SimaNotes* notes) {
    return read_points(bytes, notes);
}

}  // namespace readers

namespace ModSima {

int32_t ReadSimaFile(const std::string& path, SimaPoints& points, readers::SimaNotes* notes) {
    SimaPoints().swap(points);
    if (notes) *notes = {};
    int32_t last = 0;
    trap_failures(
        [&] {
            readers::SimaNotes found;
            SimaPoints read = readers::read_sima_points(path, &found);
            // The grid numbers its rows with 32-bit integers.
            if (read.size() > static_cast<size_t>(INT32_MAX)) {
                throw rt::RuntimeError(rt::err::kOverflow, "座標データが多すぎます");
            }
            last = static_cast<int32_t>(read.size()) - 1;
            points = std::move(read);
            if (notes) *notes = found;
        },
        kSimaFailureTitle);
    return last;
}

}  // namespace ModSima

}  // namespace command
