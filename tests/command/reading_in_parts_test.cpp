// Reading a large coordinate file in parts, the text table and SIMA readers alike: a plain
// file is read in parts (the reading says so), what the parts leave goes to the single
// reading, the memory a reading takes stays bounded until a huge file is refused, and under
// an address-space limit the reading in parts needs no more than one reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "command/readers/sima.h"
#include "command/readers/text_table.h"
#include "platform/runtime/error.h"
#include "platform/text/cp932.h"
#include "tests/platform/test_support.h"

namespace {

using command::readers::ReadOptions;
using command::readers::ReadReport;
namespace fs = std::filesystem;

// `points` survey points, as a text table or a SIMA file: names "P0", "測点1", ... in code
// page 932, coordinates along lines, elevations, CR LF.
std::string survey(int points, bool sima) {
    const std::string kanji = platform::text::utf8_to_cp932("測点");
    std::string out;
    out.reserve(static_cast<size_t>(points) * 56);
    char buf[96];
    for (int i = 0; i < points; ++i) {
        const double x = -12345.678 + (i % 100000) * 0.013;
        const double y = 23456.789 - (i / 100000) * 7.5 + (i % 7) * 0.1;
        const double h = 10 + (i % 1000) * 0.001;
        const std::string name = (i % 2 ? kanji : std::string("P")) + std::to_string(i);
        std::snprintf(buf, sizeof buf, ",%.4f,%.4f,%.3f", x, y, h);
        if (sima) out += "A01," + std::to_string(i + 1) + ",";
        out += name + buf + (sima ? ",\r\n" : "\r\n");
    }
    return out;
}

// A reading's table in short: its rows and a digest of every cell of every row and of the
// numbers kept for it (a text of them all would take as much memory as the table).
std::string table_of(
    const std::function<ui::TextCells(std::shared_ptr<const command::PointNumberTable>&)>& read) {
    std::shared_ptr<const command::PointNumberTable> numbers;
    const ui::TextCells cells = read(numbers);
    uint64_t digest = 14695981039346656037u;
    const auto add = [&](const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            digest = (digest ^ static_cast<unsigned char>(p[i])) * 1099511628211u;
        digest = (digest ^ n) * 1099511628211u;
    };
    for (size_t r = 0; r < cells.rows(); ++r) {
        for (size_t c = 0; c < cells.stored(r); ++c)
            add(cells.get(r, c).data(), cells.get(r, c).size());
        if (const uint32_t tag = cells.tag(r); tag != 0 && numbers && tag <= numbers->size()) {
            add(reinterpret_cast<const char*>(&(*numbers)[tag - 1]), sizeof(command::PointNumbers));
        }
    }
    return std::to_string(cells.rows()) + " rows, digest " + std::to_string(digest);
}

std::string text_table(const fs::path& file, const ReadOptions& options) {
    return table_of([&](std::shared_ptr<const command::PointNumberTable>& numbers) {
        command::readers::TextTable t = command::readers::read_text_table(file, options);
        numbers = t.take_numbers();
        return t.take_cells();
    });
}

std::string sima_table(const fs::path& file, const ReadOptions& options) {
    return table_of([&](std::shared_ptr<const command::PointNumberTable>& numbers) {
        command::readers::SimaTable t = command::readers::read_sima_table(file, nullptr, options);
        numbers = t.numbers;
        return std::move(t.cells);
    });
}

// What reading a file ends in: its rows, or its failure.
std::string outcome(const std::function<size_t()>& read) {
    try {
        return std::to_string(read()) + " rows";
    } catch (const platform::runtime::RuntimeError& e) {
        return "error " + std::to_string(e.number()) + " " + e.description();
    }
}

// A plain file large enough for several threads is read in parts, never left to the single
// reading, and gives the table (cells and numbers kept) that one reading gives; a file with
// a line longer than a part may hold is left to the single reading, which reads it.
TEST(ReadingInParts, APlainFileIsReadInParts) {
    test_support::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool sima;
        size_t fallbacks;
    };
    const std::string long_line = std::string(3 << 20, 'x') + ",1,2,3\r\n";
    const Case cases[] = {
        {"table.csv", survey(60000, false), false, 0},
        {"table.sim", survey(60000, true), true, 0},
        {"long line.csv", survey(30000, false) + long_line + survey(30000, false), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.write(c.name, c.bytes);
        ReadReport report;
        ReadOptions parts, one;
        parts.threads = 4;
        parts.bytes_per_thread = 1 << 18;
        parts.report = &report;
        one.threads = 1;
        const auto read = c.sima ? sima_table : text_table;
        EXPECT_EQ(read(file, parts), read(file, one));
        EXPECT_EQ(report.parts, c.fallbacks == 0 ? 4u : 0u);
        EXPECT_EQ(report.fallbacks, c.fallbacks);
    }
}

// The extremes of the numbers kept, found by the reader as it writes them (in parts on
// threads, or in one reading), are what a run through the kept numbers in row order finds,
// bit for bit: zeros of either sign (the first stays), ties across the parts, rows whose
// numbers are not kept (no plain decimal, out of range) between them.
TEST(ReadingInParts, TheExtremesFoundWhileReadingAreThoseOfARunThroughTheNumbers) {
    test_support::TempDir dir;
    // Rows of X, Y: a line each, SIMA or text (name, X, Y, elevation; the text table keeps
    // Y as east and X as north, as the SIMA file does).
    const auto file = [&](const char* name, bool sima, const std::vector<std::string>& rows) {
        std::string out;
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            out += sima ? "A01," + n + ",P" + n + "," + rows[i] + ",1.5,\r\n"
                        : "P" + n + "," + rows[i] + ",1.5\r\n";
        }
        return dir.write(name, out);
    };
    const auto repeat = [](std::vector<std::string> rows, int times) {
        std::vector<std::string> out;
        for (int k = 0; k < times; ++k)
            out.insert(out.end(), rows.begin(), rows.end());
        return out;
    };
    struct Case {
        const char* name;
        bool sima;
        std::vector<std::string> rows;
    };
    // Zeros alone: the first row's are the extremes (the SIMA reader writes a zero, and keeps
    // it, without its sign).
    std::vector<std::string> zeros = {"-0,0"};
    const std::vector<std::string> more = repeat({"0,-0", "0.000,-0.0", "0,-0"}, 13);
    zeros.insert(zeros.end(), more.begin(), more.end());
    const std::vector<std::string> mixed = {"5,-7",        "-0,0",       "1e3,2",  "7,-7",
                                            "-7.000,7.00", "200000000,1", "0,-0",  "7,5",
                                            "-7,7",        "1.2345678,1",  "-0.0,0", "3,3"};
    const Case cases[] = {
        {"zeros.csv", false, zeros},
        {"zeros.sim", true, zeros},
        {"mixed.csv", false, repeat(mixed, 5)},
        {"mixed.sim", true, repeat(mixed, 5)},
        {"one row.csv", false, {"-0,3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file(c.name, c.sima, c.rows);
        for (size_t threads : {size_t{1}, size_t{4}}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            ReadReport report;
            ReadOptions options;
            options.threads = threads;
            options.bytes_per_thread = 16;
            options.report = &report;
            std::shared_ptr<const command::PointNumberTable> numbers;
            ui::TextCells cells;
            if (c.sima) {
                command::readers::SimaTable t =
                    command::readers::read_sima_table(path, nullptr, options);
                numbers = t.numbers;
                cells = std::move(t.cells);
            } else {
                command::readers::TextTable t = command::readers::read_text_table(path, options);
                numbers = t.take_numbers();
                cells = t.take_cells();
            }
            if (c.rows.size() > 1) {
                EXPECT_EQ(report.parts, threads > 1 ? threads : 0u);
            }
            ASSERT_TRUE(numbers);
            command::PointRange run;
            for (size_t r = 1; r < cells.rows(); ++r)
                if (const uint32_t tag = cells.tag(r); tag != 0) run.add((*numbers)[tag - 1]);
            const command::PointRange* found = numbers->extremes();
            ASSERT_NE(found, nullptr);
            const auto bits = [](const command::ValueRange& v) {
                return std::to_string(v.empty) + " " + std::to_string(std::signbit(v.min)) +
                       std::to_string(v.min) + " " + std::to_string(std::signbit(v.max)) +
                       std::to_string(v.max);
            };
            EXPECT_EQ(bits(found->east), bits(run.east));
            EXPECT_EQ(bits(found->north), bits(run.north));
            EXPECT_FALSE(run.east.empty);
        }
    }
}

// However large a file, the memory a reading takes stays bounded until the file is refused:
// a file is never held whole, a file whose table would pass a limit of rows or fields is
// refused from its count before any of the table is made, and a line too long is refused
// when the reading has held the longest line there may be. Each case runs in a child
// process that may map 1 GiB more than it holds.
TEST(ReadingInParts, MemoryStaysBoundedUntilAHugeFileIsRefused) {
    test_support::TempDir dir;
    // Survey lines, then nothing but NUL bytes (a hole in the file, which takes no disk) to
    // 8 GiB: one line without an ending, far beyond the longest there may be.
    const auto sparse = [&](const char* name, bool sima) {
        const fs::path file = dir.write(name, survey(1000, sima));
        fs::resize_file(file, uint64_t{8} << 30);
        return file;
    };
    // More rows than a table may hold: fifty million lines of one field (100 MB).
    const auto many_rows = [&] {
        const fs::path file = dir.path() / "many rows.csv";
        std::string chunk;
        for (int i = 0; i < 1'000'000; ++i)
            chunk += "x\n";
        FILE* f = std::fopen(file.c_str(), "wb");
        for (int i = 0; i < 50; ++i)
            std::fwrite(chunk.data(), 1, chunk.size(), f);
        std::fputs("x\n", f);
        std::fclose(f);
        return file;
    };
    struct Case {
        const char* name;
        fs::path file;
        bool sima;
        std::string refusal;
        std::vector<size_t> threads;  // one reading, or in parts, or both
    };
    const std::string too_long = "error 7 ファイルの 1001 行目: ファイルまたは行が大きすぎます";
    const Case cases[] = {
        {"a text table of 8 GiB", sparse("huge.csv", false), false, too_long, {1, 8}},
        {"a SIMA file of 8 GiB", sparse("huge.sim", true), true, too_long, {1, 8}},
        {"fifty million rows",
         many_rows(),
         false,
         "error 7 ファイルの 50000000 行目: 行が多すぎます（最大 49999999 行）",
         {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t threads : c.threads) {
            ReadOptions options;
            options.threads = threads;
            const test_support::LimitedRun run =
                test_support::run_under_address_limit(size_t{1} << 30, [&] {
                    return outcome([&] {
                        if (c.sima)
                            return command::readers::read_sima_table(c.file, nullptr, options)
                                .points();
                        return static_cast<size_t>(
                            command::readers::read_text_table(c.file, options).rows());
                    });
                });
            EXPECT_EQ(run.result, c.refusal) << threads << " threads";
            EXPECT_LE(run.peak_growth_mib, 400) << threads << " threads";
        }
    }
}

// Under an address-space limit that one reading of a large file fits within, the reading in
// parts (on eight threads, whatever the machine) fits as well and gives the same table: it
// never holds the file whole, sets aside no more room than one reading would, and starts no
// more threads than the room left allows.
TEST(ReadingInParts, UnderAnAddressLimitPartsNeedNoMoreThanOneReading) {
    test_support::TempDir dir;
    struct Case {
        const char* name;
        bool sima;
        size_t limit_mib;  // what one reading of the file fits within, with some room
    };
    const Case cases[] = {{"points.csv", false, 240}, {"points.sim", true, 230}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.write(c.name, survey(1'000'000, c.sima));
        const auto read = c.sima ? sima_table : text_table;
        ReadOptions one, parts;
        one.threads = 1;
        parts.threads = 8;
        const std::string expected = read(file, one);
        // The table of a reading under the limit, or its failure.
        const auto under_limit = [&](const ReadOptions& options) {
            return test_support::run_under_address_limit(c.limit_mib << 20, [&] {
                try {
                    return read(file, options);
                } catch (const platform::runtime::RuntimeError& e) {
                    return "error " + std::to_string(e.number()) + " " + e.description();
                }
            });
        };
        ASSERT_EQ(under_limit(one).result, expected) << "one reading does not fit";
        EXPECT_EQ(under_limit(parts).result, expected);
    }
}

}  // namespace
