// Lines and whole files: every line ending, lines across buffer boundaries, binary data,
// size limits instead of exhausted memory, and a replaced file that is either old or new.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/text/file.h"
#include "platform/text/lines.h"
#include "test_support.h"

using namespace platform::text;
using test_support::error_of;
using test_support::read_bytes;
using test_support::TempDir;

namespace {

using Lines = std::vector<std::string>;

Lines split(std::string_view data, LineEnds ends) {
    Lines out;
    for (std::string_view l : split_lines(data, ends))
        out.emplace_back(l);
    return out;
}

// Every line of the file, through the reader's copying `next` (Line = std::string) or its
// view that is valid until the next line, copied at once (Line = std::string_view).
template <class Line>
Lines read_all_as(const std::filesystem::path& p, LineReader::Options options) {
    LineReader reader(p, options);
    Lines out;
    for (Line line; reader.next(line);)
        out.emplace_back(line);
    EXPECT_EQ(reader.lines_read(), out.size());
    return out;
}

Lines read_all(const std::filesystem::path& p, LineReader::Options options) {
    return read_all_as<std::string>(p, options);
}

Lines read_all_views(const std::filesystem::path& p, LineReader::Options options) {
    return read_all_as<std::string_view>(p, options);
}

struct SplitCase {
    std::string data;
    Lines any;      // LineEnds::any
    Lines cr_crlf;  // LineEnds::cr_crlf
};

const SplitCase kSplitCases[] = {
    {"", {}, {}},
    {"a", {"a"}, {"a"}},
    {"a\r\n", {"a"}, {"a"}},
    {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, {"a", "b", "c\nd"}},
    {"\r\n\r\n", {"", ""}, {"", ""}},
    {"a\r\r\nb", {"a", "", "b"}, {"a", "", "b"}},
    {"\n", {""}, {"\n"}},
    {"\n\r", {"", ""}, {"\n"}},
    {"x\r", {"x"}, {"x"}},
    {std::string("\0\xff\r\x82\0", 5),
     {std::string("\0\xff", 2), std::string("\x82\0", 2)},
     {std::string("\0\xff", 2), std::string("\x82\0", 2)}},
};

}  // namespace

TEST(SplitLines, EndsLinesAtCrLfAndCrLf) {
    for (const auto& c : kSplitCases) {
        EXPECT_EQ(split(c.data, LineEnds::any), c.any) << testing::PrintToString(c.data);
        EXPECT_EQ(split(c.data, LineEnds::cr_crlf), c.cr_crlf) << testing::PrintToString(c.data);
    }
}

TEST(LineReader, ReadsWhatSplitLinesSplitsWhateverTheBufferSize) {
    TempDir dir;
    // Every case, and all of them joined, read through buffers small enough that a CR LF
    // pair and a line are cut at every possible place.
    std::vector<std::string> inputs;
    std::string joined;
    for (const auto& c : kSplitCases) {
        inputs.push_back(c.data);
        joined += c.data + "\r\n";
    }
    inputs.push_back(joined);
    for (const std::string& data : inputs) {
        const auto path = dir.write("in.txt", data);
        for (size_t buffer : {1, 2, 3, 7, 65536}) {
            for (LineEnds ends : {LineEnds::any, LineEnds::cr_crlf}) {
                const LineReader::Options options{ends, LineReader::kDefaultMaxLine, buffer};
                EXPECT_EQ(read_all(path, options), split(data, ends))
                    << testing::PrintToString(data) << " buffer " << buffer;
                EXPECT_EQ(read_all_views(path, options), split(data, ends))
                    << testing::PrintToString(data) << " buffer " << buffer;
            }
        }
    }
}

TEST(LineReader, LongLinesAndTheLineLimit) {
    TempDir dir;
    const std::string big(3'000'000, 'x');
    const auto path = dir.write("big.txt", "a\n" + big + "\r\nb");
    EXPECT_EQ(read_all(path, {LineEnds::any, LineReader::kDefaultMaxLine, 4096}),
              (Lines{"a", big, "b"}));
    EXPECT_EQ(read_all_views(path, {LineEnds::any, LineReader::kDefaultMaxLine, 4096}),
              (Lines{"a", big, "b"}));
    LineReader limited(path, {LineEnds::any, 1'000'000, 4096});
    std::string line;
    ASSERT_TRUE(limited.next(line));
    EXPECT_EQ(error_of([&] { limited.next(line); }), 7);
    LineReader limited_views(path, {LineEnds::any, 1'000'000, 4096});
    std::string_view view;
    ASSERT_TRUE(limited_views.next(view));
    EXPECT_EQ(error_of([&] { limited_views.next(view); }), 7);
}

TEST(LineReader, OpeningFailuresAreRunTimeErrors) {
    TempDir dir;
    EXPECT_EQ(error_of([&] { LineReader r(dir / "missing.txt"); }), 53);
    EXPECT_EQ(error_of([&] { LineReader r(dir.path()); }), 75);
    EXPECT_EQ(error_of([&] { LineReader r(dir / "missing" / "x.txt"); }), 76);
    // A named pipe is no coordinate file: refused at once, not waited on for a writer.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(error_of([&] { LineReader r(dir / "pipe"); }), 75);
    EXPECT_EQ(error_of([&] { read_file(dir / "pipe", 10); }), 75);
}

TEST(ReadFile, ReportsTooLargeInsteadOfReadingOn) {
    TempDir dir;
    const auto path = dir.write("f.bin", std::string("\0\x01\xff", 3));
    EXPECT_EQ(read_file(path, 3), std::string("\0\x01\xff", 3));
    EXPECT_EQ(error_of([&] { read_file(path, 2); }), 7);
    // A device that never ends is stopped at the limit too.
    EXPECT_EQ(error_of([] { read_file("/dev/zero", 1 << 20); }), 7);
    EXPECT_EQ(read_file(dir.write("empty", ""), 0), "");
    EXPECT_EQ(error_of([&] { read_file(dir / "missing", 10); }), 53);
    EXPECT_EQ(error_of([&] { read_file(dir.path(), 10); }), 75);
}

TEST(ReplaceFile, CreatesOrReplacesKeepingThePermissions) {
    TempDir dir;
    const auto path = dir / "Vantrel.ini";
    replace_file(path, "new\r\n");
    EXPECT_EQ(read_bytes(path), "new\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    replace_file(path, "newer");
    EXPECT_EQ(read_bytes(path), "newer");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.file_count(), 1u);  // no temporary file left

    // Through a link the file it points at is replaced and the link stays.
    const auto link = dir / "link.ini";
    std::filesystem::create_symlink(path, link);
    replace_file(link, "via link");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_bytes(path), "via link");
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    const auto path = dir.write("Vantrel.ini", "old content");
    {
        test_support::FileSizeLimit limit(1000);
        EXPECT_EQ(error_of([&] { replace_file(path, std::string(5000, 'n')); }), 61);
    }
    EXPECT_EQ(read_bytes(path), "old content");
    EXPECT_EQ(dir.file_count(), 1u);
    EXPECT_EQ(error_of([&] { replace_file(dir / "no-folder" / "x.ini", "x"); }), 76);
    // A folder where the file should be does not become a file either.
    std::filesystem::create_directory(dir / "sub");
    EXPECT_EQ(error_of([&] { replace_file(dir / "sub", "x"); }), 75);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
}
