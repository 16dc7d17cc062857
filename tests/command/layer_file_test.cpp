// The layer file: 200 lines of number and name, what a short or bad file leaves read, and
// the result that tells the layer step which entries it may send.
#include <gtest/gtest.h>

#include <string>

#include "command/readers/layer_file.h"
#include "platform/runtime/error.h"
#include "platform/text/cp932.h"
#include "tests/platform/test_support.h"

using command::LayerEntry;
using command::Table;
using command::readers::LayerFileRead;
using command::readers::parse_layer_file;
using command::readers::read_layer_file;

namespace {

// The command test-data directory; the first test reads the file named kLayerFileName from here,
// and its expected entries depend on that file's contents.
const std::filesystem::path kData = TESSARK_TEST_DATA "/command";

// Lines "j,名前j" for j = 1..count, with the given line end.
std::string layer_lines(int count, const std::string& end = "\r\n") {
    // For count 3 and the default end this gives "1,L1\r\n2,L2\r\n3,L3\r\n"; count 0 gives an
    // empty string.
    std::string out;
    for (int j = 1; j <= count; ++j)
        out += std::to_string(j) + ",L" + std::to_string(j) + end;
    return out;
}

// Returns "number description" from the stored exception, or "" when none was stored. Only
// RuntimeError is caught, so any other exception type escapes and fails the test.
std::string failure_text(const LayerFileRead& r) {
    if (!r.failure) return "";
    try {
        std::rethrow_exception(r.failure);
    } catch (const platform::runtime::RuntimeError& e) {
        return std::to_string(e.number()) + " " + e.description();
    }
}

TEST(LayerFile, ReadsTheFirst200Lines) {
    Table<LayerEntry> table;
    const LayerFileRead r = read_layer_file(kData / command::readers::kLayerFileName, table);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.entries_read, 200);
    EXPECT_EQ(failure_text(r), "");
    // ubound 199 means slots 0 to 199, one for each of the 200 lines.
    EXPECT_EQ(table.ubound(), 199);
    struct Entry {
        int32_t index;
        int32_t number;
        std::string name;
    };
    // The name is everything after the first comma, unchanged; line 4's number 9 is only
    // its number: the line still stands for layer 4. Line 201 is not read.
    const Entry entries[] = {{0, 1, "道路中心線"}, {1, 2, "A,B"},       {2, 3, ""},
                             {3, 9, "レイヤ4"},    {4, 5, " 空白付き"}, {199, 200, "レイヤ200"}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(table(e.index).Number, e.number);
        EXPECT_EQ(table(e.index).Name, e.name);
    }
}

TEST(LayerFile, ShortOrBadFilesTellWhatWasRead) {
    auto with_line = [](int line, const std::string& text) {
        std::string bytes;
        for (int j = 1; j <= 200; ++j)
            bytes += (j == line ? text : std::to_string(j) + ",L" + std::to_string(j)) + "\r\n";
        return bytes;
    };
    struct Case {
        std::string name;
        std::string bytes;
        int32_t read;
        std::string failure;
    };
    const Case cases[] = {
        {"150 lines", layer_lines(150), 150,
         "62 ファイルの 151 行目: ファイルが 150 行で終わっています（200 行必要です）"},
        {"empty file", "", 0,
         "62 ファイルの 1 行目: ファイルが 0 行で終わっています（200 行必要です）"},
        {"no comma on line 4", with_line(4, "4 道路"), 3,
         "5 ファイルの 4 行目: カンマ（,）がありません"},
        {"number no number", with_line(2, "x,L2"), 1, "13 ファイルの 2 行目: 値の型が合いません"},
        {"empty number", with_line(1, ",L1"), 0, "13 ファイルの 1 行目: 値の型が合いません"},
        {"number out of range", with_line(7, "3000000000,L7"), 6,
         "6 ファイルの 7 行目: 値が扱える範囲を超えています"},
        {"LF line ends", layer_lines(200, "\n"), 200, ""},
        {"CR line ends", layer_lines(200, "\r"), 200, ""},
        {"no ending on the last line", layer_lines(199) + "200,L200", 200, ""},
        {"201 lines, the last one broken", layer_lines(200) + "broken", 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table<LayerEntry> table;
        const LayerFileRead r = parse_layer_file(c.bytes, table);
        EXPECT_EQ(r.entries_read, c.read);
        // complete() depends only on all 200 entries being read. The last two cases hold a bare
        // final line or an extra broken line, yet they are complete with no failure.
        EXPECT_EQ(r.complete(), c.read == 200);
        EXPECT_EQ(failure_text(r), c.failure);
        // The entries read hold their lines; the others stay empty.
        ASSERT_EQ(table.ubound(), 199);
        for (int32_t i = 0; i < 200; ++i) {
            EXPECT_EQ(r.was_read(i), i < c.read);
            if (i < c.read) {
                EXPECT_EQ(table(i).Name, "L" + std::to_string(i + 1));
            } else {
                EXPECT_EQ(table(i).Name, "");
                EXPECT_EQ(table(i).Number, 0);
            }
        }
    }
}

TEST(LayerFile, NumbersConvertStrictlyAndNamesDecode) {
    std::string bytes = platform::text::utf8_to_cp932(" 12.5 ,レイヤ\r\n13.5,\x01\r\n-7,a\r\n");
    bytes += std::string("4,\x81\x00", 4) + "b\r\n";
    bytes += layer_lines(200).substr(layer_lines(4).size());
    Table<LayerEntry> table;
    const LayerFileRead r = parse_layer_file(bytes, table);
    EXPECT_TRUE(r.complete()) << failure_text(r);
    // 12.5 rounds to 12 and 13.5 to 14, and the spaces around 12.5 are accepted.
    EXPECT_EQ(table(0).Number, 12);  // halves to the even neighbour
    EXPECT_EQ(table(0).Name, "レイヤ");
    EXPECT_EQ(table(1).Number, 14);
    EXPECT_EQ(table(1).Name, "\x01");
    EXPECT_EQ(table(2).Number, -7);
    // 0x81 before the NUL becomes one U+FFFD (three bytes), then the NUL and 'b' follow: five
    // bytes in all.
    EXPECT_EQ(table(3).Name, std::string("\uFFFD\0b", 5));
    // Only line 4 held bytes that are no text; the layer step says so.
    EXPECT_EQ(r.replaced_lines, 1);
    EXPECT_EQ(r.first_replaced_line, 4);
    // Reusing the table is allowed: a parse of plain lines reports no replaced lines.
    const LayerFileRead clean = parse_layer_file(layer_lines(200), table);
    EXPECT_EQ(clean.replaced_lines, 0);
}

TEST(LayerFile, AMissingFileIsAFailureWithNothingRead) {
    test_support::TempDir dir;
    Table<LayerEntry> table;
    // The fresh temporary directory holds no such file, so the read fails with error 53 and reads
    // nothing.
    const LayerFileRead r = read_layer_file(dir / "Zol_Layer.dat", table);
    EXPECT_EQ(r.entries_read, 0);
    EXPECT_TRUE(failure_text(r).starts_with("53 ")) << failure_text(r);
}

}  // namespace
