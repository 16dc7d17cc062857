// The text coordinate reader: splitting of comma and blank-separated lines, the column
// count, blank lines, line ends, bytes that are not code page 932, UTF-8 files, and the
// limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/readers/text_table.h"
#include "platform/runtime/error.h"
#include "platform/text/cp932.h"
#include "tests/platform/test_support.h"

using command::readers::parse_text_table;
using command::readers::read_text_table;
using command::readers::TextTable;
using Rows = std::vector<std::vector<std::string>>;

namespace {

const std::filesystem::path kData = TESSARK_TEST_DATA "/command";

Rows rows_of(const TextTable& t) {
    Rows rows;
    for (int32_t r = 0; r < t.rows(); ++r) {
        std::vector<std::string> fields;
        for (int32_t i = 0; i < t.field_count(r); ++i)
            fields.emplace_back(t.field(r, i));
        rows.push_back(fields);
    }
    return rows;
}

std::vector<std::string> numbers_of(const TextTable& t) {
    std::vector<std::string> numbers;
    for (int32_t r = 0; r < t.rows(); ++r)
        numbers.push_back(t.number_text(r));
    return numbers;
}

TEST(TextTable, SplitsLinesIntoFields) {
    struct Case {
        std::string name;
        std::string bytes;
        int32_t columns;
        Rows rows;
    };
    const Case cases[] = {
        {"comma line", "P1,100.5,200.25,10.0\r\n", 5, {{"P1", "100.5", "200.25", "10.0"}}},
        {"runs of blanks", "  P1   100.5  200.25 10.0  ", 5, {{"P1", "100.5", "200.25", "10.0"}}},
        {"a tab is no separator", "P1\t100.5 200.25", 3, {{"P1\t100.5", "200.25"}}},
        {"blanks stay in comma fields", "P1, 100.5 ,200.25", 4, {{"P1", " 100.5 ", "200.25"}}},
        {"empty comma fields count", "a,,b,", 5, {{"a", "", "b", ""}}},
        {"a lone comma", ",", 3, {{"", ""}}},
        {"both kinds count the same", "a b c\na,b,c", 4, {{"a", "b", "c"}, {"a", "b", "c"}}},
        {"full-width blank is no separator", "測点\u3000１ 2", 3, {{"測点\u3000１", "2"}}},
        {"one word", "P1", 2, {{"P1"}}},
        {"empty file", "", 2, {}},
        {"a final line ending adds no row", "a\n", 2, {{"a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextTable t = parse_text_table(platform::text::utf8_to_cp932(c.bytes));
        EXPECT_EQ(t.columns(), c.columns);
        EXPECT_EQ(rows_of(t), c.rows);
    }
}

TEST(TextTable, ColumnCountNeverShrinks) {
    // Five, three and four fields: the fifth field of the first line stays in the grid.
    const TextTable t = parse_text_table("P1,1,2,3,x\nP2,1,2\nP3,1,2,3\n");
    EXPECT_EQ(t.columns(), 6);
    EXPECT_EQ(rows_of(t),
              (Rows{{"P1", "1", "2", "3", "x"}, {"P2", "1", "2"}, {"P3", "1", "2", "3"}}));
    // A comma line after a wider blank-separated one (the kinds once counted differently).
    EXPECT_EQ(parse_text_table("a b c d\na,b").columns(), 5);
}

// A blank line holds no point and gives no row: the user never has to delete the rows an
// empty last line or CR CR LF endings would leave. The rows are numbered as the grid shows
// them; a failure while reading still names the file's line.
TEST(TextTable, BlankLinesGiveNoRow) {
    struct Case {
        std::string name;
        std::string bytes;
        Rows rows;
    };
    const Case cases[] = {
        {"blank lines between",
         "a 1\n\n   \nb 2\r\n\r\n\t \nc 3",
         {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"an empty line after the last", "a,1\r\nb,2\r\n\r\n", {{"a", "1"}, {"b", "2"}}},
        {"CR CR LF endings", "a,1\r\r\nb,2\r\r\n", {{"a", "1"}, {"b", "2"}}},
        {"blank lines only", "\r\n  \r\n", {}},
        // A comma makes fields, even empty ones: such a line is a row to mend, not a blank.
        {"a line of commas", "a,1\n,,,\n", {{"a", "1"}, {"", "", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextTable t = parse_text_table(c.bytes);
        EXPECT_EQ(rows_of(t), c.rows);
        std::vector<std::string> numbers;
        for (size_t i = 1; i <= c.rows.size(); ++i)
            numbers.push_back(std::to_string(i));
        EXPECT_EQ(numbers_of(t), numbers);
    }
    try {
        parse_text_table("a\n\n\nb\n" + std::string(TextTable::kMaxColumns, ',') + "\n");
        FAIL() << "no error";
    } catch (const platform::runtime::RuntimeError& e) {
        EXPECT_TRUE(e.description().starts_with("5 行目: ")) << e.description();
    }
}

TEST(TextTable, EveryLineEndEndsALine) {
    // CR, LF, CR LF and a last line without ending; CR LF is one ending, LF CR two (the
    // empty line between them gives no row).
    const TextTable t = parse_text_table("a\rb\nc\r\nd\n\re");
    EXPECT_EQ(rows_of(t), (Rows{{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}));
}

TEST(TextTable, ReadsAFileOfMixedLinesAndEnds) {
    const TextTable t = read_text_table(kData / "mixed.csv");
    EXPECT_EQ(t.columns(), 6);
    EXPECT_EQ(rows_of(t), (Rows{{"P1", "100.5", "200.25", "10.0", "extra"},
                                {"P2", "101", "201"},
                                {"P3", " 102.5", "202.5", "11"},
                                {"測点4", "103.0\t5", "203.0", "12.0"}}));
    EXPECT_EQ(numbers_of(t), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(t.replaced_lines(), 0);
    EXPECT_EQ(t.first_replaced_line(), 0);
}

TEST(TextTable, BrokenCodePageAndNulBytesAreKeptNotFatal) {
    const TextTable t = read_text_table(kData / "broken.csv");
    ASSERT_EQ(t.rows(), 3);
    EXPECT_EQ(t.field(0, 0), "測点");
    // A lead byte before a comma becomes U+FFFD and the comma still separates.
    EXPECT_EQ(t.field(1, 0), "A\uFFFD");
    EXPECT_EQ(t.field(1, 1), std::string("1\0"
                                         "2",
                                         3));
    EXPECT_EQ(t.field_count(1), 4);
    EXPECT_NE(t.field(2, 0).find("\uFFFD"), std::string_view::npos);
    EXPECT_EQ(t.field(2, 0).back(), 'X');
    EXPECT_EQ(t.replaced_lines(), 2);
    EXPECT_EQ(t.first_replaced_line(), 2);
}

// A UTF-8 file, what a Linux user's own data usually is, is read as UTF-8: with a byte-order
// mark, or when all of it is valid UTF-8 and it holds multi-byte text. Anything else stays
// code page 932, the command's own encoding.
TEST(TextTable, Utf8FilesAreReadAsUtf8) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string name;
        std::string bytes;
        bool utf8;
        Rows rows;
        int64_t replaced = 0;
    };
    const Case cases[] = {
        {"UTF-8 names",
         "基準点A,1,2,3\r\n測点２ 4 5 6\r\nｱ,7",
         true,
         {{"基準点A", "1", "2", "3"}, {"測点２", "4", "5", "6"}, {"ｱ", "7"}}},
        {"a byte-order mark before ASCII",
         bom + "P1,1,2,3\nP2,4,5,6",
         true,
         {{"P1", "1", "2", "3"}, {"P2", "4", "5", "6"}}},
        {"a byte-order mark alone on the first line", bom + "\nP1,1", true, {{"P1", "1"}}},
        {"a byte-order mark and a byte that is not UTF-8",
         bom + "P\xff,1\n測点,2",
         true,
         {{"P\uFFFD", "1"}, {"測点", "2"}},
         1},
        {"code page 932 names",
         platform::text::utf8_to_cp932("基準点A,1\n測点２,2"),
         false,
         {{"基準点A", "1"}, {"測点２", "2"}}},
        {"plain ASCII", "P1,1,2,3", false, {{"P1", "1", "2", "3"}}},
        // One sequence that is not UTF-8 and the file is not UTF-8 (read as code page 932,
        // as before).
        {"UTF-8 but for one byte", "ｱ,1\n\x82\xa0,2", false, {{"\uFFFDｽｱ", "1"}, {"あ", "2"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextTable t = parse_text_table(c.bytes);
        EXPECT_EQ(t.utf8(), c.utf8);
        EXPECT_EQ(rows_of(t), c.rows);
        EXPECT_EQ(t.replaced_lines(), c.replaced);
    }
}

TEST(TextTable, BinaryDataReadsAsRows) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.push_back(static_cast<char>((i * 7919) & 0xFF));
    const TextTable t = parse_text_table(bytes);
    EXPECT_GT(t.rows(), 0);
    EXPECT_GT(t.replaced_lines(), 0);
    for (int32_t r = 0; r < t.rows(); ++r)
        EXPECT_LT(t.field_count(r), t.columns());
}

TEST(TextTable, LongLinesAndManyLinesReadFromAFile) {
    // Lines that cross the reader's buffer, a 300 kB line among them, CR LF everywhere.
    test_support::TempDir dir;
    std::string bytes;
    const std::string name = platform::text::utf8_to_cp932("測点");
    for (int i = 0; i < 20000; ++i)
        bytes += name + std::to_string(i) + ",1.5,2.5,3\r\n";
    bytes += std::string(300000, 'x') + " y\r\n";
    const TextTable t = read_text_table(dir.write("long.csv", bytes));
    ASSERT_EQ(t.rows(), 20001);
    EXPECT_EQ(t.field(19999, 0), "測点19999");
    EXPECT_EQ(t.field(20000, 0).size(), 300000u);
    EXPECT_EQ(t.field(20000, 1), "y");
    EXPECT_EQ(t.columns(), 5);
}

TEST(TextTable, ALineWiderThanTheGridIsRefusedByNumber) {
    std::string widest = "x";
    for (int i = 1; i < TextTable::kMaxColumns - 1; ++i)
        widest += ",x";
    EXPECT_EQ(parse_text_table(widest).columns(), TextTable::kMaxColumns);
    try {
        parse_text_table("a\nb\n" + widest + ",x\n");
        FAIL() << "no error";
    } catch (const platform::runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 7);
        EXPECT_TRUE(e.description().starts_with("3 行目: ")) << e.description();
    }
}

TEST(TextTable, FileErrors) {
    test_support::TempDir dir;
    EXPECT_EQ(test_support::error_of([&] { read_text_table(dir / "none.csv"); }), 53);
    EXPECT_EQ(test_support::error_of([&] { read_text_table(dir.path()); }), 75);
    // An empty file is no error: no rows, the grid's two columns.
    const TextTable t = read_text_table(dir.write("empty.csv", ""));
    EXPECT_EQ(t.rows(), 0);
    EXPECT_EQ(t.columns(), 2);
}

TEST(TextTable, CellsOutsideTheTableAreSubscriptErrors) {
    const TextTable t = parse_text_table("a,b\nc\n");
    EXPECT_EQ(test_support::error_of([&] { t.field(0, 2); }), 9);
    EXPECT_EQ(test_support::error_of([&] { t.field(1, 1); }), 9);
    EXPECT_EQ(test_support::error_of([&] { t.field_count(2); }), 9);
    EXPECT_EQ(test_support::error_of([&] { t.number_text(-1); }), 9);
    EXPECT_EQ(test_support::error_of([&] { t.number_text(2); }), 9);
}

}  // namespace
