// Drive, folder and file lists over a temporary folder: pattern matching, sorting, hidden
// files, folder navigation, and clear errors for missing and unreadable folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "ui/ui.h"
#include "ui_test_util.h"

namespace fs = std::filesystem;
using platform::runtime::RuntimeError;
using ui::Script;

namespace {

using ui_test::error_of;

// Each case pairs a semicolon-separated pattern list with a name. The expectations show that
// letter case is ignored, even for non-ASCII names and extensions, and that spaces around a
// separator and empty entries are skipped. An empty list matches anything, "*.*" matches a name
// with no dot, and "?" takes exactly one character, so "p10.csv" fails "p?.csv". The many-star
// pattern run over a long row of "a" must still end in a non-match. A stray trailing byte makes an
// otherwise matching name fail.
TEST(FilePattern, MatchesListsOfPatternsWithoutRegardToCase) {
    struct Case {
        const char* patterns;
        const char* name;
        bool match;
    } cases[] = {
        {"*.csv;*.txt;*.sim", "site.csv", true},
        {"*.csv;*.txt;*.sim", "SITE.CSV", true},
        {"*.csv;*.txt;*.sim", "data.Sim", true},
        {"*.csv;*.txt;*.sim", "notes.doc", false},
        {"*.csv;*.txt;*.sim", "a.csv.bak", false},
        {"*.csv;*.txt;*.sim", "csv", false},
        {"*.csv ; *.txt", "b.txt", true},
        {"*.*", "README", true},
        {"", "anything", true},
        {"p?.csv", "p1.csv", true},
        {"p?.csv", "p10.csv", false},
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"測点*.csv", "測点一覧.CSV", true},
        {"*.CSV", "測点.csv", true},
        {";;*.txt;", "x.txt", true},
        {"*.txt", "x.txt\xff", false},
    };
    // The streamed pattern and name tell which of the cases failed.
    for (const auto& c : cases)
        EXPECT_EQ(ui::match_file_pattern(c.patterns, c.name), c.match)
            << c.patterns << " / " << c.name;
}

// The expectations show that a folder already ending in a slash, the root included, gets no second
// one.
TEST(FilePattern, JoinPathUsesOneSlash) {
    EXPECT_EQ(ui::join_path("/", "a.csv"), "/a.csv");
    EXPECT_EQ(ui::join_path("/home/u", "a.csv"), "/home/u/a.csv");
    EXPECT_EQ(ui::join_path("/home/u/", "a.csv"), "/home/u/a.csv");
}

class FileLists : public ::testing::Test {
  protected:
    // The root gets five files: one hidden by its leading dot and one whose extension no test
    // pattern takes. It also gets two folders, one of them nested. A csv inside "sub" makes the
    // file list of that folder differ from the root's.
    void SetUp() override {
        for (const char* f : {"site.csv", "B.TXT", "data.Sim", "notes.doc", ".hidden.csv"})
            std::ofstream(root_ / f) << "x";
        fs::create_directories(root_ / "sub" / "deeper");
        fs::create_directories(root_ / "Another");
        std::ofstream(root_ / "sub" / "inner.csv") << "x";
    }
    // A folder a test made unreadable is opened again so that the temporary folder can go.
    void TearDown() override {
        // The error_code overload keeps TearDown from throwing in tests that never made "locked".
        std::error_code ec;
        fs::permissions(root_ / "locked", fs::perms::owner_all, ec);
    }
    // dir_ must stay declared before root_, because members are built in declaration order and
    // root_ is read from dir_.path().
    test_support::TempDir dir_;
    fs::path root_ = dir_.path();
};

// "notes.doc" is dropped by the pattern, and ".hidden.csv" appears only after SetHidden(true),
// when it sorts first.
TEST_F(FileLists, FileListShowsMatchingFilesSorted) {
    ui::FileListBox files;
    files.SetPattern("*.csv;*.txt;*.sim");
    files.SetPath(root_.string());
    EXPECT_EQ(files.items(), (std::vector<std::string>{"B.TXT", "data.Sim", "site.csv"}));
    files.SetHidden(true);
    EXPECT_EQ(files.items().front(), ".hidden.csv");
    files.SetListIndex(files.find_item("site.csv"));
    EXPECT_EQ(files.FileName(), "site.csv");
    // Refresh reads the folder again, and the expectation shows it drops the chosen item.
    files.Refresh();
    EXPECT_EQ(files.FileName(), "") << "a new reading clears the choice";

    ui::DirListBox dir;
    dir.SetPath(root_.string());
    EXPECT_EQ(dir.folders(), (std::vector<std::string>{"Another", "sub"}));
    // A relative path is taken from the list's current folder, and "sub/deeper/.." is reduced to
    // "sub".
    dir.SetPath("sub/deeper/..");
    EXPECT_EQ(dir.Path(), (root_ / "sub").string());
    dir.SetPath("/");
    EXPECT_EQ(dir.Path(), "/");

    ui::DriveListBox drv;
    EXPECT_EQ(drv.Drive(), "/");
    // The drive list starts at "/" and refuses a drive letter with kDeviceUnavailable.
    EXPECT_EQ(error_of([&] { drv.SetDrive("C:"); }), ui::err::kDeviceUnavailable);
}

// A failed SetPath throws kPathNotFound with the path in its description and leaves Path
// unchanged. A plain file named as a folder fails the same way, and the file list behaves like the
// folder list.
TEST_F(FileLists, MissingAndUnreadableFoldersAreClearErrors) {
    ui::DirListBox dir;
    dir.SetPath(root_.string());
    std::string missing = (root_ / "gone").string();
    try {
        dir.SetPath(missing);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::runtime::err::kPathNotFound);
        EXPECT_NE(e.description().find(missing), std::string::npos);
    }
    EXPECT_EQ(dir.Path(), root_.string()) << "the list keeps its folder";
    EXPECT_EQ(error_of([&] { dir.SetPath("site.csv"); }), platform::runtime::err::kPathNotFound);

    ui::FileListBox files;
    files.SetPath(root_.string());
    EXPECT_EQ(error_of([&] { files.SetPath(missing); }), platform::runtime::err::kPathNotFound);
    EXPECT_EQ(files.Path(), root_.string());
}

// A self-referencing link fails as kPathFileAccess, not as kPathNotFound. Listing the folder that
// holds the link still works, and the link is not counted among its folders.
TEST_F(FileLists, UnreadableFolderIsAccessError) {
    ui::DirListBox dir;
    dir.SetPath(root_.string());
    ui::FileListBox files;
    // A link that points at itself cannot be resolved by anyone.
    fs::create_symlink("loop", root_ / "loop");
    EXPECT_EQ(error_of([&] { dir.SetPath("loop"); }), platform::runtime::err::kPathFileAccess);
    EXPECT_EQ(dir.Path(), root_.string());
    dir.SetPath(".");  // a folder holding such a link still lists
    EXPECT_EQ(dir.folders(), (std::vector<std::string>{"Another", "sub"}));

    // Root ignores permission bits, so only the link checks above run under root. The permissions
    // set below are undone by TearDown.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    fs::create_directory(root_ / "locked");
    fs::permissions(root_ / "locked", fs::perms::none);
    EXPECT_EQ(error_of([&] { dir.SetPath("locked"); }), platform::runtime::err::kPathFileAccess);
    EXPECT_EQ(error_of([&] { files.SetPath((root_ / "locked").string()); }),
              platform::runtime::err::kPathFileAccess);
}

// The file step of a wizard: drive, folder and file lists wired together.
class Chooser : public ui::Form {
  public:
    ui::DriveListBox Drv{*this, "Drv"};
    ui::DirListBox Dir{*this, "Dir"};
    ui::FileListBox File{*this, "File"};
    ui::Label Label1{*this, "Label1"};
    std::string chosen;
    // The Change handlers chain drive to folder to file list, and a file click stores and shows
    // the full path of the file.
    Chooser() : Form("Chooser") {
        File.SetPattern("*.csv;*.txt;*.sim");
        Drv.Change = [this] { Dir.SetPath(Drv.Drive()); };
        Dir.Change = [this] { File.SetPath(Dir.Path()); };
        File.Click = [this] {
            chosen = ui::join_path(File.Path(), File.FileName());
            Label1.SetCaption(chosen);
        };
    }
};

// The relative "sub" resolves under the folder just set. The failing "nowhere" step becomes a
// trapped error box with number 76 and the full path, and Dir stays at "sub". The expectations
// show that choosing the drive already shown leaves the folder alone.
TEST_F(FileLists, ScriptChoosesFolderAndFile) {
    Script s =
        Script()
            .folder("Chooser", "Dir", root_.string())
            .folder("Chooser", "Dir", "sub")
            .file("Chooser", "File", "inner.csv")
            .folder("Chooser", "Dir", "nowhere")
            .expect_msgbox("76\r\nパスがありません（" + (root_ / "sub" / "nowhere").string() + "）",
                           ui::answer::kOk)
            .drive("Chooser", "Drv", "/")
            .close("Chooser");
    ui::Runtime rt(s);
    auto f = ui::ShowModalNew<Chooser>();
    EXPECT_EQ(f->chosen, (root_ / "sub" / "inner.csv").string());
    EXPECT_EQ(f->Dir.Path(), (root_ / "sub").string());

    // "notes.doc" is not in the filtered list, so the script fails with a ScriptError naming the
    // files offered.
    Script wrong =
        Script().folder("Chooser", "Dir", root_.string()).file("Chooser", "File", "notes.doc");
    rt.set_driver(&wrong);
    try {
        ui::ShowModalNew<Chooser>();
        FAIL();
    } catch (const ui::ScriptError& e) {
        EXPECT_NE(e.message().find("no file \"notes.doc\" (\"B.TXT\", \"data.Sim\", \"site.csv\")"),
                  std::string::npos)
            << e.message();
    }
}

}  // namespace
