// The settings file and the settings dialog: the file created with its defaults, each key
// read on its own (a bad or missing value takes its default), the Japanese keys in code page
// 932, unreadable files (named, once in a command), a save that keeps every byte outside its
// keys, one that fails and keeps the old file, the file's own permission, and the dialog's
// rules for Enter, OK and Cancel.
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <optional>

#include "command/forms/settings_dialog.h"
#include "command/settings.h"
#include "frame_fixture.h"

namespace frame_test {
namespace {

using End = ui::ScriptRun::End;
using test_support::read_bytes;

const std::string kDefaultsFile =
    "[Tessark]\r\nPmark_1=1.2\r\nPmark_2=1.2\r\nPmark_3=2.0\r\nPmark_4=2.0\r\nPmark_5=1.5\r\n"
    "Pmark_6=1.5\r\n標高文字高=1.2\r\n標高文字幅=100\r\n";

// The eight values in memory, in key order.
std::array<double, 8> in_memory() {
    std::array<double, 8> v{};
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = command::settings::value(command::mod_base(), i);
    return v;
}

class SettingsTest : public FrameTest {
  protected:
    // The settings dialog as a "call peek" found it: the boxes' texts and the focus.
    struct Peek {
        std::array<std::string, 8> texts;
        std::string focus;
    };

    // Runs the command with the hooks "peek", "disk-full", "disk-ok" and "snapshot" (runs
    // `snapshot`).
    ui::ScriptRun run_settings(ui::Script script, std::function<void()> snapshot = nullptr) {
        return run(std::move(script), [this, snapshot](ui::Runtime& rt) {
            if (snapshot) rt.on_call("snapshot", snapshot);
            rt.on_call("peek", [this] {
                auto* f = ui::Runtime::current().find<command::frmINI>("frmINI");
                ASSERT_NE(f, nullptr);
                Peek p;
                for (size_t i = 0; i < p.texts.size(); ++i)
                    p.texts[i] = f->box(i).Text();
                p.focus = f->ActiveControl() ? f->ActiveControl()->Name() : "";
                peeks.push_back(p);
            });
            // While it is on, no file can grow beyond a few bytes: every save fails.
            rt.on_call("disk-full", [this] { limit.emplace(16); });
            rt.on_call("disk-ok", [this] { limit.reset(); });
        });
    }
    std::filesystem::path ini() const { return dir / command::kSettingsFileName; }
    std::string ini_text() const { return platform::text::cp932_to_utf8(read_bytes(ini())); }

    std::vector<Peek> peeks;
    std::optional<test_support::FileSizeLimit> limit;
};

TEST_F(SettingsTest, AMissingFileIsCreatedWithTheDefaultsWhichTakeEffectAtOnce) {
    command::settings::value(command::mod_base(), 2) = 9;  // an earlier value
    const ui::ScriptRun r = run_settings(ui::Script()
                                             .click("BComDlg", "Setting")
                                             .call("peek")
                                             .click("frmINI", "cmdCansel")
                                             .click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    EXPECT_EQ(read_bytes(ini()), platform::text::utf8_to_cp932(kDefaultsFile));
    EXPECT_EQ(in_memory(), (std::array<double, 8>{1.2, 1.2, 2.0, 2.0, 1.5, 1.5, 1.2, 100}));
    EXPECT_EQ(command::mod_base().gMarkSize[0], 0);
    ASSERT_EQ(peeks.size(), 1u);
    EXPECT_EQ(peeks[0].texts,
              (std::array<std::string, 8>{"1.2", "1.2", "2.0", "2.0", "1.5", "1.5", "1.2", "100"}));
    EXPECT_EQ(peeks[0].focus, "txtEn");
    EXPECT_TRUE(recorder.boxes.empty());
}

// Each key on its own: a missing, empty or non-number value takes its default; the others
// are read, Japanese keys included; the file is left as it was. Only the values that are
// there and cannot be used are named, each with why; a missing key is the file's way of
// leaving a value at its default and says nothing.
TEST_F(SettingsTest, EachKeyFallsBackToItsDefaultOnItsOwn) {
    const std::string file =
        "; 設定\r\n[Other]\r\nPmark_1=7.7\r\n[ tessark ]\r\nPmark_1 = 0.8\r\nPmark_2=\r\n"
        "Pmark_3=abc\r\nPmark_4=\"3.5\"\r\nPmark_6=1e1\r\n標高文字高=2.5\r\n標高文字幅=8\x1b"
        "5\r\n";
    write_cp932(command::kSettingsFileName, file);
    for (size_t i = 0; i < 8; ++i)
        command::settings::value(command::mod_base(), i) = 99;
    const std::string warning =
        "Vantrel.ini の次の値は使えないため、既定値を使います。\r\nPmark_2: 値がありません\r\n"
        "Pmark_3: 「abc」は数値ではありません\r\n標高文字幅: 「8\\x1B5」は数値ではありません";
    const ui::ScriptRun r = run_settings(
        ui::Script().expect_msgbox(warning, ui::answer::kOk).click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    EXPECT_EQ(in_memory(), (std::array<double, 8>{0.8, 1.2, 2.0, 3.5, 1.5, 10, 2.5, 100}));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "Tessark");
    EXPECT_EQ(recorder.boxes[0].icon(), ui::mb::kExclamation);
    EXPECT_EQ(ini_text(), file) << "reading changes nothing";
}

// The warning comes once in a command, not at every start dialog; a file that only lacks
// keys says nothing at all.
TEST_F(SettingsTest, TheWarningIsShownOncePerCommand) {
    install_layers();
    write_cp932(command::kSettingsFileName, "[Tessark]\r\nPmark_1=x\r\n");
    const std::string warning =
        "Vantrel.ini の次の値は使えないため、既定値を使います。\r\nPmark_1: "
        "「x」は数値ではありません";
    // The start dialog opens three times: at the start, after the layer step's back
    // button, and after the settings dialog was left.
    const auto twice = [&] {
        return ui::Script()
            .expect_msgbox(warning, ui::answer::kOk)
            .click("BComDlg", "OK")
            .click("frmLayerList", "cmdBack")
            .click("BComDlg", "Setting")
            .click("frmINI", "cmdCansel")
            .click("BComDlg", "Cancel");
    };
    ASSERT_EQ(run_settings(twice()).end, End::kFinished);
    EXPECT_EQ(recorder.boxes.size(), 1u);
    // The next command says it again.
    fresh();
    ASSERT_EQ(run_settings(twice()).end, End::kFinished);
    EXPECT_EQ(recorder.boxes.size(), 1u);

    fresh();
    write_cp932(command::kSettingsFileName, "[Tessark]\r\nPmark_1=1.0\r\n");
    ASSERT_EQ(run_settings(ui::Script().click("BComDlg", "Cancel")).end, End::kFinished);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(in_memory(), (std::array<double, 8>{1.0, 1.2, 2.0, 2.0, 1.5, 1.5, 1.2, 100}));
}

// A huge value is quoted by its start only, with its length.
TEST_F(SettingsTest, AHugeValueIsQuotedShort) {
    write_cp932(command::kSettingsFileName, "[Tessark]\r\nPmark_1=" + std::string(10000, '9') +
                                                "x\r\nPmark_2=" + std::string(40, 'y') + "\r\n");
    const std::string warning =
        "Vantrel.ini の次の値は使えないため、既定値を使います。\r\nPmark_1: 「" +
        std::string(40, '9') + "…（全 10001 文字）」は数値ではありません\r\nPmark_2: 「" +
        std::string(40, 'y') + "」は数値ではありません";
    const ui::ScriptRun r = run_settings(
        ui::Script().expect_msgbox(warning, ui::answer::kOk).click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
}

// A file that cannot be read says why and which file, once in a command; the defaults are
// used and the file stays.
TEST_F(SettingsTest, AnUnreadableFileShowsTheFailureAndUsesTheDefaults) {
    struct Case {
        const char* what;
        std::function<void()> make;
        int number;
    };
    const Case cases[] = {
        {"a folder in its place", [this] { std::filesystem::create_directory(ini()); }, 75},
        {"far too large",
         [this] { dir.write(command::kSettingsFileName, std::string(3 << 20, 'x')); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(ini());
        fresh();
        c.make();
        for (size_t i = 0; i < 8; ++i)
            command::settings::value(command::mod_base(), i) = 99;
        // The start dialog opens twice: at the start and after the layer step's back button;
        // the failure, which names the file, is said the first time only.
        install_layers();
        const ui::ScriptRun r = run_settings(ui::Script()
                                                 .answer_msgbox(ui::answer::kOk)
                                                 .click("BComDlg", "OK")
                                                 .click("frmLayerList", "cmdBack")
                                                 .click("BComDlg", "Cancel"));
        ASSERT_EQ(r.end, End::kFinished) << r.summary();
        ASSERT_EQ(recorder.boxes.size(), 1u);
        const std::string& text = recorder.boxes[0].text;
        EXPECT_EQ(text.substr(0, text.find('\r')), std::to_string(c.number));
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), ini().string()) << text;
        EXPECT_EQ(in_memory(), (std::array<double, 8>{1.2, 1.2, 2.0, 2.0, 1.5, 1.5, 1.2, 100}));
        EXPECT_EQ(shown_names(), (std::vector<std::string>{"BComDlg", "frmLayerList", "BComDlg"}))
            << "the dialog still opens";
    }
    EXPECT_EQ(std::filesystem::file_size(ini()), size_t{3} << 20);
}

TEST_F(SettingsTest, EnterChecksTheNumberFormatsItAndMovesOn) {
    struct Case {
        const char* box;
        const char* text;
        size_t index;
        const char* shown;  // the box's text after Enter
        const char* focus;  // where the focus is then
        bool warned;        // "数値を入力してください" titled "設定"
    };
    const Case cases[] = {
        {"txtEn", "1.26", 0, "1.3", "txtTenEn", false},
        {"txtPlusEn", "-0.04", 5, "0.0", "txtStrH", false},
        {"txtStrH", " 12 ", 6, "12.0", "txtStrW", false},
        {"txtStrW", "85", 7, "85", "cmdOK", false},
        {"txtStrW", "99.5", 7, "100", "cmdOK", false},
        {"txt2maru", "", 2, "", "txt2maru", true},
        {"txtPlus", "1.5mm", 4, "1.5mm", "txtPlus", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " \"" + c.text + "\"");
        fresh();
        peeks.clear();
        ui::Script s;
        s.click("BComDlg", "Setting").set("frmINI", c.box, c.text).type("frmINI", c.box, "{ENTER}");
        if (c.warned) s.expect_msgbox("数値を入力してください", ui::answer::kOk);
        s.call("peek").click("frmINI", "cmdCansel").click("BComDlg", "Cancel");
        const ui::ScriptRun r = run_settings(s);
        ASSERT_EQ(r.end, End::kFinished) << r.summary();
        ASSERT_EQ(peeks.size(), 1u);
        EXPECT_EQ(peeks[0].texts[c.index], c.shown);
        EXPECT_EQ(peeks[0].focus, c.focus);
        ASSERT_EQ(recorder.boxes.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(recorder.boxes[0].title, "設定");
        }
    }
}

TEST_F(SettingsTest, TheFocusSelectsTheWholeTextSoTypingReplacesIt) {
    const ui::ScriptRun r = run_settings(ui::Script()
                                             .click("BComDlg", "Setting")
                                             .type("frmINI", "txt2maru", "3.25{ENTER}")
                                             .keys("frmINI", "4{ENTER}")
                                             .call("peek")
                                             .click("frmINI", "cmdCansel")
                                             .click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    ASSERT_EQ(peeks.size(), 1u);
    EXPECT_EQ(peeks[0].texts[2], "3.3");
    EXPECT_EQ(peeks[0].texts[3], "4.0");
    EXPECT_EQ(peeks[0].focus, "txtPlus");
}

// OK checks the boxes in order: an empty one takes its default, the first one that is not a
// number is reset to its default and stops everything, the dialog staying open.
TEST_F(SettingsTest, OkStopsAtTheFirstBoxThatIsNotANumber) {
    write_cp932(command::kSettingsFileName, kDefaultsFile);
    const ui::ScriptRun r =
        run_settings(ui::Script()
                         .click("BComDlg", "Setting")
                         .set("frmINI", "txtEn", "0.7")
                         .set("frmINI", "txtTenEn", "")
                         .set("frmINI", "txt2maru", "x")
                         .set("frmINI", "txtPlus", "y")
                         .click("frmINI", "cmdOK")
                         .expect_msgbox("数値を入力してください", ui::answer::kOk)
                         .call("peek")
                         .click("frmINI", "cmdCansel")
                         .click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "Tessark");
    ASSERT_EQ(peeks.size(), 1u);
    EXPECT_EQ(peeks[0].texts[0], "0.7");
    EXPECT_EQ(peeks[0].texts[1], "1.2");
    EXPECT_EQ(peeks[0].texts[2], "2.0");
    EXPECT_EQ(peeks[0].texts[4], "y") << "boxes after the bad one are not looked at";
    EXPECT_EQ(ini_text(), kDefaultsFile) << "nothing is saved";
    EXPECT_EQ(command::settings::value(command::mod_base(), 0), 1.2);
}

// OK writes the texts as typed and the values are in memory at once; negative numbers and
// zero are taken. The save changes the values of the eight keys and nothing else: other
// keys and sections, comments and the line endings, whatever they are, stay byte for byte.
TEST_F(SettingsTest, OkWritesTheTextsAsTypedAndPutsThemInMemory) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"CR LF",
         "; 測量\r\n[Tessark]\r\nPmark_1=1.2\r\nExtra=1\r\nPmark_2=1.2\r\nPmark_3=2.0\r\n"
         "Pmark_4=2.0\r\nPmark_5=1.5\r\nPmark_6=1.5\r\n標高文字高=1.2\r\n標高文字幅=100\r\n"
         "[Other]\r\nPmark_1=5\r\n",
         "; 測量\r\n[Tessark]\r\nPmark_1= 1.5\r\nExtra=1\r\nPmark_2=1.2\r\nPmark_3=2.0\r\n"
         "Pmark_4=2.0\r\nPmark_5=-2\r\nPmark_6=0\r\n標高文字高=1.2\r\n標高文字幅=1,000\r\n"
         "[Other]\r\nPmark_1=5\r\n"},
        {"every line its own ending, the last none",
         "; 測量\n[Tessark]\nPmark_1=1.2\nPmark_2=1.2\r\nPmark_3=2.0\rPmark_4=2.0\nPmark_5=1.5\n"
         "Pmark_6=1.5\r標高文字高=1.2\n標高文字幅=100\n\n[Other]\r\nPmark_1=5\r\n; end",
         "; 測量\n[Tessark]\nPmark_1= 1.5\nPmark_2=1.2\r\nPmark_3=2.0\rPmark_4=2.0\nPmark_5=-2\n"
         "Pmark_6=0\r標高文字高=1.2\n標高文字幅=1,000\n\n[Other]\r\nPmark_1=5\r\n; end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        write_cp932(command::kSettingsFileName, c.before);
        const ui::ScriptRun r = run_settings(ui::Script()
                                                 .click("BComDlg", "Setting")
                                                 .set("frmINI", "txtEn", " 1.5")
                                                 .set("frmINI", "txtPlus", "-2")
                                                 .set("frmINI", "txtPlusEn", "0")
                                                 .set("frmINI", "txtStrW", "1,000")
                                                 .click("frmINI", "cmdOK")
                                                 .click("BComDlg", "Cancel"));
        ASSERT_EQ(r.end, End::kFinished) << r.summary();
        EXPECT_EQ(ini_text(), c.after);
        EXPECT_EQ(in_memory(), (std::array<double, 8>{1.5, 1.2, 2.0, 2.0, -2, 0, 1.2, 1000}));
        EXPECT_EQ(shown_names(), (std::vector<std::string>{"BComDlg", "frmINI"}));
    }
}

// A save that fails says so in the failure box, which names the file, leaves the old file
// whole and the values in memory as they were, and keeps the dialog open for another try.
TEST_F(SettingsTest, AFailedSaveShowsTheFailureBoxAndKeepsTheOldFile) {
    write_cp932(command::kSettingsFileName, kDefaultsFile);
    std::string after_failure;
    double in_memory_after_failure = 0;
    const ui::ScriptRun r = run_settings(
        ui::Script()
            .click("BComDlg", "Setting")
            .set("frmINI", "txtEn", "1.7")
            .call("disk-full")
            .click("frmINI", "cmdOK")
            .answer_msgbox(ui::answer::kOk)
            .call("disk-ok")
            .call("peek")
            .call("snapshot")
            .click("frmINI", "cmdOK")  // with room on the disk again, the save goes through
            .click("BComDlg", "Cancel"),
        [&] {
            after_failure = ini_text();
            in_memory_after_failure = command::settings::value(command::mod_base(), 0);
        });
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "Tessark");
    EXPECT_EQ(recorder.boxes[0].text, "61\r\nディスクの空きが足りません\r\n" + ini().string());
    EXPECT_EQ(after_failure, kDefaultsFile);
    EXPECT_EQ(in_memory_after_failure, 1.2);
    ASSERT_EQ(peeks.size(), 1u);
    EXPECT_EQ(peeks[0].texts[0], "1.7") << "the dialog stayed open with the typed text";
    EXPECT_EQ(command::settings::value(command::mod_base(), 0), 1.7);
    EXPECT_NE(ini_text().find("Pmark_1=1.7\r\n"), std::string::npos);
    EXPECT_EQ(dir.file_count(), 1u) << "no temporary file is left behind";
}

// The file's own permission decides: a file the user may not write is not saved (the box
// names it) although its folder would let it be replaced; a file the user may write in a
// folder they may not (the install beside the library) is saved in place.
TEST_F(SettingsTest, TheFilesOwnPermissionDecidesWhetherItIsSaved) {
    const test_support::TestUser user = test_support::TestUser::get();
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    struct Case {
        const char* what;
        mode_t folder_mode;
        bool users_folder;
        mode_t file_mode;
        bool saved;
    };
    const Case cases[] = {
        {"a read-only file", 0755, true, 0444, false},
        {"a file in a folder the user may not write", 0555, false, 0644, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        ::chmod(dir.path().c_str(), 0755);
        write_cp932(command::kSettingsFileName, kDefaultsFile);
        ASSERT_EQ(::chmod(ini().c_str(), c.file_mode), 0);
        user.own(ini());
        if (c.users_folder) user.own(dir.path());
        ASSERT_EQ(::chmod(dir.path().c_str(), c.folder_mode), 0);
        ui::Script script;
        script.click("BComDlg", "Setting").set("frmINI", "txtEn", "1.7").click("frmINI", "cmdOK");
        if (!c.saved) script.answer_msgbox(ui::answer::kOk).click("frmINI", "cmdCansel");
        script.click("BComDlg", "Cancel");
        const std::string problems = test_support::run_as_user(user, [&] {
            const ui::ScriptRun r = run_settings(script);
            std::string out;
            if (r.end != End::kFinished) out += r.summary() + "\n";
            if (recorder.boxes.size() != (c.saved ? 0u : 1u)) {
                out += std::to_string(recorder.boxes.size()) + " boxes\n";
            } else if (!c.saved) {
                const std::string& text = recorder.boxes[0].text;
                if (text != "70\r\nファイルへのアクセスが許可されていません\r\n" + ini().string())
                    out += "box: " + text + "\n";
            }
            return out;
        });
        EXPECT_EQ(problems, "");
        EXPECT_EQ(ini_text().find("Pmark_1=1.7\r\n") != std::string::npos, c.saved) << ini_text();
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(dir.file_count(), 1u) << "no temporary file left";
    }
}

TEST_F(SettingsTest, CancelWritesAndChangesNothing) {
    write_cp932(command::kSettingsFileName, kDefaultsFile);
    const ui::ScriptRun r = run_settings(ui::Script()
                                             .click("BComDlg", "Setting")
                                             .set("frmINI", "txtEn", "9")
                                             .click("frmINI", "cmdCansel")
                                             .click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    EXPECT_EQ(ini_text(), kDefaultsFile);
    EXPECT_EQ(command::settings::value(command::mod_base(), 0), 1.2);
}

}  // namespace
}  // namespace frame_test
