// Version blocks: the block a library declares, read back from its ELF file, and the version
// resource of Windows program files; damaged files of both kinds have no version.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/version/version.h"
#include "platform/version/version_block.h"
#include "tests/platform/pe_builder.h"

// Embeds a version block in this test program's own file, which ReadsTheBlockALibraryDeclares
// reads back through /proc/self/exe; the non-ASCII description exercises the code page conversion.
TESSARK_VERSION_BLOCK("1, 2, 3, 4", "5, 6, 7, 8", "Version reader test 日本");

namespace fs = std::filesystem;
using namespace platform::version;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test a fresh temporary folder for the files it writes, which TearDown removes with
// its contents.
class VersionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tessark-version-XXXXXX").string();
        // ASSERT stops the test in SetUp, so no test body runs without a folder.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    // The three query steps for one value; nullopt when any step fails.
    static std::optional<std::string> query(const fs::path& file, const std::string& path) {
        // A size of 0 means the file has no readable block, and the buffer is then made exactly
        // that size for file_version_info.
        uint32_t size = file_version_info_size(file.c_str());
        if (size == 0) return std::nullopt;
        std::vector<char> info(size);
        if (!file_version_info(file.c_str(), size, info.data())) return std::nullopt;
        const char* value = nullptr;
        uint32_t length = 0;
        if (!query_version_value(info.data(), path, &value, &length)) return std::nullopt;
        // The value is copied by its reported length, so it need not end in a null byte.
        return std::string(value, length);
    }

    fs::path dir_;
};

// Both paths name the 041104b0 string table, the only table these blocks declare apart from the
// 040904b0 file further down.
const std::string kFile = "\\StringFileInfo\\041104b0\\FileVersion";
const std::string kProduct = "\\StringFileInfo\\041104b0\\ProductVersion";

TEST_F(VersionTest, ReadsTheBlockALibraryDeclares) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(query(self, kFile), "1, 2, 3, 4");
    EXPECT_EQ(query(self, kProduct), "5, 6, 7, 8");
    // Texts come out in code page 932.
    EXPECT_EQ(query(self, "\\StringFileInfo\\041104B0\\filedescription"),
              "Version reader test \x93\xFA\x96\x7B");
    // The lookup above matched despite its different letter case, but an unknown table, an
    // undeclared key and the Translation value give nullopt.
    EXPECT_EQ(query(self, "\\StringFileInfo\\040904b0\\FileVersion"), std::nullopt);
    EXPECT_EQ(query(self, "\\StringFileInfo\\041104b0\\Comments"), std::nullopt);
    EXPECT_EQ(query(self, "\\VarFileInfo\\Translation"), std::nullopt);
}

TEST_F(VersionTest, ReadsTheVersionResourceOfProgramFiles) {
    // Builds the program file once per value of pe_file's last argument, overwriting prog.exe each
    // time, and both must give the same texts.
    for (bool wide : {false, true}) {
        const fs::path p = write(
            "prog.exe",
            test_pe::pe_file(test_pe::version_data(u"041104b0", {{u"CompanyName", u"会社"},
                                                                 {u"FileVersion", u"2, 0, 2, 6"},
                                                                 {u"ProductVersion", u"2, 0"}}),
                             wide));
        EXPECT_EQ(query(p, kFile), "2, 0, 2, 6");
        EXPECT_EQ(query(p, kProduct), "2, 0");
        // Texts of the program file come out in the same code page as the library's description.
        EXPECT_EQ(query(p, "\\StringFileInfo\\041104b0\\CompanyName"), "\x89\xEF\x8E\xD0");
    }
    // A file whose only table is 040904b0 answers for that table alone: kFile does not fall back
    // to it.
    const fs::path other = write(
        "us.exe", test_pe::pe_file(test_pe::version_data(u"040904b0", {{u"FileVersion", u"1"}})));
    EXPECT_EQ(query(other, kFile), std::nullopt);
    EXPECT_EQ(query(other, "\\StringFileInfo\\040904b0\\FileVersion"), "1");
}

// The version of bytes in memory, through the same readers as files.
std::optional<std::string> version_in(const std::string& bytes) {
    // Reads from memory rather than a file, so the truncation and corruption loops below need no
    // disk writes; the map is keyed by table and value name.
    auto tables = read_tables(MemorySource(bytes));
    if (!tables) return std::nullopt;
    auto it = tables->find({"041104b0", "FileVersion"});
    if (it == tables->end()) return std::nullopt;
    return it->second;
}

TEST_F(VersionTest, DamagedAndForeignFilesHaveNoVersion) {
    const std::string pe =
        test_pe::pe_file(test_pe::version_data(u"041104b0", {{u"FileVersion", u"9, 9, 9, 9"}}));
    const std::string elf = read_file(fs::read_symlink("/proc/self/exe"));
    // These baselines show that the reader works on the intact bytes, so every nullopt below comes
    // from the damage alone.
    ASSERT_EQ(version_in(pe), "9, 9, 9, 9");
    ASSERT_EQ(version_in(elf), "1, 2, 3, 4");
    ASSERT_EQ(query(write("whole.exe", pe), kFile), "9, 9, 9, 9");

    // Every truncation of the program file, and a spread of truncations of the library.
    for (size_t n = 0; n < pe.size(); ++n)
        EXPECT_EQ(version_in(pe.substr(0, n)), std::nullopt) << n;
    // Cuts the library at fixed small lengths, at half and at 64 bytes short of the end, because
    // cutting at every length would take too long for a file this size.
    for (size_t n : {size_t{0}, size_t{3}, size_t{52}, size_t{64}, size_t{4096}, elf.size() / 2,
                     elf.size() - 64})
        EXPECT_EQ(version_in(elf.substr(0, n)), std::nullopt) << n;
    // Checks the same half-file cut through the file API, not only through MemorySource.
    EXPECT_EQ(query(write("cut.so", elf.substr(0, elf.size() / 2)), kFile), std::nullopt);

    // Header and directory fields pointing anywhere: each overwritten with extreme values.
    for (size_t at = 0; at + 4 <= pe.size(); at += 2) {
        // Overwrites a 32-bit field at every even offset with each of four extremes, four variants
        // per offset; the result is ignored, since only an orderly return is required.
        for (uint32_t v : {0u, 0xFFFFu, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
            std::string bad = pe;
            test_pe::put32(bad, at, v);
            version_in(bad);  // must neither crash nor read out of bounds
        }
    }
    // ELF section table pointers and counts beyond the file.
    for (size_t at : {size_t{0x28}, size_t{0x3A}, size_t{0x3C}, size_t{0x3E}}) {
        std::string bad = elf;
        // The field at 0x28 gets eight 0xFF bytes and the others two, so each takes its largest
        // value.
        for (size_t i = 0; i < (at == 0x28 ? 8u : 2u); ++i)
            bad[at + i] = '\xFF';
        EXPECT_EQ(version_in(bad), std::nullopt) << at;
    }

    // Plain text, an empty file, a missing file, a folder and a null name all end at the size
    // step.
    EXPECT_EQ(query(write("text.txt", "just some text\n"), kFile), std::nullopt);
    EXPECT_EQ(query(write("empty", ""), kFile), std::nullopt);
    EXPECT_EQ(query(dir_ / "missing.dll", kFile), std::nullopt);
    EXPECT_EQ(query(dir_, kFile), std::nullopt);  // a folder
    EXPECT_EQ(file_version_info_size(nullptr), 0u);
}

// Checks that the buffer size and the query path are validated, not only the file contents.
TEST_F(VersionTest, InformationBufferIsCheckedToo) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const uint32_t size = file_version_info_size(self.c_str());
    // A block larger than 12 bytes is required first, so that size - 1 below cannot wrap around to
    // a huge value.
    ASSERT_GT(size, 12u);
    std::vector<char> info(size);
    // One byte short of the reported size is refused instead of being filled partly.
    EXPECT_FALSE(file_version_info(self.c_str(), size - 1, info.data()));
    ASSERT_TRUE(file_version_info(self.c_str(), size, info.data()));
    const char* v = nullptr;
    uint32_t n = 0;
    // A bare value name and a table path without a value name both fail: only a full path of table
    // and value name finds a text.
    EXPECT_FALSE(query_version_value(info.data(), "FileVersion", &v, &n));
    EXPECT_FALSE(query_version_value(info.data(), "\\StringFileInfo\\041104b0", &v, &n));
    std::vector<char> junk(64, 'x');
    // A buffer that no file_version_info call produced is refused too.
    EXPECT_FALSE(query_version_value(junk.data(), kFile, &v, &n));
}

}  // namespace
