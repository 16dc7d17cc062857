// tessark-run end to end: the built runner registers and loads the built library, plays a
// script against the command and prints the run; its exit status tells how the script
// went. Every file it writes (registry store, settings) lies in the test's own folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/text/cp932.h"
#include "tests/platform/test_support.h"

namespace {

const std::filesystem::path kBuild = TESSARK_BUILD_DIR;
const std::filesystem::path kSource = std::filesystem::path(TESSARK_TEST_DATA) / ".." / "..";

struct Result {
    int status = -1;
    std::string output;
};

class RunnerTest : public ::testing::Test {
  protected:
    // Runs tessark-run with the arguments (already quoted for the shell) and the support
    // files and the registry store in the test's folder; stdout and stderr together.
    Result run(const std::string& args) {
        const auto out = dir / "output.txt";
        const std::string command = "TESSARK_SUPPORT_DIR='" + dir.path().string() +
                                    "' TESSARK_REGISTRY='" + (dir / "registry").string() + "' '" +
                                    (kBuild / "tessark-run").string() + "' " + args + " >'" +
                                    out.string() + "' 2>&1 </dev/null";
        const int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.output = test_support::read_bytes(out);
        return r;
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
        {"the urgent exit of the host",
         "click BComDlg.Setting\ncall urgent-exit\n",
         0,
         {"*** every dialog closed (urgent exit)", "--- script: urgent exit"}},
        {"no script: the start dialog is shown, nobody answers it",
         "",
         0,
         {"=== BComDlg", "(no --script given"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(c.script.empty() ? "" : "--script '" + script(c.script) + "'");
        EXPECT_EQ(r.status, c.status) << r.output;
        for (const auto& part : c.parts)
            EXPECT_TRUE(has(r.output, part)) << part << "\n" << r.output;
    }
}

TEST_F(RunnerTest, HelpPrintsTheUsageAndBadOptionsFail) {
    const Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: tessark-run", 0), 0u) << help.output;
    EXPECT_TRUE(has(help.output, "--script FILE"));
    const Result bad = run("--script");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(has(bad.output, "usage: tessark-run"));
    const Result missing = run("--script '" + (dir / "none.script").string() + "'");
    EXPECT_EQ(missing.status, 3);
    EXPECT_TRUE(has(missing.output, "*** script not read: ")) << missing.output;
}

}  // namespace
