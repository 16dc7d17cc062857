// tessark-run --gui end to end on the off-screen platform: the script plays in real
// windows, a picture of every dialog lands in the screenshot folder, the drawing is the
// one the plain scripted run makes, and what was done, recorded, replays with the plain
// runner. The control library refuses a driver built apart from it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "command/dialog_script.h"
#include "host/library_loader.h"
#include "tests/platform/test_support.h"
#include "ui/layout_tag.h"

namespace {

const std::filesystem::path kBuild = TESSARK_BUILD_DIR;
const std::filesystem::path kSource = std::filesystem::path(TESSARK_TEST_DATA) / ".." / "..";

using Result = test_support::RunResult;

class RunnerGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* file : {"Zol_Layer.dat", "Help.txt"})
            std::filesystem::copy_file(kSource / "command" / "support" / file, dir / file);
    }
    // Runs tessark-run from the source folder (the examples open "examples") with the
    // support files and the registry store in the test's folder, on the off-screen platform
    // (or in the environment `env` makes).
    Result run(const std::string& args, const std::string& env = "QT_QPA_PLATFORM=offscreen") {
        return test_support::run_runner(dir, args, kSource, env);
    }
    Result run_without_display(const std::string& args) {
        return run(args, "-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY");
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    test_support::TempDir dir;
};

TEST_F(RunnerGuiTest, TheScriptPlaysInWindowsWithAPictureOfEveryDialog) {
    const Result plain = run("--script examples/plot-csv.script --svg '" + path("plain.svg") + "'");
    ASSERT_EQ(plain.status, 0) << plain.output;

    const Result gui =
        run("--gui --script examples/plot-csv.script --svg '" + path("gui.svg") +
            "' --screenshots '" + path("shots") + "' --record '" + path("recorded.script") + "'");
    ASSERT_EQ(gui.status, 0) << gui.output;
    EXPECT_NE(gui.output.find("> click frmPlotProp.cmdDraw"), std::string::npos) << gui.output;
    EXPECT_EQ(test_support::read_bytes(dir / "gui.svg"),
              test_support::read_bytes(dir / "plain.svg"));

    // Every dialog as shown, numbered in order, and again after the actions that changed it.
    std::set<std::string> shots;
    for (const auto& f : std::filesystem::directory_iterator(dir / "shots"))
        shots.insert(f.path().filename().string());
    for (const char* first : {"001-BComDlg.png", "002-frmLayerList.png", "003-frmFile.png"})
        EXPECT_TRUE(shots.count(first)) << first;
    for (const char* form : {"frmEditFile", "frmPict", "frmPlotProp", "msgbox", "drawing"}) {
        const auto n = std::count_if(shots.begin(), shots.end(), [form](const std::string& s) {
            return s.find(std::string("-") + form + ".png") != std::string::npos;
        });
        EXPECT_GE(n, 1) << form;
    }
    // The conditions step changes with each of its actions: a picture after each.
    EXPECT_GE(std::count_if(shots.begin(), shots.end(),
                            [](const std::string& s) { return s.find("frmPlotProp") != s.npos; }),
              10);

    // What was done replays with the plain runner, to the same drawing.
    const Result replay =
        run("--script '" + path("recorded.script") + "' --svg '" + path("replay.svg") + "'");
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(test_support::read_bytes(dir / "replay.svg"),
              test_support::read_bytes(dir / "plain.svg"));
}

TEST_F(RunnerGuiTest, TheFrontEndsOptionsGoWithGui) {
    for (const char* args :
         {"--screenshots x", "--record x", "--delay 10", "--keep-drawing", "--gui --delay x"}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    }
    // A script the front end cannot read stops the run before the command starts.
    const Result r = run("--gui --script '" + path("missing.script") + "'");
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("cannot read the script"), std::string::npos) << r.output;
    // No display and no platform named: said so, and nothing is shown.
    const Result no_display = run_without_display("--gui");
    EXPECT_EQ(no_display.status, 1) << no_display.output;
    EXPECT_NE(no_display.output.find("no display"), std::string::npos) << no_display.output;
}

// What the front end was asked to write and could not: the run still plays to its end, then
// the runner names the file and exits non-zero.
TEST_F(RunnerGuiTest, AnOutputThatCannotBeWrittenIsNamedAndFailsTheRun) {
    std::filesystem::create_directories(dir / "shots" / "001-BComDlg.png");
    struct Case {
        std::string args, named;
    };
    const Case cases[] = {
        {"--record /dev/full", "cannot write the recorded session to /dev/full"},
        {"--record '" + dir.path().string() + "'",
         "cannot write the recorded session to " + dir.path().string()},
        {"--screenshots '" + path("shots") + "'",
         "cannot write the screenshot " + path("shots") + "/001-BComDlg.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = run("--gui --script examples/plot-csv.script " + c.args);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("> click frmPlotProp.cmdDraw"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("recorded the session"), std::string::npos) << r.output;
    }
}

// DISPLAY names a display where no X server runs: the runner says so and exits 1, as it
// does without any display, instead of the toolkit aborting the process.
TEST_F(RunnerGuiTest, NoXServerAtTheDisplayIsSaidAndEndsTheRun) {
    const Result r = run("--gui --script examples/plot-csv.script",
                         "-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:4711");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("no X server answers at DISPLAY=:4711"), std::string::npos) << r.output;
}

// On a screen where windows stay open until a person closes them (here a VNC server nobody
// watches), a script that has played to its end ends the run with the drawing written.
TEST_F(RunnerGuiTest, AScriptOnARealScreenEndsWhenItIsUsedUp) {
    const Result r = run("--gui --script examples/plot-csv.script --svg '" + path("site.svg") + "'",
                         "QT_QPA_PLATFORM=vnc:size=1366x768:port=0 timeout -s KILL 60 env");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "site.svg"));
    EXPECT_EQ(r.output.find("close its window to end"), std::string::npos) << r.output;
}

TEST(DriverSeam, TheLibraryRefusesADriverOfAnotherBuild) {
    struct Lines {
        std::string text;
        static void print(const char* line, void* user) {
            static_cast<Lines*>(user)->text += std::string(line) + "\n";
        }
    } lines;
    const std::string library = (kBuild / "libtessark.so").string();
    int driver = 0;
    EXPECT_EQ(host::set_dialog_driver(library, ui::layout_tag() + 1, &driver, nullptr, Lines::print,
                                      &lines),
              1);
    EXPECT_NE(lines.text.find("were not built together"), std::string::npos) << lines.text;
    EXPECT_EQ(
        host::set_dialog_driver(library, ui::layout_tag(), nullptr, nullptr, Lines::print, &lines),
        1);
}

}  // namespace
