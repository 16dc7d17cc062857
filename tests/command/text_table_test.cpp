// The text coordinate reader: splitting of comma and blank-separated lines, the column
// count, blank lines, line ends, bytes that are not code page 932, UTF-8 files, and the
// limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "command/mod_base.h"
#include "command/readers/point_values.h"
#include "command/readers/text_table.h"
#include "platform/runtime/error.h"
#include "platform/text/cp932.h"
#include "platform/text/lines.h"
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
        {"an end-of-file mark after the last line", "a,1\r\nb,2\r\n\x1a", {{"a", "1"}, {"b", "2"}}},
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
        EXPECT_TRUE(e.description().starts_with("ファイルの 5 行目: ")) << e.description();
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
// mark, or when more of its lines read as UTF-8 than as code page 932. Anything else stays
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
        // The mark is no part of the text, whatever the line is read as.
        {"a byte-order mark before a line of code page 932",
         bom + platform::text::utf8_to_cp932("測点,1"),
         true,
         {{"測点", "1"}}},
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
        // A line of each: each is read as what it is; the tie goes to code page 932.
        {"a line of each", "ｱ,1\n\x82\xa0,2", false, {{"ｱ", "1"}, {"あ", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextTable t = parse_text_table(c.bytes);
        EXPECT_EQ(t.utf8(), c.utf8);
        EXPECT_EQ(rows_of(t), c.rows);
        EXPECT_EQ(t.replaced_lines(), c.replaced);
    }
}

// How a line reads by its own bytes: Japanese UTF-8 text (three-byte sequences) even with a
// stray byte, code page 932 text, two-byte sequences that are also pairs of half-width
// katakana, and bytes that are text of neither.
TEST(TextTable, EachLineIsWeighedByItsOwnBytes) {
    using command::readers::LineEvidence;
    const std::string sjis = platform::text::utf8_to_cp932("測点");
    const struct {
        std::string line;
        LineEvidence evidence;
    } cases[] = {
        {"測点1,1,2,3", LineEvidence::utf8},
        {"測点\xb1,1,2,3", LineEvidence::utf8},  // a stray byte after two characters
        {"測\xff,1", LineEvidence::utf8},        // one character, one stray byte
        {"\xc2\x80,1", LineEvidence::utf8},      // two bytes that are no code page 932
        {sjis + ",1,2,3", LineEvidence::cp932},
        {platform::text::utf8_to_cp932("ﾎｼ13,1,2"), LineEvidence::either},  // "μ13" in UTF-8
        {"Caf\xc3\xa9,1", LineEvidence::either},  // "Café", or "Cafﾃｩ"
        {"P\xff,1", LineEvidence::neither},
        {"\x81,\xe6\xb8", LineEvidence::neither},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(command::readers::weigh_line(c.line), c.evidence)
            << testing::PrintToString(c.line);
    }
}

// The encoding is found from the evidence of all the lines, not decided by one of them: a
// stray byte is a fault of its row, which is marked and named, and the other rows keep their
// names; lines of half-width katakana that happen to be valid UTF-8 stay katakana in a code
// page 932 file; in a file of both, each line that is clearly one is read as what it is.
// The single reading, the reading in small blocks and the reading in parts agree.
TEST(TextTable, OneFaultyLineDoesNotDecideTheFile) {
    struct Case {
        std::string name;
        std::string bytes;
        bool utf8;
        std::string names;  // the first field of each row, joined by "|"
        int64_t replaced;
        int64_t first_line;
        int64_t first_row;
    };
    std::string utf8_file;
    std::string utf8_names;
    for (int i = 1; i <= 60; ++i) {
        const bool stray = i == 11;
        utf8_file += "測点" + std::to_string(i) + (stray ? "\xff" : "") + ",1.5,2.5,3\r\n";
        if (i == 5) utf8_file += "\r\n  \r\n";  // blank lines: row and line part
        utf8_names += (i > 1 ? "|" : "") + ("測点" + std::to_string(i)) + (stray ? "\uFFFD" : "");
    }
    std::string katakana_file;
    std::string katakana_names;
    for (int i = 1; i <= 20; ++i) {
        const std::string name = (i % 2 ? "ﾎｼ" : "ﾐｷ") + std::to_string(i);
        katakana_file += platform::text::utf8_to_cp932(name) + ",1,2,3\n";
        katakana_names += (i > 1 ? "|" : "") + name;
    }
    const std::string sjis = platform::text::utf8_to_cp932("測点");
    const Case cases[] = {
        {"a stray byte in one row of a UTF-8 file", utf8_file, true, utf8_names, 1, 13, 11},
        {"half-width katakana pairs in a code page 932 file", katakana_file, false, katakana_names,
         0, 0, 0},
        {"the same after a line of kanji", sjis + ",0,0,0\n" + katakana_file, false,
         "測点|" + katakana_names, 0, 0, 0},
        {"both encodings, more UTF-8", "測点,1\n" + sjis + "A,2\n基準,3\nP\xff,4\n", true,
         "測点|測点A|基準|P\uFFFD", 1, 4, 4},
        {"both encodings, more code page 932", sjis + ",1\n測点B,2\n" + sjis + "C,3\nP\xff,4\n",
         false, "測点|測点B|測点C|P\uFFFD", 1, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        command::readers::ReadOptions one, small, parts;
        one.threads = small.threads = 1;
        small.block_size = 7;
        small.shortcuts = false;
        parts.threads = 3;
        parts.bytes_per_thread = 0;
        for (const command::readers::ReadOptions& options : {one, small, parts}) {
            const TextTable t = parse_text_table(c.bytes, options);
            std::string names;
            for (int32_t r = 0; r < t.rows(); ++r)
                names += (r > 0 ? "|" : "") + std::string(t.field(r, 0));
            EXPECT_EQ(names, c.names);
            EXPECT_EQ(t.utf8(), c.utf8);
            EXPECT_EQ(t.replaced_lines(), c.replaced);
            EXPECT_EQ(t.first_replaced_line(), c.first_line);
            EXPECT_EQ(t.first_replaced_row(), c.first_row);
        }
    }
}

// Files of random lines: comma lines and blank-separated ones, code page 932 names, broken
// bytes, UTF-8 text, a byte-order mark, blank lines, NUL bytes, every line ending, lines
// longer than a block.
std::vector<std::string> random_text_files() {
    std::mt19937 gen(90210);
    const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    const std::string pieces[] = {
        "P1",
        "100.5",
        "-12345.678",
        " ",
        "  ",
        "\t",
        ",",
        ",,",
        "x",
        platform::text::utf8_to_cp932("測点"),
        platform::text::utf8_to_cp932("ｱ"),
        "\x81",
        "\xff",
        "\xe6\xb8\xac",
        "\xEF\xBB\xBF",
        std::string(1, '\0'),
        "\x82\xa0",
        std::string(70, 'y'),
    };
    const std::string ends[] = {"\r\n", "\n", "\r", "\r\r\n", ""};
    std::vector<std::string> files;
    for (int f = 0; f < 150; ++f) {
        std::string text;
        // Some files of one kind of text only: plain ASCII, code page 932, UTF-8.
        const int only = pick(4);
        const int lines = pick(30);
        for (int i = 0; i < lines; ++i) {
            const int count = pick(8);
            for (int k = 0; k < count; ++k) {
                int p = pick(static_cast<int>(std::size(pieces)));
                if (only == 1 && p >= 9) p %= 9;
                if (only == 2 && p >= 11) p = 9;
                if (only == 3 && p >= 9) p = 13;
                text += pieces[p];
            }
            text += ends[pick(5)];
        }
        files.push_back(text);
    }
    return files;
}

std::string outcome(const std::function<TextTable()>& read) {
    try {
        const TextTable t = read();
        std::string out = std::to_string(t.columns()) + " " + std::to_string(t.replaced_lines()) +
                          " " + std::to_string(t.first_replaced_line()) + (t.utf8() ? " utf8" : "");
        for (int32_t r = 0; r < t.rows(); ++r) {
            out += "\n" + t.number_text(r);
            for (int32_t i = 0; i < t.field_count(r); ++i)
                out += "|" + std::string(t.field(r, i));
        }
        return out;
    } catch (const platform::runtime::RuntimeError& e) {
        return "error " + std::to_string(e.number()) + " " + e.description();
    }
}

// The reader's rules read plainly: the file's encoding from the evidence of all its lines,
// then each line decoded in its own encoding or, when it tells none, the file's; a blank one
// left out, a comma line split at every comma, any other at runs of spaces. The same form
// as outcome().
std::string by_the_rules(const std::string& bytes) {
    const std::vector<std::string_view> lines = platform::text::split_lines(bytes);
    command::readers::EncodingProbe probe;
    std::vector<command::readers::LineEvidence> evidence;
    const auto high = [](std::string_view line) {
        return std::any_of(line.begin(), line.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        evidence.push_back(high(lines[i]) ? probe.see(lines[i], static_cast<int64_t>(i) + 1)
                                          : command::readers::LineEvidence::either);
    }
    command::readers::LineDecoder decoder;
    std::string rows;
    size_t columns = 2;
    int row = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        decoder.set_encoding(command::readers::reading_of(evidence[i], probe.encoding()));
        const std::string s(decoder.decode(lines[i], static_cast<int64_t>(i) + 1));
        if (s.find_first_not_of(" \t") == std::string::npos) continue;
        std::vector<std::string> fields;
        if (s.find(',') != std::string::npos) {
            size_t start = 0;
            for (size_t at; (at = s.find(',', start)) != std::string::npos; start = at + 1)
                fields.push_back(s.substr(start, at - start));
            fields.push_back(s.substr(start));
        } else {
            std::istringstream words(s);
            for (std::string w; std::getline(words, w, ' ');)
                if (!w.empty()) fields.push_back(w);
        }
        columns = std::max(columns, fields.size() + 1);
        rows += "\n" + std::to_string(++row);
        for (const std::string& f : fields)
            rows += "|" + f;
    }
    return std::to_string(columns) + " " + std::to_string(decoder.replaced_lines()) + " " +
           std::to_string(decoder.first_replaced_line()) +
           (probe.encoding() == command::readers::Encoding::utf8 ? " utf8" : "") + rows;
}

// Comma lines are cut and decoded straight into the table, any other line is decoded whole
// and split, and the file goes by in blocks; in blocks of any size, both ways give the table
// the reader's rules give.
TEST(TextTable, CuttingLinesInBlocksGivesWhatSplittingThemGives) {
    for (const std::string& bytes : random_text_files()) {
        command::readers::ReadOptions general;
        general.shortcuts = false;
        general.block_size = size_t{1} << 20;
        const std::string expected = outcome([&] { return parse_text_table(bytes, general); });
        ASSERT_EQ(expected, by_the_rules(bytes)) << testing::PrintToString(bytes);
        for (size_t block : {size_t{1}, size_t{5}, size_t{64}, size_t{256} << 10}) {
            command::readers::ReadOptions options;
            options.block_size = block;
            ASSERT_EQ(outcome([&] { return parse_text_table(bytes, options); }), expected)
                << testing::PrintToString(bytes) << " in blocks of " << block;
        }
    }
}

// The numbers a table keeps for its rows, and what each row's coordinates read as.
std::string kept_numbers(TextTable t) {
    command::PointTable table;
    auto numbers = t.take_numbers();
    table.adopt(t.take_cells(), 1, {1, 3, 2, 4}, numbers);
    std::string out;
    for (int32_t r = 0; r <= table.last_row(); ++r) {
        out += table.numbers(r) != nullptr ? "k" : "-";
        try {
            const command::readers::PointValues v = command::readers::read_point_values(table, r);
            out.append(reinterpret_cast<const char*>(&v), sizeof v);
        } catch (const platform::runtime::RuntimeError& e) {
            out += std::to_string(e.number());
        }
    }
    return out;
}

// A file gone through in parts, side by side on threads of their own, gives what one
// reading gives: the rows, their numbers and the numbers kept, the columns, the encoding
// found from all the lines (a guess of UTF-8 overturned in a later part, a byte-order mark
// that makes a file UTF-8 whatever follows), the lines with bytes that are no text and the
// first of them, blank lines and CR LF at the edges of the parts, long lines, and the
// failure of a line beyond a limit, named by its line.
TEST(TextTable, ReadingInPartsGivesWhatOneReadingGives) {
    std::vector<std::string> files = random_text_files();
    const std::string sjis = platform::text::utf8_to_cp932("測点,1.5,2.5,3\r\n");
    std::string utf8, cp932, blanks;
    for (int i = 0; i < 40; ++i) {
        utf8 += "測点" + std::to_string(i) + ",1.5,-2.25,3\n";
        cp932 += sjis;
        blanks += i % 3 == 0 ? "  \t\r\n" : "\r";
    }
    files.push_back(utf8 + sjis + utf8);
    files.push_back(utf8 + cp932 + "x\xff\n" + utf8);
    files.push_back(cp932 + utf8 + blanks + cp932);
    files.push_back("\xEF\xBB\xBF" + utf8 + "\xff,1,2\n" + sjis + utf8);
    files.push_back("\xEF\xBB\xBF  \r\n" + blanks + "P1 1 2 3\n" + blanks);
    files.push_back(blanks + "P,1,2,3" + blanks + "Q 1 2" + blanks);
    files.push_back(utf8 + std::string(100, ',') + "\n" + std::string(3000, 'x') + ",1,2,3\n" +
                    cp932);
    std::string widest = "x";
    for (int i = 1; i < TextTable::kMaxColumns - 1; ++i)
        widest += ",x";
    files.push_back(cp932 + widest + "\n" + cp932);
    files.push_back(cp932 + widest + ",x\n" + cp932);
    files.push_back(cp932 + "a" + std::string(TextTable::kMaxColumns, ' ') + widest + " x\n");
    files.push_back("");
    files.push_back(cp932 + "\x1a");
    files.push_back(utf8 + "\r\n\x1a\x1a");
    for (const std::string& bytes : files) {
        command::readers::ReadOptions one;
        one.threads = 1;
        const std::string expected = outcome([&] { return parse_text_table(bytes, one); });
        std::string numbers;
        if (!expected.starts_with("error")) numbers = kept_numbers(parse_text_table(bytes, one));
        for (size_t threads : {2, 3, 7}) {
            for (bool shortcuts : {true, false}) {
                command::readers::ReadOptions parts;
                parts.threads = threads;
                parts.bytes_per_thread = 0;
                parts.shortcuts = shortcuts;
                one.shortcuts = shortcuts;
                ASSERT_EQ(outcome([&] { return parse_text_table(bytes, parts); }),
                          outcome([&] { return parse_text_table(bytes, one); }))
                    << testing::PrintToString(bytes) << " in " << threads << " parts";
                if (!numbers.empty() && shortcuts) {
                    ASSERT_EQ(kept_numbers(parse_text_table(bytes, parts)), numbers)
                        << testing::PrintToString(bytes) << " in " << threads << " parts";
                }
            }
        }
    }
}

// A file large enough is read on several threads, each its share of the file; the table is
// the one a single reading of the same bytes gives.
TEST(TextTable, AFileReadOnThreadsIsTheTableOfOneReading) {
    test_support::TempDir dir;
    std::string bytes;
    const std::string name = platform::text::utf8_to_cp932("測点");
    for (int i = 0; i < 40000; ++i) {
        bytes += (i % 5 == 0 ? name : std::string("P")) + std::to_string(i) + "," +
                 std::to_string(i % 977) + ".125,-" + std::to_string(i % 89) + ".5," +
                 (i % 7 == 0 ? "" : "12.75") + (i % 1000 == 999 ? "\r\n\r\n" : "\r\n");
    }
    command::readers::ReadOptions one, parts;
    one.threads = 1;
    parts.threads = 3;
    parts.bytes_per_thread = 1 << 18;
    ASSERT_GT(bytes.size(), 3 * parts.bytes_per_thread);
    const auto path = dir.write("large.csv", bytes);
    const TextTable t = read_text_table(path, parts);
    EXPECT_EQ(t.rows(), 40000);
    EXPECT_EQ(t.field(39995, 0), "測点39995");
    EXPECT_EQ(outcome([&] { return read_text_table(path, parts); }),
              outcome([&] { return parse_text_table(bytes, one); }));
    EXPECT_EQ(kept_numbers(read_text_table(path, parts)),
              kept_numbers(parse_text_table(bytes, one)));
    // On as many threads as the machine runs, the file read in shares of the default size.
    EXPECT_EQ(outcome([&] { return read_text_table(path); }),
              outcome([&] { return parse_text_table(bytes, one); }));
}

// The outcome of reading a row's coordinates: the values, bit for bit, or the failure.
std::string coordinates(const std::function<command::readers::PointValues()>& read) {
    try {
        const command::readers::PointValues v = read();
        std::string bits(sizeof v, '\0');
        std::memcpy(bits.data(), &v, sizeof v);
        return bits;
    } catch (const platform::runtime::RuntimeError& e) {
        return std::to_string(e.number()) + " " + e.description();
    }
}

// Rows of four fields have X, Y and the elevation read as they are cut; the numbers kept
// are what the texts give the preview and the plot, and so are their failures.
TEST(TextTable, NumbersKeptAreWhatTheTextsRead) {
    std::vector<std::string> files;
    std::mt19937 gen(777);
    const char* numbers[] = {"100.5",
                             "-12345.678",
                             "0",
                             "-0",
                             "+3",
                             ".5",
                             "7.",
                             "1e3",
                             "",
                             " 4",
                             "abc",
                             "1,5",
                             "123456789012345",
                             "1234567890123456",
                             "3e200",
                             "200000000",
                             "-99999999.999"};
    for (int f = 0; f < 40; ++f) {
        std::string text;
        for (int i = 0; i < 30; ++i) {
            text += gen() % 2 ? "P" : platform::text::utf8_to_cp932("測点");
            const int fields = gen() % 8 == 0 ? 4 : 3;
            for (int k = 0; k < fields; ++k)
                text += std::string(",") + numbers[gen() % std::size(numbers)];
            text += "\r\n";
        }
        files.push_back(text);
    }
    size_t kept = 0;
    for (const std::string& bytes : files) {
        TextTable t = parse_text_table(bytes);
        command::PointTable table;
        auto numbers = t.take_numbers();
        table.adopt(t.take_cells(), 1, {1, 3, 2, 4}, numbers);
        for (int32_t r = 0; r <= table.last_row(); ++r) {
            kept += table.numbers(r) != nullptr;
            ASSERT_EQ(
                coordinates([&] { return command::readers::read_point_values(table, r); }),
                coordinates([&] { return command::readers::read_point_values(table.row(r)); }))
                << "row " << r << " of " << testing::PrintToString(bytes);
        }
    }
    EXPECT_GT(kept, 100u);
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
        EXPECT_TRUE(e.description().starts_with("ファイルの 3 行目: ")) << e.description();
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
