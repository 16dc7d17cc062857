// Lines and whole files: every line ending, lines across buffer boundaries, binary data,
// size limits instead of exhausted memory, and a replaced file that is either old or new.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/file.h"
#include "platform/text/file_parts.h"
#include "platform/text/line_blocks.h"
#include "platform/text/lines.h"
#include "platform/text/posix_file.h"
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

// Every case of kSplitCases, and all of them joined.
std::vector<std::string> split_inputs() {
    std::vector<std::string> inputs;
    std::string joined;
    for (const auto& c : kSplitCases) {
        inputs.push_back(c.data);
        joined += c.data + "\r\n";
    }
    inputs.push_back(joined);
    return inputs;
}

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
    for (const std::string& data : split_inputs()) {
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

// Every line of the blocks, found by scan_line, and checks on each block: it ends after a
// line ending (the last one may end with the file), never between the CR and LF of one.
template <class Source>
Lines scanned_lines(const Source& source, LineBlocks::Options options, size_t* blocks = nullptr) {
    LineBlocks reader(source, options);
    Lines out;
    std::string_view block;
    uint32_t cuts[4];
    char last = 0;
    while (reader.next(block)) {
        if (blocks) ++*blocks;
        EXPECT_FALSE(block.empty());
        EXPECT_FALSE(last == '\r' && block.front() == '\n') << "a CR LF cut in two";
        last = block.back();
        for (size_t at = 0; at < block.size();) {
            const LineScan scan = scan_line(block, at, ',', cuts, 4);
            const std::string_view line = block.substr(at, scan.length);
            out.emplace_back(line);
            // Its separators and bytes from 0x80 up, as a look at each byte finds them.
            size_t commas = 0;
            size_t first_high = std::string_view::npos, last_high = 0;
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] == ',') {
                    if (commas < 4) {
                        EXPECT_EQ(cuts[commas], i);
                    }
                    ++commas;
                }
                if (static_cast<unsigned char>(line[i]) >= 0x80) {
                    if (first_high == std::string_view::npos) first_high = i;
                    last_high = i;
                }
            }
            EXPECT_EQ(scan.separators, commas);
            EXPECT_EQ(scan.high, first_high != std::string_view::npos);
            if (scan.high) {
                EXPECT_EQ(scan.first_high, first_high);
                EXPECT_EQ(scan.last_high, last_high);
            }
            at = scan.next;
        }
    }
    return out;
}

TEST(LineBlocks, HandOutTheLinesSplitLinesSplitsWhateverTheBlockSize) {
    std::vector<std::string> inputs = split_inputs();
    inputs.push_back("a,b\xff,c\r\n" + std::string(40, ',') + "\xe6\r" + std::string(100, 'z'));
    TempDir dir;
    for (const std::string& data : inputs) {
        const auto path = dir.write("in.txt", data);
        for (size_t block : {1, 2, 3, 7, 17, 65536}) {
            const LineBlocks::Options options{block, LineReader::kDefaultMaxLine};
            EXPECT_EQ(scanned_lines(std::string_view(data), options), split(data, LineEnds::any))
                << testing::PrintToString(data) << " block " << block;
            EXPECT_EQ(scanned_lines(path, options), split(data, LineEnds::any))
                << testing::PrintToString(data) << " block " << block;
        }
    }
}

// Files of older survey software end with Ctrl-Z: the mark as the last byte is no line.
TEST(LineBlocks, AnEndOfFileMarkAsTheLastByteIsLeftOut) {
    const struct {
        std::string data;
        Lines lines;
    } cases[] = {
        {"a,1\r\nb,2\r\n\x1a", {"a,1", "b,2"}},
        {"a,1\r\nb,2\x1a", {"a,1", "b,2"}},
        {"\x1a", {}},
        // Anywhere else it is a byte of the text.
        {"a\x1a\nb\n", {"a\x1a", "b"}},
        {"a\n\x1a\n", {"a", "\x1a"}},
        {"a\n\x1a\x1a", {"a", "\x1a"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto path = dir.write("in.txt", c.data);
        for (size_t block : {1, 2, 5, 65536}) {
            const LineBlocks::Options options{block, LineReader::kDefaultMaxLine};
            EXPECT_EQ(scanned_lines(std::string_view(c.data), options), c.lines)
                << testing::PrintToString(c.data) << " block " << block;
            EXPECT_EQ(scanned_lines(path, options), c.lines)
                << testing::PrintToString(c.data) << " block " << block;
        }
    }
}

TEST(LineBlocks, LongLinesTheLineLimitAndReadingAgain) {
    TempDir dir;
    const std::string big(3'000'000, 'x');
    const std::string data = "a\n" + big + "\r\nb";
    const auto path = dir.write("big.txt", data);
    size_t blocks = 0;
    EXPECT_EQ(scanned_lines(path, {4096, LineReader::kDefaultMaxLine}, &blocks),
              (Lines{"a", big, "b"}));
    EXPECT_GT(blocks, 2u);
    LineBlocks limited(path, {4096, 1'000'000});
    std::string_view block;
    ASSERT_TRUE(limited.next(block));
    EXPECT_EQ(error_of([&] {
                  while (limited.next(block)) {
                  }
              }),
              7);
    // A line of exactly the limit is read.
    LineBlocks exact(std::string_view(data), {4096, big.size()});
    size_t lines = 0;
    while (exact.next(block))
        lines += static_cast<size_t>(std::count(block.begin(), block.end(), '\n'));
    EXPECT_EQ(lines, 2u);
    // Read again from the start.
    LineBlocks again(path, {4096, LineReader::kDefaultMaxLine});
    ASSERT_TRUE(again.next(block));
    EXPECT_EQ(block, "a\n");
    again.rewind();
    ASSERT_TRUE(again.next(block));
    EXPECT_EQ(block, "a\n");
    EXPECT_EQ(again.size_hint(), data.size());
    EXPECT_EQ(error_of([&] { LineBlocks r(dir / "missing.txt"); }), 53);
    EXPECT_EQ(error_of([&] { LineBlocks r(dir.path()); }), 75);
}

// Parts for threads to go through side by side: together the bytes in order, each of whole
// lines (the lines of the parts are the lines of the bytes), none empty, never a CR LF cut.
TEST(SplitAtLines, PartsOfWholeLinesWhateverTheirNumber) {
    std::vector<std::string> inputs = split_inputs();
    inputs.push_back(std::string(1000, '\r') + "\n");
    inputs.push_back("a\r\n" + std::string(5000, 'x') + "\r\nb\r\nc");
    for (const std::string& data : inputs) {
        for (size_t n : {1, 2, 3, 5, 8, 64}) {
            const std::vector<std::string_view> parts = split_at_lines(data, n);
            EXPECT_LE(parts.size(), n);
            std::string joined;
            Lines lines;
            for (size_t i = 0; i < parts.size(); ++i) {
                EXPECT_FALSE(parts[i].empty());
                EXPECT_EQ(parts[i].data(), data.data() + joined.size()) << "not in order";
                if (i > 0) {
                    EXPECT_FALSE(parts[i - 1].back() == '\r' && parts[i].front() == '\n');
                }
                joined += parts[i];
                for (const std::string& line : split(std::string(parts[i]), LineEnds::any))
                    lines.push_back(line);
            }
            EXPECT_EQ(joined, data);
            EXPECT_EQ(lines, split(data, LineEnds::any)) << testing::PrintToString(data);
        }
    }
    EXPECT_TRUE(split_at_lines("", 4).empty());
    // Equal shares where the lines allow it.
    std::string even;
    for (int i = 0; i < 1000; ++i)
        even += "0123456789\n";
    for (std::string_view part : split_at_lines(even, 4))
        EXPECT_EQ(part.size(), even.size() / 4);
}

// A file cut into parts of whole lines without reading it whole: the cuts fall where they
// fall in the same bytes in memory, and each part read from the file in blocks gives its own
// lines; a cut that would have to look further than the longest line allowed gives nothing.
TEST(SplitFileAtLines, CutsAsTheBytesAreCutAndReadsEachPart) {
    TempDir dir;
    std::vector<std::string> inputs = split_inputs();
    std::string many;
    for (int i = 0; i < 50000; ++i)
        many += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\r");
    inputs.push_back(many);
    inputs.push_back(std::string(200000, 'x') + "\r\n" + many);
    for (size_t k = 0; k < inputs.size(); ++k) {
        const std::string& data = inputs[k];
        const auto path = dir.write("in" + std::to_string(k) + ".txt", data);
        const detail::UniqueFd fd = detail::open_for_reading(path);
        for (size_t n : {1, 2, 3, 8}) {
            const std::optional<std::vector<FilePart>> parts =
                split_file_at_lines(fd.get(), data.size(), n, LineReader::kDefaultMaxLine);
            ASSERT_TRUE(parts);
            const std::vector<std::string_view> expected = split_at_lines(data, n);
            ASSERT_EQ(parts->size(), expected.size());
            Lines lines;
            for (size_t i = 0; i < parts->size(); ++i) {
                const FilePart& p = (*parts)[i];
                EXPECT_EQ(p.begin, static_cast<uint64_t>(expected[i].data() - data.data()));
                EXPECT_EQ(p.end - p.begin, expected[i].size());
                LineBlocks blocks(fd.get(), p.begin, p.end, {4096, LineReader::kDefaultMaxLine});
                for (int pass = 0; pass < 2; ++pass) {
                    Lines part_lines;
                    std::string_view block;
                    while (blocks.next(block))
                        for (const std::string& line : split(std::string(block), LineEnds::any))
                            part_lines.push_back(line);
                    EXPECT_EQ(part_lines, split(std::string(expected[i]), LineEnds::any));
                    if (pass == 0) lines.insert(lines.end(), part_lines.begin(), part_lines.end());
                    blocks.rewind();
                }
            }
            EXPECT_EQ(lines, split(data, LineEnds::any)) << k << " in " << n << " parts";
        }
    }
    // The first line is longer than a cut may look.
    const std::string data = inputs.back();
    const auto path = dir.write("long.txt", data);
    const detail::UniqueFd fd = detail::open_for_reading(path);
    EXPECT_FALSE(split_file_at_lines(fd.get(), data.size(), 8, 50000));
    EXPECT_TRUE(split_file_at_lines(fd.get(), data.size(), 8, 300000));
    EXPECT_EQ(PaddedBytes("abc").view(), "abc");
    // Threads for a file: as many as asked, none for less than its share.
    EXPECT_EQ(part_count(100, 4, 10), 4u);
    EXPECT_EQ(part_count(25, 4, 10), 2u);
    EXPECT_EQ(part_count(5, 4, 10), 1u);
    EXPECT_GE(part_count(1u << 30, 0, 1u << 20), 1u);
    EXPECT_LE(part_count(1u << 30, 0, 1u << 20), 8u);
}

// Bound to one processor (as taskset binds a process), a file is read by one thread.
TEST(ReadFileInParts, ThreadsAreAsManyAsTheProcessorsToRunOn) {
    cpu_set_t was;
    ASSERT_EQ(::sched_getaffinity(0, sizeof was, &was), 0);
    int first = 0;
    while (!CPU_ISSET(first, &was))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    const size_t bound = part_count(uint64_t{1} << 30, 0, 1);
    ASSERT_EQ(::sched_setaffinity(0, sizeof was, &was), 0);
    EXPECT_EQ(bound, 1u);
    EXPECT_EQ(part_count(uint64_t{1} << 30, 0, 1),
              std::min<size_t>(static_cast<size_t>(CPU_COUNT(&was)), 8));
}

// Work the calling thread does while the parts run (meanwhile) runs once, on the calling
// thread, whether threads were started or not; its failure is raised once the parts have
// all ended, after a part's.
TEST(ReadFileInParts, TheCallingThreadWorksMeanwhile) {
    for (size_t threads : {size_t{1}, size_t{4}}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::atomic<int> parts = 0;
        int meanwhile = 0;
        std::thread::id where;
        run_parts(
            8, [&](size_t) { ++parts; }, threads,
            [&] {
                ++meanwhile;
                where = std::this_thread::get_id();
            });
        EXPECT_EQ(parts, 8);
        EXPECT_EQ(meanwhile, 1);
        EXPECT_EQ(where, std::this_thread::get_id());
        // A failure meanwhile waits for the parts; a part's failure comes first.
        parts = 0;
        const auto failed = [&](bool part_fails) {
            try {
                run_parts(
                    8,
                    [&](size_t i) {
                        ++parts;
                        if (part_fails && i == 3) throw std::runtime_error("part");
                    },
                    threads, [] { throw std::runtime_error("meanwhile"); });
            } catch (const std::runtime_error& e) {
                return std::string(e.what());
            }
            return std::string("none");
        };
        EXPECT_EQ(failed(false), "meanwhile");
        EXPECT_EQ(parts, 8);
        EXPECT_EQ(failed(true), "part");
    }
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
