// Private-profile files: the reading rules on a code page 932 fixture, writes that change one
// line and leave every other byte alone, the first run that creates the settings file, and
// files that are broken, huge or cannot be written.
#include <gtest/gtest.h>

#include <string>

#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "test_support.h"

using namespace platform::profile;
using platform::text::utf8_to_cp932;
using test_support::error_of;
using test_support::read_bytes;
using test_support::TempDir;

namespace {

const std::filesystem::path kFixture = TESSARK_TEST_DATA "/profile/Vantrel.ini";

// The fixture copied into a folder of the test's own.
struct FixtureCopy {
    TempDir dir;
    std::string original = read_bytes(kFixture);
    std::filesystem::path path = dir.write("Vantrel.ini", original);
};

// `text` with the first `from` replaced by `to`, all three given in UTF-8 and compared in
// code page 932.
std::string replaced(const std::string& bytes, const std::string& from, const std::string& to) {
    std::string out = bytes;
    const std::string f = utf8_to_cp932(from);
    const size_t at = out.find(f);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? out : out.replace(at, f.size(), utf8_to_cp932(to));
}

}  // namespace

TEST(ProfileRead, FollowsThePrivateProfileRules) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Tessark", "Pmark_1", "1.5"},        // blanks trimmed; the first of two keys wins
        {"TESSARK", "PMARK_2", "2.5"},        // names ignore case; the quotes go
        {"Tessark", "Pmark_3", ""},           // present but empty: no default
        {"Tessark", "標高文字高", "1.8"},     // code page 932 key, tabs around "="
        {"Tessark", "Pmark_4", "(default)"},  // only in the second "Tessark": not read
        {"Other", "Pmark_1", "9.9"},          //
        {" Other ", " Pmark_1 ", "9.9"},      // the caller's names are trimmed too
        {"ゾーン", "名前", "第一"},           // "]" and "[" bytes inside the header's characters
        {"Tessark", "以下は使われない", "(default)"},  // comments are no keys
        {"Missing", "Pmark_1", "(default)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_profile_string(kFixture, c.section, c.key, "(default)"), c.value)
            << c.section << "/" << c.key;
    }
    TempDir dir;
    EXPECT_EQ(read_profile_string(dir / "none.ini", "Tessark", "Pmark_1", "1.2"), "1.2");
    EXPECT_EQ(read_profile_string(dir.path(), "Tessark", "Pmark_1", "1.2"), "1.2");
}

TEST(ProfileRead, AcceptsEveryLineEnd) {
    const Profile p = Profile::parse("[A]\nx=1\ry=2\r\n[B]\rz=3");
    EXPECT_EQ(p.get("A", "x"), "1");
    EXPECT_EQ(p.get("A", "y"), "2");
    EXPECT_EQ(p.get("B", "z"), "3");
    EXPECT_EQ(p.serialize(), "[A]\nx=1\ry=2\r\n[B]\rz=3");
}

// A write changes the bytes of the keys it writes and nothing else: every other line keeps
// its own ending, a key written in place keeps its line's ending, and a line added takes the
// ending of the file's first line.
TEST(ProfileWrite, EveryLineKeepsItsOwnEnding) {
    struct Case {
        const char* what;
        const char* before;
        const char* section;
        const char* key;
        const char* after;
    };
    const Case cases[] = {
        {"a key in place", "[T]\nk=1\r\nj=2\r; note\n\n[O]\rz=3", "T", "j",
         "[T]\nk=1\r\nj=5\r; note\n\n[O]\rz=3"},
        {"a key in place on the last line", "[T]\nk=1\r\n[O]\rz=3", "O", "z",
         "[T]\nk=1\r\n[O]\rz=5"},
        {"a key added", "[T]\nk=1\r\n\r\n[O]\rz=3\r", "T", "n", "[T]\nk=1\r\nn=5\n\r\n[O]\rz=3\r"},
        {"a key added after a last line with no ending", "[T]\rk=1", "T", "n", "[T]\rk=1\rn=5\r"},
        {"a section added", "[T]\nk=1\n", "S", "n", "[T]\nk=1\n\n[S]\nn=5\n"},
        {"a section added to a file of one line", "; note", "S", "n",
         "; note\r\n\r\n[S]\r\nn=5\r\n"},
        {"a file with CR LF", "[T]\r\nk=1\r\n", "T", "n", "[T]\r\nk=1\r\nn=5\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Profile::parse(c.before).serialize(), c.before) << "read and written back";
        Profile p = Profile::parse(c.before);
        p.set(c.section, c.key, "5");
        EXPECT_EQ(p.serialize(), c.after);
    }
}

TEST(ProfileWrite, ReplacesAnExistingKeyInPlace) {
    FixtureCopy f;
    write_profile_string(f.path, "tessark", "PMARK_1", "2.0");
    EXPECT_EQ(read_bytes(f.path), replaced(f.original, " Pmark_1 = 1.5 ", "PMARK_1=2.0"));
    // The broken line and the second section are still there, byte for byte.
    write_profile_string(f.path, "ゾーン", "名前", "第二");
    EXPECT_EQ(read_bytes(f.path), replaced(replaced(f.original, " Pmark_1 = 1.5 ", "PMARK_1=2.0"),
                                           "名前=第一", "名前=第二"));
}

TEST(ProfileWrite, AddsKeysAfterTheLastKeyOfTheFirstSection) {
    FixtureCopy f;
    write_profile_string(f.path, "Tessark", "Pmark_4", "1.5");
    EXPECT_EQ(read_bytes(f.path),
              replaced(f.original, "Pmark_1=7.7\r\n", "Pmark_1=7.7\r\nPmark_4=1.5\r\n"));
    EXPECT_EQ(read_profile_string(f.path, "Tessark", "Pmark_4", ""), "1.5");
}

TEST(ProfileWrite, AddsNewSectionsAtTheEnd) {
    FixtureCopy f;
    write_profile_string(f.path, "新規", "キー", "値 ");
    EXPECT_EQ(read_bytes(f.path), f.original + utf8_to_cp932("\r\n[新規]\r\nキー=値 \r\n"));
    EXPECT_EQ(read_profile_string(f.path, "新規", "キー", ""), "値");
}

TEST(ProfileWrite, FirstRunCreatesTheSettingsFile) {
    TempDir dir;
    const auto path = dir / "Vantrel.ini";
    const char* keys[][2] = {{"Pmark_1", "1.2"},    {"Pmark_2", "1.2"},   {"Pmark_3", "2.0"},
                             {"Pmark_4", "2.0"},    {"Pmark_5", "1.5"},   {"Pmark_6", "1.5"},
                             {"標高文字高", "1.2"}, {"標高文字幅", "100"}};
    for (const auto& k : keys)
        write_profile_string(path, "Tessark", k[0], k[1]);
    EXPECT_EQ(read_bytes(path),
              "[Tessark]\r\nPmark_1=1.2\r\nPmark_2=1.2\r\nPmark_3=2.0\r\nPmark_4=2.0\r\n"
              "Pmark_5=1.5\r\nPmark_6=1.5\r\n"
              "\x95\x57\x8d\x82\x95\xb6\x8e\x9a\x8d\x82=1.2\r\n"
              "\x95\x57\x8d\x82\x95\xb6\x8e\x9a\x95\x9d=100\r\n");
    for (const auto& k : keys)
        EXPECT_EQ(read_profile_string(path, "Tessark", k[0], "x"), k[1]);
    EXPECT_EQ(dir.file_count(), 1u);
}

TEST(ProfileWrite, RefusesWhatCouldNotBeReadBack) {
    FixtureCopy f;
    const char* bad[][3] = {{"", "k", "v"},   {" ", "k", "v"},    {"a]b", "k", "v"},
                            {"S", "", "v"},   {"S", "a=b", "v"},  {"S", ";k", "v"},
                            {"S", "[k", "v"}, {"S", "k", "1\n2"}, {"S\r", "k", "v"},
                            {"S", "k", "€"}};
    for (const auto& b : bad) {
        EXPECT_EQ(error_of([&] { write_profile_string(f.path, b[0], b[1], b[2]); }), 5)
            << b[0] << "/" << b[1] << "/" << b[2];
    }
    EXPECT_EQ(error_of([&] { write_profile_string(f.path, "S", "k", std::string("a\0b", 3)); }), 5);
    EXPECT_EQ(read_bytes(f.path), f.original);
}

TEST(ProfileWrite, FailuresAreReportedAndLeaveTheOldFileWhole) {
    FixtureCopy f;
    {
        test_support::FileSizeLimit limit(f.original.size());  // one more line does not fit
        EXPECT_EQ(error_of([&] { write_profile_string(f.path, "Tessark", "Pmark_6", "1.5"); }), 61);
    }
    EXPECT_EQ(read_bytes(f.path), f.original);
    EXPECT_EQ(f.dir.file_count(), 1u);
    EXPECT_EQ(error_of([&] { write_profile_string(f.dir / "gone" / "V.ini", "T", "k", "v"); }), 76);
    // A file too large to read is not written over with a fresh one.
    const std::string huge(kMaxProfileBytes + 1, 'x');
    const auto big = f.dir.write("big.ini", huge);
    EXPECT_EQ(read_profile_string(big, "T", "k", "d"), "d");
    EXPECT_EQ(error_of([&] { write_profile_string(big, "T", "k", "v"); }), 7);
    EXPECT_EQ(read_bytes(big).size(), huge.size());
}

TEST(ProfileWrite, BinaryFilesGiveDefaultsAndKeepTheirBytes) {
    TempDir dir;
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    garbage += std::string(300000, '\x81');  // a very long line of lead bytes
    const auto path = dir.write("bin.ini", garbage);
    EXPECT_EQ(read_profile_string(path, "Tessark", "Pmark_1", "1.2"), "1.2");
    write_profile_string(path, "Tessark", "Pmark_1", "3.0");
    EXPECT_EQ(read_profile_string(path, "Tessark", "Pmark_1", "1.2"), "3.0");
    // Every byte of the garbage is still there, the new section after it.
    const std::string after = read_bytes(path);
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_GT(after.size(), garbage.size());
}

TEST(ProfileWrite, NamesAreLookedUpAsTheFileHoldsThem) {
    // "¥" has no code page 932 form of its own and is stored as the backslash byte.
    TempDir dir;
    const auto path = dir / "V.ini";
    write_profile_string(path, "C:¥data", "パス¥", "x");
    EXPECT_EQ(read_bytes(path), "[C:\\data]\r\n\x83\x70\x83\x58\\=x\r\n");
    EXPECT_EQ(read_profile_string(path, "C:¥data", "パス¥", "d"), "x");
    EXPECT_EQ(read_profile_string(path, "C:\\data", "パス\\", "d"), "x");
    EXPECT_EQ(read_profile_string(path, "C:€data", "パス¥", "d"), "d");
}

TEST(ProfileRead, AValueEndsAtANul) {
    TempDir dir;
    const auto path = dir.write("nul.ini", std::string("[T]\r\nk=1.5\0junk\r\n", 17));
    EXPECT_EQ(read_profile_string(path, "T", "k", "d"), "1.5");
}
