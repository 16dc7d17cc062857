// tessark-run end to end: the built runner registers and loads the built library, plays a
// script against the command and prints the run; its exit status tells how the script
// went. Every file it writes (registry store, settings) lies in the test's own folder.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/platform/test_support.h"

namespace {

const std::filesystem::path kBuild = TESSARK_BUILD_DIR;
const std::filesystem::path kSource = std::filesystem::path(TESSARK_TEST_DATA) / ".." / "..";

using Result = test_support::RunResult;

class RunnerTest : public ::testing::Test {
  protected:
    // Runs tessark-run in `folder` with the arguments (already quoted for the shell) and the
    // support files and the registry store in the test's folder; stdout and stderr together.
    Result run(const std::string& args, const std::filesystem::path& folder = ".") {
        return test_support::run_runner(dir, args, folder);
    }
    std::string script(const std::string& text) { return dir.write("test.script", text).string(); }
    test_support::TempDir dir;
};

bool has(const std::string& output, const std::string& part) {
    return output.find(part) != std::string::npos;
}

// The README's example: open the settings, change a mark size, save, cancel.
TEST_F(RunnerTest, TheExampleScriptChangesASettingAndEndsTheCommand) {
    const Result r = run("--script '" + (kSource / "examples" / "settings.script").string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* line : {
             "=== BComDlg \"Tessark（測量）\"",
             "    Setting: [設定]",
             "> click BComDlg.Setting",
             "=== frmINI \"設定\"",
             "    txtEn: \"1.2\" (focus)",
             "> type frmINI.txtEn \"1.5{ENTER}\"",
             "> click frmINI.cmdOK",
             "--- frmINI unloaded",
             "> click BComDlg.Cancel",
             "--- script: finished",
             "ZolInitCommand returned: the command has ended",
         }) {
        EXPECT_TRUE(has(r.output, line)) << line << "\n" << r.output;
    }
    const std::string ini =
        platform::text::cp932_to_utf8(test_support::read_bytes(dir / "Vantrel.ini"));
    EXPECT_TRUE(has(ini, "Pmark_1=1.5\r\n")) << ini;
    EXPECT_TRUE(has(ini, "標高文字幅=100\r\n")) << ini;
}

// What a drawing written as SVG shows of the plot: the paper, and the circles of the marks
// and the texts, their places given as fractions of the paper (0, 0 its lower left corner,
// 1, 1 its upper right) so that the drawing's unit does not matter.
struct Sheet {
    struct Mark {
        double x, y, r;
    };
    struct Label {
        std::string text;
        double x, y;
    };
    double left = 0, bottom = 0, width = 0, height = 0;
    std::vector<Mark> circles;
    std::vector<Label> texts;
};

Sheet read_sheet(const std::string& svg) {
    Sheet s;
    const auto number = [](const std::smatch& m, int i) { return std::stod(m[i].str()); };
    std::smatch m;
    const std::regex paper(
        "<rect class=\"paper\" x=\"([^\"]+)\" y=\"([^\"]+)\" width=\"([^\"]+)\" "
        "height=\"([^\"]+)\"");
    if (!std::regex_search(svg, m, paper)) return s;
    s.left = number(m, 1);
    s.bottom = number(m, 2);
    s.width = number(m, 3);
    s.height = number(m, 4);
    const std::regex circle(
        "<circle class=\"circle\" cx=\"([^\"]+)\" cy=\"([^\"]+)\" r=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& c = *it;
        s.circles.push_back({(number(c, 1) - s.left) / s.width,
                             (number(c, 2) - s.bottom) / s.height, number(c, 3) / s.width});
    }
    const std::regex text(
        "<text class=\"text\" transform=\"translate\\(([^ ]+) ([^)]+)\\)[^>]*>([^<]*)<");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
         ++it) {
        const std::smatch& t = *it;
        s.texts.push_back(
            {t[3].str(), (number(t, 1) - s.left) / s.width, (number(t, 2) - s.bottom) / s.height});
    }
    return s;
}

// The README's rotated plot: the sample site turned by 45 degrees on A3 at the proposed
// scale. Every point lies on the paper, and the drawing is the one kept beside the script.
TEST_F(RunnerTest, TheRotatedExamplePutsEveryPointOnThePaper) {
    std::filesystem::copy_file(kSource / "command" / "support" / "Zol_Layer.dat",
                               dir / "Zol_Layer.dat");
    const auto svg = dir / "rotated.svg";
    const Result r =
        run("--script 'examples/plot-rotated.script' --svg '" + svg.string() + "'", kSource);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "    Label3: \"最大縮尺 1 / 115\"")) << r.output;

    const Sheet drawn = read_sheet(test_support::read_bytes(svg));
    ASSERT_GT(drawn.width, 0);
    // Every point of site.csv has a circle at its place: 12 boundary markers two each,
    // 18 other points one each. Each lies on the paper; the extremes touch its edges.
    ASSERT_EQ(drawn.circles.size(), 42u);
    constexpr double kEdge = 1e-9;
    double low = 1, high = 0;
    for (const Sheet::Mark& c : drawn.circles) {
        EXPECT_GE(c.x, -kEdge);
        EXPECT_LE(c.x, 1 + kEdge);
        EXPECT_GE(c.y, -kEdge);
        EXPECT_LE(c.y, 1 + kEdge);
        low = std::min(low, c.y);
        high = std::max(high, c.y);
    }
    // The middle of the turned points' extents is the middle of the paper.
    EXPECT_NEAR((low + high) / 2, 0.5, 1e-9);

    const Sheet expected =
        read_sheet(test_support::read_bytes(kSource / "examples" / "plot-rotated.svg"));
    ASSERT_EQ(drawn.circles.size(), expected.circles.size());
    for (size_t i = 0; i < drawn.circles.size(); ++i) {
        EXPECT_NEAR(drawn.circles[i].x, expected.circles[i].x, 1e-9) << i;
        EXPECT_NEAR(drawn.circles[i].y, expected.circles[i].y, 1e-9) << i;
        EXPECT_NEAR(drawn.circles[i].r, expected.circles[i].r, 1e-9) << i;
    }
    ASSERT_EQ(drawn.texts.size(), expected.texts.size());
    for (size_t i = 0; i < drawn.texts.size(); ++i) {
        EXPECT_EQ(drawn.texts[i].text, expected.texts[i].text) << i;
        EXPECT_NEAR(drawn.texts[i].x, expected.texts[i].x, 1e-9) << i;
        EXPECT_NEAR(drawn.texts[i].y, expected.texts[i].y, 1e-9) << i;
    }
}

TEST_F(RunnerTest, TheExitStatusTellsHowTheScriptWent) {
    struct Case {
        const char* what;
        std::string script;  // empty: no --script
        int status;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"the script runs out while a dialog waits",
         "click BComDlg.Setting\n",
         3,
         {"*** script error: the script ended while frmINI waits for an action",
          "ZolInitCommand returned"}},
        {"an action for a dialog that is not on top",
         "click BComDlg.Setting\nclick BComDlg.OK\n",
         3,
         {"test.script:2: click BComDlg.OK: form BComDlg is not on top (frmINI is)"}},
        {"a message box the script does not answer",
         "click BComDlg.Setting\ntype frmINI.txtEn \"x{ENTER}\"\nclick frmINI.cmdOK\n",
         3,
         {"a message box is waiting, \"数値を入力してください\""}},
        {"actions left when the command ended",
         "click BComDlg.Cancel\nclick BComDlg.OK\n",
         3,
         {"--- script: finished (1 actions of the script not used)"}},
        {"a malformed script", "click\n", 3, {"*** script not read: "}},
        {"a script saved with a byte-order mark",
         "\xEF\xBB\xBF"
         "click BComDlg.Cancel\n",
         0,
         {"> click BComDlg.Cancel", "--- script: finished"}},
        {"the urgent exit of the host",
         "click BComDlg.Setting\ncall urgent-exit\n",
         0,
         {"*** every dialog closed (urgent exit)", "--- script: urgent exit"}},
        {"no script: the start dialog is shown, nobody answers it",
         "",
         4,
         {"=== BComDlg", "--- no script: nobody answers the dialog or box above",
          "tessark-run: no --script was given, so nobody answered the start dialog (exit "
          "status 4)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(c.script.empty() ? "" : "--script '" + script(c.script) + "'");
        EXPECT_EQ(r.status, c.status) << r.output;
        for (const auto& part : c.parts)
            EXPECT_TRUE(has(r.output, part)) << part << "\n" << r.output;
        if (c.status != 3) {
            EXPECT_FALSE(has(r.output, "script error")) << r.output;
        }
    }
}

TEST_F(RunnerTest, HelpPrintsTheUsageAndABadCommandLineIsNamed) {
    const Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: tessark-run", 0), 0u) << help.output;
    for (const char* part : {"--script FILE", "4 no --script was given"})
        EXPECT_TRUE(has(help.output, part)) << part << "\n" << help.output;
    const struct {
        const char* args;
        const char* named;
    } bad[] = {
        {"--scirpt x.script", "tessark-run: unknown option --scirpt\n"},
        {"--script", "tessark-run: --script needs a value (FILE)\n"},
        {"examples/settings.script",
         "tessark-run: unexpected argument \"examples/settings.script\""},
        {"--trace=yes", "tessark-run: --trace takes no value\n"},
        // An option that lost its value does not swallow the next option.
        {"--svg --trace",
         "tessark-run: --svg needs a value (PATH), not \"--trace\", which starts with --\n"},
        {"--script=--help",
         "tessark-run: --script needs a value (FILE), not \"--help\", which starts with --\n"},
    };
    for (const auto& b : bad) {
        const Result r = run(b.args);
        EXPECT_EQ(r.status, 2) << b.args;
        EXPECT_EQ(r.output.rfind(b.named, 0), 0u) << b.args << "\n" << r.output;
        EXPECT_TRUE(has(r.output, "tessark-run --help lists the options")) << r.output;
    }
    const Result missing = run("--script '" + (dir / "none.script").string() + "'");
    EXPECT_EQ(missing.status, 3);
    EXPECT_TRUE(has(missing.output, "*** script not read: ")) << missing.output;
    // "--option=value" is the same as "--option value".
    const Result joined = run("--script='" + script("click BComDlg.Cancel\n") + "'");
    EXPECT_EQ(joined.status, 0) << joined.output;
}

// A file asked for that cannot be written is named and the run ends with status 1, but
// every other file asked for is still written.
TEST_F(RunnerTest, EveryFileThatCanBeWrittenIsWrittenAndEachFailureNamed) {
    const std::string cancel = "--script '" + script("click BComDlg.Cancel\n") + "'";
    const std::filesystem::path missing = dir / "missing";
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::filesystem::path> written;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"the SVG first",
         "--svg '" + (missing / "x.svg").string() + "' --dxf '" + (dir / "x.dxf").string() + "'",
         {dir / "x.dxf"},
         {"tessark-run: cannot write " + (missing / "x.svg").string() + ": 76"}},
        {"the DXF",
         "--dxf '" + (missing / "x.dxf").string() + "' --svg '" + (dir / "x.svg").string() + "'",
         {dir / "x.svg"},
         {"tessark-run: cannot write " + (missing / "x.dxf").string() + ": 76"}},
        {"all of them",
         "--svg '" + (missing / "x.svg").string() + "' --dxf '" + (missing / "x.dxf").string() +
             "' --pdf '" + (missing / "x.pdf").string() + "'",
         {},
         {"cannot write " + (missing / "x.svg").string(),
          "cannot write " + (missing / "x.dxf").string(),
          "cannot print to " + (missing / "x.pdf").string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"x.svg", "x.dxf", "x.pdf"})
            std::filesystem::remove(dir / name);
        const Result r = run(cancel + " " + c.args);
        EXPECT_EQ(r.status, 1) << r.output;
        for (const auto& file : c.written) {
            EXPECT_TRUE(std::filesystem::exists(file)) << file << "\n" << r.output;
            EXPECT_TRUE(has(r.output, " to " + file.string() + "\n")) << r.output;
        }
        for (const auto& part : c.named)
            EXPECT_TRUE(has(r.output, part)) << part << "\n" << r.output;
    }
}

// The script says what the host's colour dialog answers ("colour N", "colour cancel"); a
// cancelled dialog leaves the colour as it was.
TEST_F(RunnerTest, TheScriptAnswersTheHostsColourDialog) {
    std::filesystem::copy_file(kSource / "command" / "support" / "Zol_Layer.dat",
                               dir / "Zol_Layer.dat");
    const std::string example = test_support::read_bytes(kSource / "examples" / "plot-csv.script");
    const std::string draw = "click frmPlotProp.cmdDraw";
    ASSERT_TRUE(has(example, draw));
    const auto drawn = [&](const std::string& name, const std::string& before_draw) {
        std::string text = example;
        text.insert(text.find(draw), before_draw);
        const std::string svg = (dir / (name + ".svg")).string();
        const Result r =
            run("--script '" + dir.write(name + ".script", text).string() + "' --svg '" + svg + "'",
                kSource);
        EXPECT_EQ(r.status, 0) << r.output;
        return test_support::read_bytes(svg);
    };
    const std::string plain = drawn("plain", "");
    const std::string cancelled =
        drawn("cancelled", "colour cancel\nclick frmPlotProp.cmdColorN\n");
    const std::string chosen = drawn("chosen", "colour 9\nclick frmPlotProp.cmdColorN\n");
    const std::string again = drawn("again",
                                    "colour 9\ncolour cancel\nclick "
                                    "frmPlotProp.cmdColorN\nclick frmPlotProp.cmdColorN\n");
    EXPECT_EQ(cancelled, plain);
    EXPECT_NE(chosen, plain);
    EXPECT_EQ(again, chosen);
}

// Registering writes into the registry store: the run that first registers the control
// says which file that is; later runs with the same library do not repeat it.
TEST_F(RunnerTest, TheFirstRegistrationSaysWhereItWasWritten) {
    const std::string store = (dir / "registry").string();
    const std::string where = " in the registry store " + store;
    const std::string cancel = "--script '" + script("click BComDlg.Cancel\n") + "'";
    const Result first = run(cancel);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(has(first.output, "registered Vantrel_Plot.ZolOptCmd120 (")) << first.output;
    EXPECT_TRUE(has(first.output, where)) << first.output;
    const Result second = run(cancel);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(has(second.output, "registered Vantrel_Plot.ZolOptCmd120 (")) << second.output;
    EXPECT_FALSE(has(second.output, where)) << second.output;
}

// Counts how often a file is written while it is watched: each write that closes the file
// or renames a new one over it (the folder is watched, so every replacement is seen).
class WritesOf {
  public:
    explicit WritesOf(const std::filesystem::path& file)
        : name_(file.filename().string()), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0 && ::inotify_add_watch(fd_, file.parent_path().c_str(),
                                            IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~WritesOf() {
        if (fd_ >= 0) ::close(fd_);
    }
    WritesOf(const WritesOf&) = delete;
    WritesOf& operator=(const WritesOf&) = delete;
    bool watching() const { return fd_ >= 0; }
    // The writes since the last call.
    int count() {
        int n = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t got; (got = ::read(fd_, buf, sizeof buf)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->len > 0 && name_ == e->name) ++n;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return n;
    }

  private:
    std::string name_;
    int fd_;
};

// A whole plot run touches the registry store only to register the control: once when the
// registration is new, not at all when it stands; unregistering writes it once again.
TEST_F(RunnerTest, APlotRunWritesTheRegistryStoreOnlyWhenTheRegistrationChanges) {
    std::filesystem::copy_file(kSource / "command" / "support" / "Zol_Layer.dat",
                               dir / "Zol_Layer.dat");
    WritesOf store(dir / "registry");
    ASSERT_TRUE(store.watching());
    const std::string plot =
        "--script 'examples/plot-csv.script' --svg '" + (dir / "site.svg").string() + "'";
    const struct {
        const char* what;
        std::string args;
        int writes;
    } runs[] = {
        {"the first plot registers the control", plot, 1},
        {"the next plot finds it registered", plot, 0},
        {"unregistering removes it", "--unregister", 1},
        {"unregistering again finds nothing to remove", "--unregister", 0},
        {"a plot registers it again", plot, 1},
    };
    for (const auto& run_case : runs) {
        SCOPED_TRACE(run_case.what);
        const Result r = run(run_case.args, kSource);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(store.count(), run_case.writes);
    }
    const std::string text = test_support::read_bytes(dir / "registry");
    EXPECT_TRUE(has(text, "\"Vantrel_Plot.ZolOptCmd120\"")) << text;
}

// The forms a run shows and the controls its script acts on, all found in the listing of
// --forms; and after each action the run prints what the action changed (the scale the
// paper brings, the controls of the tab chosen).
TEST_F(RunnerTest, FormsListsWhatARunMeetsAndARunPrintsWhatEachActionChanged) {
    const Result forms = run("--forms");
    ASSERT_EQ(forms.status, 0) << forms.output;
    std::map<std::string, std::set<std::string>> listed;  // form -> controls
    {
        std::istringstream in(forms.output);
        std::string form;
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) {
                form.clear();
            } else if (form.empty()) {
                form = line.substr(0, line.find(' '));
                EXPECT_TRUE(listed.emplace(form, std::set<std::string>{}).second) << line;
            } else {
                ASSERT_EQ(line.rfind("    ", 0), 0u) << line;
                listed[form].insert(line.substr(4, line.find(' ', 4) - 4));
            }
        }
    }
    EXPECT_TRUE(has(forms.output, "frmPict \"STEP 4/5  回転角・用紙・縮尺  設定\"\n"))
        << forms.output;
    EXPECT_TRUE(std::regex_search(
        forms.output, std::regex("\n    Check1 +check box +\"この条件を有効にする\" \\(on tab "
                                 "\"条件1\" of tabPlot\\)\n")))
        << forms.output;

    std::filesystem::copy_file(kBuild / "Zol_Layer.dat", dir / "Zol_Layer.dat");
    const Result r = run("--script examples/plot-csv.script", kSource);
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream out(r.output);
    for (std::string line; std::getline(out, line);) {
        std::smatch m;
        if (std::regex_match(line, m, std::regex("=== (\\w+) \".*"))) {
            EXPECT_TRUE(listed.count(m[1])) << "shown, not listed: " << line;
        } else if (std::regex_match(line, m, std::regex("> \\w+ (\\w+)\\.(\\w+).*"))) {
            EXPECT_TRUE(listed[m[1]].count(m[2])) << "acted on, not listed: " << line;
        }
    }
    // The paper brings its own largest scale, into the label and the scale box alike.
    EXPECT_TRUE(std::regex_search(r.output, std::regex("> choose frmPict.LstPaper \"A3\"\n"
                                                       "    LstPaper: \"A3\" \\(item 4 of 5\\)\n"
                                                       "    Label3: \"最大縮尺 1 / (\\d+)\"\n"
                                                       "    txtScale: \"\\1\"\n")))
        << r.output;
    for (const char* changes : {
             "> tab frmPlotProp.tabPlot \"条件1\"\n"
             "    tabPlot: tab \"条件1\" (1 of 6)\n"
             "    Check1: [ ] この条件を有効にする\n",
             "> set frmPlotProp.Text1 \"境界*\"\n"
             "    Text1: \"境界*\"\n",
         }) {
        EXPECT_TRUE(has(r.output, changes)) << changes << "\n" << r.output;
    }
}

// The request table as the host sees it: every request method, its gate and the dispatch ids
// of the events it can fire, against the list in tests/data/control/requests.txt. A missing,
// misnamed or misnumbered request, or a wrong gate, shows up here by name.
TEST_F(RunnerTest, RequestsListsEveryRequestWithItsGateAndEvents) {
    struct Listed {
        std::string gate;
        std::set<int> ids;
    };
    const auto describe = [](const Listed& l) {
        std::string out = l.gate + " |";
        for (int id : l.ids)
            out += " " + std::to_string(id);
        return out;
    };
    std::map<std::string, Listed> expected;
    {
        std::istringstream in(test_support::read_bytes(std::filesystem::path(TESSARK_TEST_DATA) /
                                                       "control" / "requests.txt"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const auto a = line.find(" | ");
            const auto b = line.find(" | ", a + 3);
            ASSERT_NE(b, std::string::npos) << line;
            Listed l{line.substr(a + 3, b - a - 3), {}};
            std::istringstream ids(line.substr(b + 3));
            for (int id; ids >> id;)
                l.ids.insert(id);
            expected.emplace(line.substr(0, a), l);
        }
    }
    const Result r = run("--requests");
    ASSERT_EQ(r.status, 0) << r.output;
    // A listed line: name | "gate" or - | events, each with its dispatch id as "Name (id)" or,
    // for hand-written requests, "Name#id(...)".
    const std::regex id_pattern(R"(\((\d+)\)|#(\d+)\()");
    std::map<std::string, Listed> listed;
    std::istringstream out(r.output);
    for (std::string line; std::getline(out, line);) {
        const auto a = line.find(" | ");
        const auto b = line.find(" | ", a + 3);
        ASSERT_NE(b, std::string::npos) << line;
        std::string gate = line.substr(a + 3, b - a - 3);
        if (gate.size() >= 2 && gate.front() == '"') gate = gate.substr(1, gate.size() - 2);
        Listed l{gate, {}};
        const std::string events = line.substr(b + 3);
        for (std::sregex_iterator m(events.begin(), events.end(), id_pattern), end; m != end; ++m)
            l.ids.insert(std::stoi((*m)[1].matched ? (*m)[1].str() : (*m)[2].str()));
        EXPECT_TRUE(listed.emplace(line.substr(0, a), l).second) << "listed twice: " << line;
    }
    EXPECT_EQ(listed.size(), expected.size());
    for (const auto& [name, want] : expected) {
        const auto it = listed.find(name);
        if (it == listed.end()) {
            ADD_FAILURE() << "not listed: " << name;
        } else {
            EXPECT_EQ(describe(it->second), describe(want)) << name;
        }
    }
    for (const auto& [name, got] : listed)
        EXPECT_TRUE(expected.count(name)) << "not expected: " << name << " " << describe(got);
}

}  // namespace
