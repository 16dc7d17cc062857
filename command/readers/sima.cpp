#include "command/readers/sima.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "command/failure_box.h"
#include "command/readers/parts.h"
#include "command/readers/point_values.h"
#include "command/readers/reader_support.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/decimal.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numtext.h"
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

// One point record's fields, trimmed, as the sinks below take them (views into the line,
// padded: copy_padded). The name is decoded by name() or, by a sink that writes it straight
// into its table, as decode_name() says.
struct Record {
    std::string_view number, raw_name, x, y, h;  // h empty when the elevation is left out
    LineDecoder* names = nullptr;
    int64_t line = 0;
    int64_t row = 0;         // the record's position in the file, from 1
    bool line_high = false;  // the line holds a byte from 0x80 up

    // The bytes from 0x80 up the raw name holds: a name with any needs decoding, and each
    // decodes to at most three bytes (a replacement character too).
    size_t name_high_bytes() const {
        size_t high = 0;
        if (!line_high) return 0;
        for (char c : raw_name)
            high += static_cast<unsigned char>(c) >= 0x80;
        return high;
    }
    // The name decoded (valid until the next record). Decoding keeps the blanks at either
    // end where they are (a blank is never part of a character), so the trimmed raw name
    // decodes to the trimmed name.
    std::string_view name() const { return names->decode(raw_name, line, row); }
    // Decodes a name that needs it straight into `out` (room for
    // cp932_decoded_size_max(raw_name.size()) bytes) when the file is code page 932, and
    // returns its size; npos when it must go through name() instead (UTF-8, or line 1, whose
    // name may lose a byte-order mark).
    size_t decode_name(char* out) const {
        if (names->encoding() != Encoding::cp932 || line == 1) return std::string_view::npos;
        size_t replaced = 0;
        const size_t size = platform::text::cp932_decode_to(raw_name, out, replaced);
        if (replaced > 0) names->count_replaced(line, row);
        return size;
    }
};

// Goes through the lines of a file: cuts the point records into their fields, counts the
// lines meant as point records that are not, and hands each record to the sink.
template <class Sink>
class SimaParser {
  public:
    // Records numbered on from `records_before`.
    SimaParser(Sink& sink, const RunningEncoding& encoding, int64_t records_before = 0)
        : sink_(sink), encoding_(encoding), records_(records_before) {}

    // A line and the offsets of its first commas (up to six), as scan_line found them.
    void add_line(std::string_view line, const platform::text::LineScan& scan,
                  const uint32_t* commas, int64_t number) {
        if (scan.high) names_.set_encoding(encoding_.see(high_part(line, scan, number), number));
        size_t shift = 0;
        if (number == 1 && line.starts_with(kUtf8Bom)) {
            line.remove_prefix(kUtf8Bom.size());
            shift = kUtf8Bom.size();
        }
        // The common line, a point record, is told by its first four bytes.
        const bool record = line.size() > kPointRecord.size() && line[3] == ',' &&
                            line.starts_with(kPointRecord);
        if (!record && !may_be_point_record(line)) return;
        // Field k of fields 0..5 (the rest of the line, fields 6 and beyond, is not needed),
        // k up to `cuts`: cut as asked rather than all set out first, once a line of a large
        // file.
        const size_t cuts = std::min(scan.separators, kFields - 1);
        const auto field = [&](size_t k) {
            const size_t start = k == 0 ? 0 : commas[k - 1] - shift + 1;
            const size_t end = k < cuts || scan.separators > cuts ? commas[k] - shift : line.size();
            return line.substr(start, end - start);
        };
        const size_t fields = cuts + 1;
        const std::string_view code = record ? kPointRecord : field(0);
        if (!record || fields < kMinFields) {
            if (meant_as_point_record(code) && unread_lines_++ == 0) first_unread_line_ = number;
            return;
        }
        Record r;
        r.number = trim(field(1));
        r.raw_name = trim(field(2));
        r.x = trim(field(3));
        r.y = trim(field(4));
        r.h = fields == kFields ? trim(field(5)) : std::string_view();
        r.names = &names_;
        r.line = number;
        r.row = ++records_;
        r.line_high = scan.high;
        sink_.add(r);
    }

    // The encoding found so far.
    const RunningEncoding& encoding() const { return encoding_; }

    SimaNotes notes() const {
        SimaNotes n;
        n.replaced_lines = names_.replaced_lines();
        n.first_replaced_line = names_.first_replaced_line();
        n.first_replaced_record = names_.first_replaced_row();
        n.unread_lines = unread_lines_;
        n.first_unread_line = first_unread_line_;
        n.utf8 = encoding_.encoding() == Encoding::utf8;
        return n;
    }

  private:
    Sink& sink_;
    RunningEncoding encoding_;
    LineDecoder names_;
    int64_t records_;
    int64_t unread_lines_ = 0;
    int64_t first_unread_line_ = 0;
};

// Reads the file once, in blocks; should lines that tell no encoding by themselves have been
// read in another than the one found from all the lines, once more in that one. The sink
// starts afresh for each reading.
template <class Sink>
auto read_records(platform::text::LineBlocks& blocks, SimaNotes* notes) {
    RunningEncoding encoding;
    for (;;) {
        // Room estimated from the file's size, up to that of some million records: a larger
        // file makes the table grow as it needs, rather than mapping room for a file that may
        // well be refused.
        Sink sink(std::min<uint64_t>(blocks.size_hint(), uint64_t{64} << 20));
        SimaParser<Sink> parser(sink, encoding);
        for_each_scanned_line<kFields>(
            blocks, ',',
            [&](std::string_view line, const platform::text::LineScan& scan, const uint32_t* cuts,
                int64_t number) {
                parser.add_line(line, scan, cuts, number);
                return true;
            });
        if (parser.encoding().reread()) {
            blocks.rewind();
            encoding = RunningEncoding(parser.encoding().encoding());
            continue;
        }
        if (sink.empty()) {
            throw rt::RuntimeError(rt::err::kSubscript, "座標データ（A01 レコード）がありません");
        }
        if (notes) *notes = parser.notes();
        return sink.take();
    }
}

// Records as SimaPoint values, converted as the record's fields are named.
class PointSink {
  public:
    explicit PointSink(uint64_t file_bytes) {
        // A point record is some forty bytes or more; a shorter one makes the array grow.
        points_.reserve(static_cast<size_t>(file_bytes / 64));
    }
    bool empty() const { return points_.empty(); }
    void add(const Record& r) {
        SimaPoint p;
        p.Number = rt::to_long(r.number);
        p.Name = std::string(r.name());
        p.X = rt::to_double(r.x);
        p.Y = rt::to_double(r.y);
        p.H = r.h.empty() ? 0.0 : rt::to_double(r.h);
        points_.push_back(std::move(p));
    }
    SimaPoints take() { return std::move(points_); }

  private:
    SimaPoints points_;
};

// The elevation of a record that has none, as the grid shows it (padded for copy_padded).
constexpr char kNoElevation[5 + 16] = "0.000";

// A number of a record as the grid shows it: `text` (readable for 16 bytes, copy_padded),
// then a point when `point`, then `zeros` zeros.
struct GridNumber {
    std::string_view text;
    bool point = false;
    size_t zeros = 0;
    double value = 0;  // what the grid's text reads back as, when `known`
    bool known = false;
    size_t size() const { return text.size() + point + zeros; }
    // Writes the text at w, and up to 16 bytes beyond its end.
    void write(char* w) const {
        copy_padded(w, text.data(), text.size());
        w += text.size();
        *w = '.';
        std::memcpy(w + point, "00000000", 8);
    }
};

// Records as the table step's grid rows, with the numbers kept.
class GridSink {
  public:
    // Rows of their own, in an arena that grows as they come.
    explicit GridSink(uint64_t file_bytes) {
        const size_t rows = static_cast<size_t>(file_bytes / 24) + 16;
        cells_.reserve_estimate(rows, 6 * rows, static_cast<size_t>(file_bytes + file_bytes / 4));
        cells_.watch_columns(kFirstNumberColumn, kLastNumberColumn);
        cells_.start_row();  // the header row
        numbers_ = std::make_shared<PointNumberTable>();
        numbers_->reserve_estimate(rows);
    }
    // Rows of a part of a file read in parts (parts.h), `first_row` rows before them, through
    // the part's appender; their numbers into `numbers`, one for each row.
    GridSink(ui::TextCells::Appender& part, PointNumbers* numbers, uint64_t first_row)
        : part_(&part), part_numbers_(numbers), first_row_(first_row), number_(first_row + 1) {}
    bool empty() const { return rows_ == 0; }
    size_t rows() const { return rows_; }
    void add(const Record& r) {
        check_point_number(r.number);
        const GridNumber x = format(r.x, 6, "#0.000000", x_);
        const GridNumber y = format(r.y, 6, "#0.000000", y_);
        const GridNumber h = r.h.empty() ? GridNumber{{kNoElevation, 5}, false, 0, 0.0, true}
                                         : format(r.h, 3, "#0.000", h_);
        const std::string_view number = number_.text();
        // The name is copied from the line, or decoded into the row (its room at the most a
        // decoded name takes), or decoded apart and copied.
        const size_t high = r.name_high_bytes();
        const bool decode = high > 0;
        std::string_view name = r.raw_name;
        size_t name_room = name.size();
        if (decode) {
            if (r.names->encoding() == Encoding::cp932 && r.line != 1) {
                name_room = name.size() + 2 * high;
            } else {
                name = r.name();
                name_room = name.size();
            }
        }
        const size_t bytes = number.size() + name_room + x.size() + y.size() + h.size() + 16;
        // The rows go in through an appender with room for many at once, or the part's (a
        // row beyond its room is left to the single reading).
        if (part_) {
            if (!part_->room(5, bytes)) throw rt::RuntimeError(rt::err::kOutOfMemory);
        } else if (!out_ || !out_->room(5, bytes)) {
            constexpr size_t kRows = 4096;
            out_.reset();
            out_.emplace(cells_, kRows, 5 * kRows, std::max<size_t>(bytes, 64 * kRows));
        }
        ui::TextCells::Appender& out = part_ ? *part_ : *out_;
        out.begin_row();
        copy_padded(out.text(), number.data(), number.size());
        out.end_cell(number.size());
        size_t name_size = name.size();
        if (!decode) {
            copy_padded(out.text(), name.data(), name.size());
        } else if (const size_t decoded = r.decode_name(out.text());
                   decoded != std::string_view::npos) {
            name_size = decoded;
        } else if (!name.empty()) {
            std::memcpy(out.text(), name.data(), name.size());  // the decoder's text, not padded
        }
        out.end_cell(name_size);
        for (const GridNumber* n : {&x, &y, &h}) {
            n->write(out.text());
            out.end_cell(n->size());
        }
        uint32_t tag = 0;
        const PointNumbers kept{y.value, x.value};
        const bool keep =
            x.known && y.known && h.known && within_range(kept) && within_range(h.value);
        if (keep) range_.add(kept);
        if (part_) {
            part_numbers_[rows_] = keep ? kept : PointNumbers{};
            if (keep) tag = static_cast<uint32_t>(first_row_ + rows_ + 1);
        } else if (keep) {
            numbers_->push_back(kept);
            tag = static_cast<uint32_t>(numbers_->size());
        }
        out.end_row(tag);
        number_.next();
        ++rows_;
    }
    // The extremes of the numbers kept.
    const PointRange& range() const { return range_; }
    SimaTable take() {
        out_.reset();
        numbers_->set_extremes(range_);
        return {std::move(cells_), std::move(numbers_)};
    }

  private:
    // Room for one number's text written anew, padded for copy_padded.
    struct Buffer {
        char plain[rt::fixed_text_size(6) + 16];
        std::vector<char> general;
    };

    // The point number is only checked (errors 13 and 6): the grid numbers its rows itself.
    static void check_point_number(std::string_view field) {
        // Up to nine digits, as point numbers are written: a 32-bit integer.
        if (!field.empty() && field.size() <= 9 &&
            std::all_of(field.begin(), field.end(),
                        [](char c) { return static_cast<unsigned char>(c - '0') < 10; })) {
            return;
        }
        rt::PlainDecimal d;
        if (!rt::read_plain_decimal(field, d)) {
            rt::to_long(field);
        } else if (!d.fraction.empty() || d.units > uint64_t{INT32_MAX} + d.negative) {
            rt::to_long(rt::value_of(d));
        }
    }

    // The field written as the grid shows it, and the number its text reads back as. A
    // plain decimal of at most `decimals` decimals is its own digits: most are the grid's
    // text already but for the zeros after their last decimal (no plus sign, no leading
    // zero, no minus before a zero) and are copied from the line (padded) as they are. Any
    // other number is written by the general formatting (the field read by the strict
    // conversion, errors 13 and 6), and its row read from its texts.
    static GridNumber format(std::string_view field, size_t decimals, const char* pattern,
                             Buffer& buf) {
        GridNumber n;
        rt::PlainDecimal plain;
        const bool is_plain = rt::read_plain_decimal(field, plain);
        if (is_plain && plain.fraction.size() <= decimals) {
            const bool as_written = !plain.integer.empty() &&
                                    (plain.integer.size() == 1 || plain.integer[0] != '0') &&
                                    field[0] != '+' && !(plain.negative && plain.units == 0);
            if (as_written) {
                n.text = field;
                n.point = field.back() != '.' && plain.fraction.empty();
                n.zeros = decimals - plain.fraction.size();
            } else {
                n.text = std::string_view(buf.plain, rt::write_fixed(plain, decimals, buf.plain));
            }
            // Zero is written without its sign, and reads back as plus zero.
            n.value = plain.units == 0 ? 0.0 : rt::value_of(plain);
            n.known = true;
            return n;
        }
        const std::string text =
            rt::format_number(is_plain ? rt::value_of(plain) : rt::to_double(field), pattern);
        buf.general.assign(text.begin(), text.end());
        buf.general.resize(text.size() + 16);
        n.text = std::string_view(buf.general.data(), text.size());
        return n;
    }

    ui::TextCells::Appender* part_ = nullptr;  // writing a part
    PointNumbers* part_numbers_ = nullptr;
    uint64_t first_row_ = 0;
    ui::TextCells cells_;
    std::optional<ui::TextCells::Appender> out_;  // open on cells_ while rows are added
    std::shared_ptr<PointNumberTable> numbers_;
    RowNumber number_;
    size_t rows_ = 0;
    PointRange range_;
    Buffer x_, y_, h_;
};

// The first pass over a part of a file read in parts: its lines and the point records among
// them (lines that begin with "A01," and hold five fields or more), with room enough for
// their rows: the name decoded (a byte from 0x80 up gives three bytes at the most), and X, Y
// and the elevation as the grid shows them, a plain decimal at most eight bytes more than
// its field (a leading zero, the point and zeros; any other number may take more, and leaves
// the file to the single reading). The room is taken from the whole line, a few bytes more
// than the record's cells take (CountedParts::text_on_huge_pages).
PartCount count_part(PartSource::Blocks& blocks, bool first) {
    return count_part_lines(
        blocks, first,
        [](std::string_view raw, const platform::text::LineScan& scan, const uint32_t*,
           PartCount& c) {
            if (scan.separators + 1 < kMinFields || !raw.starts_with(kPointRecord) ||
                raw.size() == kPointRecord.size() || raw[kPointRecord.size()] != ',') {
                return;
            }
            ++c.rows;
            c.cells += 6;
            c.bytes += raw.size() + decoded_growth_most(scan, scan.high) + 3 * 8;
        });
}

// How one part of a file read in parts went.
struct PartResult : PartWritten {
    SimaNotes notes;
    PointRange range;  // of the numbers it kept
};

// The file counted in parts (parts.h) written into the grid's rows; nothing when it is for
// the single reading, a file without point records included.
std::optional<SimaTable> read_table_in_parts(CountedParts& counted, SimaNotes* notes) {
    SimaTable table;
    table.cells.watch_columns(kFirstNumberColumn, kLastNumberColumn);
    table.cells.start_row();  // the header row
    auto numbers = std::make_shared<PointNumberTable>();
    const auto write = [&](const PartTarget& target, RunningEncoding encoding) {
        PartResult result;
        ui::TextCells::Appender out(*target.cells, *target.room);
        GridSink sink(out, target.numbers, target.row);
        SimaParser<GridSink> parser(sink, encoding, static_cast<int64_t>(target.row));
        int64_t line = target.line;
        std::string_view block;
        while (target.blocks->next(block)) {
            for_each_block_line<kFields>(
                block, line,
                [&](std::string_view text, const platform::text::LineScan& scan,
                    const uint32_t* cuts, int64_t number) {
                    parser.add_line(text, scan, cuts, number);
                    return true;
                });
        }
        result.rows = static_cast<int64_t>(sink.rows());
        result.range = sink.range();
        result.notes = parser.notes();
        result.encoding = parser.encoding();
        return result;
    };
    const std::optional<PartsRead<PartResult>> read = write_in_parts<PartResult>(
        counted, table.cells, *numbers, INT32_MAX, UINT32_MAX / 2, write);
    if (!read || table.points() == 0) return std::nullopt;
    SimaNotes found;
    PointRange range;
    for (const PartResult& r : read->parts) {
        range.add(r.range);
        if (r.notes.replaced_lines > 0 && found.replaced_lines == 0) {
            found.first_replaced_line = r.notes.first_replaced_line;
            found.first_replaced_record = r.notes.first_replaced_record;
        }
        found.replaced_lines += r.notes.replaced_lines;
        if (r.notes.unread_lines > 0 && found.unread_lines == 0) {
            found.first_unread_line = r.notes.first_unread_line;
        }
        found.unread_lines += r.notes.unread_lines;
    }
    found.utf8 = read->encoding == Encoding::utf8;
    if (notes) *notes = found;
    numbers->set_extremes(range);
    table.numbers = std::move(numbers);
    return table;
}

// Reads the file of `source` (whose lines `blocks` gives for the single reading) into the
// grid's rows: in parts when it is large enough for several threads, else in one reading.
SimaTable read_table_source(const PartSource& source, platform::text::LineBlocks& blocks,
                            SimaNotes* notes, const ReadOptions& options) {
    if (const size_t parts = part_count(source.size(), options); parts >= 2) {
        std::optional<CountedParts> counted = count_in_parts(source, parts, count_part);
        if (counted && counted->parts.size() >= 2) {
            counted->text_on_huge_pages = true;
            if (std::optional<SimaTable> t = read_table_in_parts(*counted, notes)) {
                if (options.report) options.report->parts = counted->parts.size();
                return std::move(*t);
            }
        }
        if (options.report) ++options.report->fallbacks;
    }
    return read_records<GridSink>(blocks, notes);
}

}  // namespace

bool is_sima_file(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    return platform::text::lcase(ext) == ".sim";
}

SimaPoints read_sima_points(const std::filesystem::path& path, SimaNotes* notes) {
    platform::text::LineBlocks blocks(path);
    return read_records<PointSink>(blocks, notes);
}

SimaPoints parse_sima_points(std::string_view bytes, SimaNotes* notes, const ReadOptions& options) {
    platform::text::LineBlocks blocks(bytes, block_options(options));
    return read_records<PointSink>(blocks, notes);
}

SimaTable read_sima_table(const std::filesystem::path& path, SimaNotes* notes,
                          const ReadOptions& options) {
    platform::text::LineBlocks blocks(path, block_options(options));
    const std::optional<PartSource> source = PartSource::of_file(blocks);
    if (!source) return read_records<GridSink>(blocks, notes);
    return read_table_source(*source, blocks, notes, options);
}

SimaTable parse_sima_table(std::string_view bytes, SimaNotes* notes, const ReadOptions& options) {
    platform::text::LineBlocks blocks(bytes, block_options(options));
    if (part_count(bytes.size(), options) < 2) return read_records<GridSink>(blocks, notes);
    const platform::text::PaddedBytes padded(bytes);
    return read_table_source(PartSource(padded.view()), blocks, notes, options);
}

}  // namespace readers

namespace ModSima {

namespace {

// Reads with `read` into `result`, trapping a failure as the reader does: the box titled
// "Pelsant", an empty result, 0. `count` gives the records read.
template <class T, class Read, class Count>
int32_t read_trapped(T& result, readers::SimaNotes* notes, Read&& read, Count&& count) {
    T().swap(result);
    if (notes) *notes = {};
    int32_t last = 0;
    trap_failures(
        [&] {
            readers::SimaNotes found;
            T read_now = read(&found);
            // The grid numbers its rows with 32-bit integers.
            if (count(read_now) > static_cast<size_t>(INT32_MAX)) {
                throw rt::RuntimeError(rt::err::kOverflow, "座標データが多すぎます");
            }
            last = static_cast<int32_t>(count(read_now)) - 1;
            result.swap(read_now);
            if (notes) *notes = found;
        },
        kSimaFailureTitle);
    return last;
}

}  // namespace

int32_t ReadSimaFile(const std::string& path, SimaPoints& points, readers::SimaNotes* notes) {
    return read_trapped(
        points, notes,
        [&](readers::SimaNotes* found) { return readers::read_sima_points(path, found); },
        [](const SimaPoints& p) { return p.size(); });
}

int32_t ReadSimaTable(const std::string& path, readers::SimaTable& table,
                      readers::SimaNotes* notes) {
    return read_trapped(
        table, notes,
        [&](readers::SimaNotes* found) { return readers::read_sima_table(path, found); },
        [](const readers::SimaTable& t) { return t.points(); });
}

}  // namespace ModSima

}  // namespace command
