// The SIMA reader: which lines are point records and which were meant as ones but are not
// read, the fields, the empty or left-out elevation, UTF-8 files, and a failure anywhere
// yielding no points with one box titled "Pelsant".
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "command/readers/point_values.h"
#include "command/readers/sima.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numtext.h"
#include "platform/screen/screen.h"
#include "platform/text/cp932.h"
#include "tests/platform/test_support.h"

using command::SimaPoint;
using command::readers::parse_sima_points;

namespace {

const std::filesystem::path kData = TESSARK_TEST_DATA "/command";

std::string show(const command::SimaPoints& points) {
    std::string out;
    for (const SimaPoint& p : points) {
        out += std::to_string(p.Number) + "|" + p.Name + "|" + std::to_string(p.X) + "|" +
               std::to_string(p.Y) + "|" + std::to_string(p.H) + ";";
    }
    return out;
}

class Sima : public ::testing::Test {
  protected:
    void SetUp() override { boxes().clear(); }
    std::vector<platform::screen::MessageBoxRecord>& boxes() {
        return platform::screen::default_screen_boxes();
    }
    test_support::TempDir dir;
};

TEST_F(Sima, ReadsThePointRecordsOfAFile) {
    command::SimaPoints points;
    command::readers::SimaNotes notes;
    const int32_t last =
        command::ModSima::ReadSimaFile((kData / "survey.sim").string(), points, &notes);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(last, 3);
    // Names lose their outer blanks only; an empty elevation, or one left out (five
    // fields), reads as 0. The lower-case and the blank-led records are not read, and the
    // reader says so.
    EXPECT_EQ(show(points),
              "1|T1|-12345.678000|23456.789000|12.345000;"
              "2|基準点２|-12355.500000|23460.250000|0.000000;"
              "3|測点 3|-12360.125000|23470.000000|0.000000;"
              "6|short|1.000000|2.000000|0.000000;");
    EXPECT_EQ(notes.unread_lines, 2);
    EXPECT_EQ(notes.first_unread_line, 7);
    EXPECT_FALSE(notes.utf8);
}

TEST_F(Sima, Records) {
    struct Case {
        std::string name;
        std::string bytes;  // UTF-8, written in code page 932
        std::string points;
        int64_t unread = 0;  // lines meant as point records that were not read
        int64_t first_unread = 0;
    };
    const Case cases[] = {
        {"six fields", "A01,1,P1,100.5,200.25,10.0", "1|P1|100.500000|200.250000|10.000000;"},
        {"blanks around and inside the name, a trailing comma", "A01,2,  P 2  ,1,2,3,",
         "2|P 2|1.000000|2.000000|3.000000;"},
        {"fields after the elevation are ignored", "A01,3,P3,1,2,3,x,y",
         "3|P3|1.000000|2.000000|3.000000;"},
        {"blanks around numbers", "A01, 4 ,P4, 1 , 2 , 3 ", "4|P4|1.000000|2.000000|3.000000;"},
        {"empty elevation", "A01,5,P5,1,2,", "5|P5|1.000000|2.000000|0.000000;"},
        {"blank elevation", "A01,5,P5,1,2,  ", "5|P5|1.000000|2.000000|0.000000;"},
        {"point numbers round halves to even", "A01,12.5,a,1,2,3\nA01,13.5,b,1,2,3",
         "12|a|1.000000|2.000000|3.000000;14|b|1.000000|2.000000|3.000000;"},
        // Five fields: the elevation is left out, not lost with the point.
        {"five fields", "A01,3,P3,1,2", "3|P3|1.000000|2.000000|0.000000;"},
        // The record code is "A01" exactly; what was meant as one is counted, not read.
        {"lines meant as point records",
         "a01,1,x,1,2,3\nA01,9,ok,1,2,3\n A01,2,x,1,2,3\nA011,6,P6,1,2,3\nA01,3,x,1\nA01 ,4,x,1,2,3"
         "\nA01",
         "9|ok|1.000000|2.000000|3.000000;", 6, 1},
        {"other record codes", "A0\nA02,4,x,1,2,3\nA00,\nZ00,1\nA01,7,ok,1,2,3\nB01,1,x,1,2,3",
         "7|ok|1.000000|2.000000|3.000000;"},
        {"CR line ends", "A01,1,a,1,2,3\rA01,2,b,4,5,6\r",
         "1|a|1.000000|2.000000|3.000000;2|b|4.000000|5.000000|6.000000;"},
        {"LF line ends", "Z00,x\nA01,1,a,1,2,3\nA01,2,b,4,5,6",
         "1|a|1.000000|2.000000|3.000000;2|b|4.000000|5.000000|6.000000;"},
        {"Japanese name", "A01,8,測点ｱ,1,2,3", "8|測点ｱ|1.000000|2.000000|3.000000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        command::readers::SimaNotes notes;
        EXPECT_EQ(show(parse_sima_points(platform::text::utf8_to_cp932(c.bytes), &notes)),
                  c.points);
        EXPECT_EQ(notes.unread_lines, c.unread);
        EXPECT_EQ(notes.first_unread_line, c.first_unread);
    }
}

TEST_F(Sima, BrokenBytesInTheNameAreReplacedNotFatal) {
    using namespace std::string_literals;
    const auto points = parse_sima_points("A01,1,\x81\x00X\xff,1,2,3"s);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].Name, "\uFFFD\0X\uFFFD"s);
    // The reader tells which records had such names, so the table step can say so.
    command::readers::SimaNotes notes;
    parse_sima_points("G00,\xff\r\nA01,1,P1,1,2,3\r\nA01,2,\xff,1,2,3\rA01,3,\x81,1,2,3\n"s,
                      &notes);
    EXPECT_EQ(notes.replaced_lines, 2);
    EXPECT_EQ(notes.first_replaced_line, 3);
    EXPECT_EQ(notes.first_replaced_record, 2);
    parse_sima_points("A01,1,P1,1,2,3"s, &notes);
    EXPECT_EQ(notes.replaced_lines, 0);
}

// A UTF-8 SIMA file keeps its names: read as code page 932 they would become other
// characters and match no name pattern.
TEST_F(Sima, Utf8FilesKeepTheirNames) {
    struct Case {
        std::string name;
        std::string bytes;
        bool utf8;
        std::string points;
    };
    const Case cases[] = {
        {"UTF-8 names", "G00,01,現場\r\nA01,1,基準点A,1,2,3\r\nA01,2,境界1,4,5,", true,
         "1|基準点A|1.000000|2.000000|3.000000;2|境界1|4.000000|5.000000|0.000000;"},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "A01,1,P1,1,2,3",
         true, "1|P1|1.000000|2.000000|3.000000;"},
        {"code page 932 names", platform::text::utf8_to_cp932("A01,1,基準点A,1,2,3"), false,
         "1|基準点A|1.000000|2.000000|3.000000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        command::readers::SimaNotes notes;
        EXPECT_EQ(show(parse_sima_points(c.bytes, &notes)), c.points);
        EXPECT_EQ(notes.utf8, c.utf8);
        EXPECT_EQ(notes.replaced_lines, 0);
    }
}

// A stray byte in one name of a UTF-8 file is a fault of that record, not a verdict on the
// file: the other names stay as written, the one record is marked and named by its line and
// its position; read in parts, the same.
TEST_F(Sima, AStrayByteMarksItsRecordOnly) {
    std::string bytes = "G00,01,現場\r\nZ00,座標データ\r\n";
    std::string expected;
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "境界" + std::to_string(i);
        bytes += "A01," + std::to_string(i) + "," + name + (i == 4 ? "\x80" : "") + ",1,2,3\r\n";
        expected += std::to_string(i) + "|" + name + (i == 4 ? "\uFFFD" : "") +
                    "|1.000000|2.000000|3.000000;";
    }
    command::readers::SimaNotes notes;
    EXPECT_EQ(show(parse_sima_points(bytes, &notes)), expected);
    EXPECT_TRUE(notes.utf8);
    EXPECT_EQ(notes.replaced_lines, 1);
    EXPECT_EQ(notes.first_replaced_line, 6);
    EXPECT_EQ(notes.first_replaced_record, 4);
    command::readers::ReadOptions parts;
    parts.threads = 3;
    parts.bytes_per_thread = 0;
    command::readers::SimaNotes in_parts;
    const command::readers::SimaTable table =
        command::readers::parse_sima_table(bytes, &in_parts, parts);
    EXPECT_EQ(table.cells.get(4, 1), "境界4\uFFFD");
    EXPECT_EQ(table.cells.get(5, 1), "境界5");
    EXPECT_TRUE(in_parts.utf8);
    EXPECT_EQ(in_parts.first_replaced_line, 6);
    EXPECT_EQ(in_parts.first_replaced_record, 4);
}

TEST_F(Sima, FailuresNameTheLine) {
    struct Case {
        std::string name;
        std::string bytes;
        int error;
        std::string description;
    };
    const Case cases[] = {
        {"elevation no number", "A01,1,a,1,2,3\nA01,2,b,1,2,abc", 13,
         "ファイルの 2 行目: 値の型が合いません"},
        {"point number no number", "A01,x,a,1,2,3", 13, "ファイルの 1 行目: 値の型が合いません"},
        {"empty X", "A01,1,a,,2,3", 13, "ファイルの 1 行目: 値の型が合いません"},
        {"point number out of range", "G00\nA01,3000000000,a,1,2,3", 6,
         "ファイルの 2 行目: 値が扱える範囲を超えています"},
        {"number beyond a double", "A01,1,a,1e999,2,3", 6,
         "ファイルの 1 行目: 値が扱える範囲を超えています"},
        {"no point record", "G00,01,x\nA00,\nZ00,", 9, "座標データ（A01 レコード）がありません"},
        {"empty file", "", 9, "座標データ（A01 レコード）がありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parse_sima_points(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const platform::runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error);
            EXPECT_EQ(e.description(), c.description);
        }
    }
}

// Files of random records: numbers plain and not (many decimals, exponents, blanks, signs,
// zeros, no number at all), names in code page 932, broken or plain, elevations left out,
// other records between, read in blocks of several sizes.
std::vector<std::string> random_sima_files() {
    std::mt19937 gen(7321);
    const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    const auto digits = [&](int n) {
        std::string d;
        for (int k = 0; k < n; ++k)
            d += static_cast<char>('0' + pick(10));
        return d;
    };
    const auto number = [&]() -> std::string {
        switch (pick(12)) {
            case 0:
                return digits(1 + pick(3)) + "e" + (pick(2) ? "-" : "") + digits(1);
            case 1:
                return " " + digits(1 + pick(4)) + "." + digits(pick(9)) + " ";
            case 2:
                return "-0." + std::string(static_cast<size_t>(pick(7)), '0');
            case 3:
                return digits(10 + pick(9)) + "." + digits(pick(4));
            case 4:
                return "+" + digits(pick(3)) + "." + digits(1 + pick(3));
            case 5:
                return pick(20) == 0 ? "x" : digits(1 + pick(5)) + ".";
            default:
                return (pick(3) == 0 ? "-" : "") + digits(1 + pick(6)) + "." + digits(pick(8));
        }
    };
    const std::string names[] = {"P", platform::text::utf8_to_cp932("測点"), "\x81", " ｱ ",
                                 std::string("N\0", 2)};
    std::vector<std::string> files;
    for (int f = 0; f < 60; ++f) {
        std::string text = "G00,01,x\r\n";
        const int records = 1 + pick(40);
        for (int i = 0; i < records; ++i) {
            if (pick(6) == 0) text += "Z00,comment,1,2,3\r\n";
            text += "A01," + std::to_string(i) + "," + names[pick(5)] + std::to_string(i) + "," +
                    number() + "," + number();
            if (pick(8) != 0) text += "," + (pick(5) == 0 ? std::string() : number());
            text += pick(3) == 0 ? "\n" : "\r\n";
        }
        files.push_back(text);
    }
    return files;
}

// The table step's table is the records as the grid has always shown them (the number
// formatted from the value read), and a row's numbers, where kept, are what its texts read
// back as: formatting from the digits and keeping the numbers changes nothing anyone sees.
TEST_F(Sima, TheTableIsTheRecordsAsTheGridShowsThem) {
    size_t kept = 0;
    size_t rows = 0;
    for (const std::string& bytes : random_sima_files()) {
        for (size_t block : {size_t{7}, size_t{64}, size_t{1} << 20}) {
            command::readers::ReadOptions options;
            options.block_size = block;
            std::string expected_error;
            command::SimaPoints points;
            try {
                points = parse_sima_points(bytes, nullptr, options);
            } catch (const platform::runtime::RuntimeError& e) {
                expected_error = std::to_string(e.number()) + " " + e.description();
            }
            command::readers::SimaTable table;
            try {
                table = command::readers::parse_sima_table(bytes, nullptr, options);
                ASSERT_EQ(expected_error, "");
            } catch (const platform::runtime::RuntimeError& e) {
                ASSERT_EQ(std::to_string(e.number()) + " " + e.description(), expected_error);
                continue;
            }
            ASSERT_EQ(table.points(), points.size());
            for (size_t i = 0; i < points.size(); ++i) {
                const SimaPoint& p = points[i];
                const size_t row = i + 1;
                ASSERT_EQ(table.cells.get(row, 0), std::to_string(i + 1));
                ASSERT_EQ(table.cells.get(row, 1), p.Name);
                ASSERT_EQ(table.cells.get(row, 2),
                          platform::runtime::format_number(p.X, "#0.000000"));
                ASSERT_EQ(table.cells.get(row, 3),
                          platform::runtime::format_number(p.Y, "#0.000000"));
                ASSERT_EQ(table.cells.get(row, 4), platform::runtime::format_number(p.H, "#0.000"));
                ++rows;
                if (const uint32_t tag = table.cells.tag(row)) {
                    ++kept;
                    const command::PointNumbers& n = (*table.numbers)[tag - 1];
                    const double back[] = {platform::runtime::to_double(table.cells.get(row, 2)),
                                           platform::runtime::to_double(table.cells.get(row, 3))};
                    const double mine[] = {n.north, n.east};
                    ASSERT_EQ(std::memcmp(back, mine, sizeof back), 0) << "row " << row;
                    // The elevation of a row kept is a number within range.
                    ASSERT_LE(std::fabs(platform::runtime::to_double(table.cells.get(row, 4))),
                              command::readers::kMaxCoordinate)
                        << "row " << row;
                }
            }
        }
    }
    // Both ways of writing a number were taken.
    EXPECT_GT(kept, rows / 10);
    EXPECT_LT(kept, rows);
}

// A table read as the table step reads it: every cell, the numbers kept for each row (bit
// for bit), what the reader noticed; or its failure.
std::string table_outcome(const std::function<command::readers::SimaTable()>& read) {
    try {
        const command::readers::SimaTable t = read();
        std::string out;
        for (size_t r = 0; r < t.cells.rows(); ++r) {
            for (size_t c = 0; c < 5; ++c)
                out += std::string(t.cells.get(r, c)) + "|";
            if (const uint32_t tag = t.cells.tag(r)) {
                const command::PointNumbers& n = (*t.numbers)[tag - 1];
                out.append(reinterpret_cast<const char*>(&n), sizeof n);
            }
            out += "\n";
        }
        return out;
    } catch (const platform::runtime::RuntimeError& e) {
        return "error " + std::to_string(e.number()) + " " + e.description();
    }
}

std::string notes_of(const command::readers::SimaNotes& n) {
    return std::to_string(n.replaced_lines) + " " + std::to_string(n.first_replaced_line) + " " +
           std::to_string(n.unread_lines) + " " + std::to_string(n.first_unread_line) +
           (n.utf8 ? " utf8" : "");
}

// A file gone through in parts, side by side on threads of their own, gives the table one
// reading gives: rows numbered on across the parts, names decoded in the encoding found from
// all the lines (a guess of UTF-8 overturned in a later part, a byte-order mark), the lines
// meant as point records and not read, numbers written in an exponent's form, and a failure
// in any part named by its line, as one reading names it.
TEST_F(Sima, ReadingInPartsGivesWhatOneReadingGives) {
    std::vector<std::string> files = random_sima_files();
    std::string utf8, cp932;
    for (int i = 0; i < 40; ++i) {
        utf8 += "A01," + std::to_string(i) + ",測点" + std::to_string(i) + ",1.5,-2.25,3\r\n";
        cp932 += platform::text::utf8_to_cp932("A01,1,測点,100.5,200.25,\r\n");
    }
    files.push_back(utf8 + platform::text::utf8_to_cp932("A01,1,測点,1,2,3\n") + utf8);
    files.push_back(cp932 + "a01,1,x,1,2,3\n A01,2,y,1,2,3\nA01,3,z,1\n" + utf8);
    files.push_back("\xEF\xBB\xBF" + utf8 + "A01,1,\xff,1,2,3\n" + cp932);
    files.push_back(
        "\xEF\xBB\xBF"
        "A01,7,P,1,2,3\r\n" +
        cp932);
    files.push_back(cp932 + "A01,1,e,1e30,-2.5e-3,1e2\n" + cp932 + "A01,1,f,1e200,1,1\n" + cp932);
    files.push_back(cp932 + "A01,1,g,1,2,abc\n" + utf8);
    files.push_back(cp932 + "A01,99999999999,g,1,2,3\n" + utf8);
    files.push_back("Z00,x\r\nG00,01\r\n" + std::string(500, ',') + "\r\n");
    files.push_back(utf8 + "\x1a");
    files.push_back(cp932 + std::string(100, 'A') + "\n" + std::string(3000, ',') + "\n" + cp932);
    for (const std::string& bytes : files) {
        command::readers::ReadOptions one;
        one.threads = 1;
        command::readers::SimaNotes expected_notes;
        const std::string expected = table_outcome(
            [&] { return command::readers::parse_sima_table(bytes, &expected_notes, one); });
        for (size_t threads : {2, 3, 7}) {
            command::readers::ReadOptions parts;
            parts.threads = threads;
            parts.bytes_per_thread = 0;
            command::readers::SimaNotes notes;
            ASSERT_EQ(table_outcome(
                          [&] { return command::readers::parse_sima_table(bytes, &notes, parts); }),
                      expected)
                << testing::PrintToString(bytes) << " in " << threads << " parts";
            if (!expected.starts_with("error")) {
                ASSERT_EQ(notes_of(notes), notes_of(expected_notes))
                    << testing::PrintToString(bytes) << " in " << threads << " parts";
            }
        }
    }
}

// A file large enough is read on several threads, each its share of the file; the table is
// the one a single reading of the same bytes gives.
TEST_F(Sima, AFileReadOnThreadsIsTheTableOfOneReading) {
    std::string bytes = "G00,01,survey\r\n";
    const std::string name = platform::text::utf8_to_cp932("測点");
    for (int i = 0; i < 30000; ++i) {
        bytes += "A01," + std::to_string(i) + "," + (i % 5 == 0 ? name : std::string("P")) +
                 std::to_string(i) + "," + std::to_string(i % 977) + ".125,-" +
                 std::to_string(i % 89) + ".5," + (i % 7 == 0 ? "" : "12.75") + "\r\n";
        if (i % 1000 == 999) bytes += "Z00,comment\r\n";
    }
    const auto path = dir.write("large.sim", bytes);
    command::readers::ReadOptions one, parts;
    one.threads = 1;
    parts.threads = 3;
    parts.bytes_per_thread = 1 << 18;
    ASSERT_GT(bytes.size(), 3 * parts.bytes_per_thread);
    command::readers::SimaNotes notes, expected_notes;
    const std::string expected = table_outcome(
        [&] { return command::readers::parse_sima_table(bytes, &expected_notes, one); });
    ASSERT_FALSE(expected.starts_with("error"));
    EXPECT_EQ(table_outcome([&] { return command::readers::read_sima_table(path, &notes, parts); }),
              expected);
    EXPECT_EQ(notes_of(notes), notes_of(expected_notes));
    EXPECT_EQ(table_outcome([&] { return command::readers::read_sima_table(path); }), expected);
}

TEST_F(Sima, AFailureMidFileShowsOneBoxAndYieldsNoPoints) {
    const auto path = dir.write("bad.sim", "A01,1,a,1,2,3\r\nA01,2,b,4,5,6\r\nA01,3,c,x,8,9\r\n");
    command::SimaPoints points(5);
    EXPECT_EQ(command::ModSima::ReadSimaFile(path.string(), points), 0);
    EXPECT_TRUE(points.empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Pelsant");
    EXPECT_EQ(boxes()[0].text, "13\r\nファイルの 3 行目: 値の型が合いません");
    EXPECT_EQ(boxes()[0].style, platform::screen::mb::kOkOnly | platform::screen::mb::kExclamation);
}

TEST_F(Sima, MissingFileAndNoRecordsShowTheirBox) {
    command::SimaPoints points;
    EXPECT_EQ(command::ModSima::ReadSimaFile((dir / "none.sim").string(), points), 0);
    EXPECT_EQ(command::ModSima::ReadSimaFile(dir.write("z.sim", "Z00,\r\n").string(), points), 0);
    EXPECT_TRUE(points.empty());
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(boxes()[0].text.starts_with("53\r\n"));
    EXPECT_EQ(boxes()[1].text, "9\r\n座標データ（A01 レコード）がありません");
}

TEST_F(Sima, ReadingAgainEmptiesTheArrayFirst) {
    const auto path = dir.write("three.sim", "A01,1,a,1,2,3\nA01,2,b,1,2,3\nA01,3,c,1,2,3\n");
    command::SimaPoints points;
    EXPECT_EQ(command::ModSima::ReadSimaFile(path.string(), points), 2);
    EXPECT_EQ(command::ModSima::ReadSimaFile(path.string(), points), 2);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
