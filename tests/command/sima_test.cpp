// The SIMA reader: which lines are point records and which were meant as ones but are not
// read, the fields, the empty or left-out elevation, UTF-8 files, and a failure anywhere
// yielding no points with one box titled "Pelsant".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/readers/sima.h"
#include "platform/runtime/error.h"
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

TEST_F(Sima, FailuresNameTheLine) {
    struct Case {
        std::string name;
        std::string bytes;
        int error;
        std::string description;
    };
    const Case cases[] = {
        {"elevation no number", "A01,1,a,1,2,3\nA01,2,b,1,2,abc", 13, "2 行目: 値の型が合いません"},
        {"point number no number", "A01,x,a,1,2,3", 13, "1 行目: 値の型が合いません"},
        {"empty X", "A01,1,a,,2,3", 13, "1 行目: 値の型が合いません"},
        {"point number out of range", "G00\nA01,3000000000,a,1,2,3", 6,
         "2 行目: 値が扱える範囲を超えています"},
        {"number beyond a double", "A01,1,a,1e999,2,3", 6, "1 行目: 値が扱える範囲を超えています"},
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

TEST_F(Sima, AFailureMidFileShowsOneBoxAndYieldsNoPoints) {
    const auto path = dir.write("bad.sim", "A01,1,a,1,2,3\r\nA01,2,b,4,5,6\r\nA01,3,c,x,8,9\r\n");
    command::SimaPoints points(5);
    EXPECT_EQ(command::ModSima::ReadSimaFile(path.string(), points), 0);
    EXPECT_TRUE(points.empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Pelsant");
    EXPECT_EQ(boxes()[0].text, "13\r\n3 行目: 値の型が合いません");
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
