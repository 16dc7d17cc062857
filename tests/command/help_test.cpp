// The help window: the help file read in code page 932 with its line breaks, read afresh at
// every opening, a file gone or unreadable at the opening, the layout that follows the
// window's size, the ways to close it, and the help text the project ships.
#include <filesystem>

#include "command/forms/help_dialog.h"
#include "frame_fixture.h"
#include "platform/runtime/error.h"

namespace frame_test {
namespace {

using End = ui::ScriptRun::End;

class HelpTest : public FrameTest {
  protected:
    struct Peek {
        std::string text;
        double left, top;  // the window
        double comment_left, comment_top, comment_width, comment_height;
        double close_left, close_top;
    };
    // Runs the command with the hooks "peek" (the help window as it is) and "act" (runs
    // `act`).
    ui::ScriptRun run_help(ui::Script script, std::function<void()> act = nullptr,
                           std::pair<int, int> cursor = {0, 0}) {
        return run(std::move(script), [this, act, cursor](ui::Runtime& rt) {
            rt.set_cursor(cursor.first, cursor.second);
            if (act) rt.on_call("act", act);
            rt.on_call("peek", [this] {
                auto* f = ui::Runtime::current().find<command::HelpDlg>("HelpDlg");
                ASSERT_NE(f, nullptr);
                peeks.push_back({f->Comment.Text(), f->Left(), f->Top(), f->Comment.Left(),
                                 f->Comment.Top(), f->Comment.Width(), f->Comment.Height(),
                                 f->HClose.Left(), f->HClose.Top()});
            });
        });
    }
    std::vector<Peek> peeks;
};

TEST_F(HelpTest, ShowsTheFileAsCodePage932TextWithItsLineBreaks) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"Japanese with CR LF",
         platform::text::utf8_to_cp932("座標プロット\r\n① ﾍﾙﾌﾟ（全角）\r\n\r\n終わり"),
         "座標プロット\r\n① ﾍﾙﾌﾟ（全角）\r\n\r\n終わり"},
        {"empty", "", ""},
        {"bytes that are no code page 932", std::string("A\x82\r\n\xff", 5),
         "A\xEF\xBF\xBD\r\n\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        peeks.clear();
        dir.write(command::kHelpFileName, c.bytes);
        const ui::ScriptRun r = run_help(ui::Script()
                                             .click("BComDlg", "Help")
                                             .call("peek")
                                             .click("HelpDlg", "HClose")
                                             .click("BComDlg", "Cancel"));
        ASSERT_EQ(r.end, End::kFinished) << r.summary();
        ASSERT_EQ(peeks.size(), 1u);
        EXPECT_EQ(peeks[0].text, c.text);
    }
}

TEST_F(HelpTest, EveryOpeningReadsTheFileAgain) {
    install_help("一回目");
    const ui::ScriptRun r = run_help(ui::Script()
                                         .click("BComDlg", "Help")
                                         .call("peek")
                                         .close("HelpDlg")
                                         .call("act")
                                         .click("BComDlg", "Help")
                                         .call("peek")
                                         .close("HelpDlg")
                                         .click("BComDlg", "Cancel"),
                                     [this] { install_help("二回目"); });
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    ASSERT_EQ(peeks.size(), 2u);
    EXPECT_EQ(peeks[0].text, "一回目");
    EXPECT_EQ(peeks[1].text, "二回目");
}

// The file went after the start dialog looked for it, or cannot be read: the failure box
// says why, no help window opens, and the start dialog goes on.
TEST_F(HelpTest, AFileThatCannotBeReadAtTheOpeningIsReported) {
    namespace err = platform::runtime::err;
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int number;
    };
    const auto help = dir / command::kHelpFileName;
    const Case cases[] = {
        {"removed", [help] { std::filesystem::remove(help); }, err::kFileNotFound},
        {"too large",
         [this] {
             dir.write(command::kHelpFileName,
                       std::string(command::HelpDlg::kMaxHelpBytes + 1, 'a'));
         },
         err::kOutOfMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        install_help();
        const ui::ScriptRun r = run_help(ui::Script()
                                             .call("act")
                                             .click("BComDlg", "Help")
                                             .answer_msgbox(ui::answer::kOk)
                                             .click("BComDlg", "Cancel"),
                                         c.spoil);
        ASSERT_EQ(r.end, End::kFinished) << r.summary();
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].title, "Tessark");
        EXPECT_EQ(recorder.boxes[0].text.substr(0, recorder.boxes[0].text.find('\r')),
                  std::to_string(c.number));
        EXPECT_EQ(shown_names(), std::vector<std::string>{"BComDlg"});
    }
}

// The text box keeps 80 twips to the window's edges and the button; the button 80 twips to
// the right and bottom edges. The text box keeps its last size when the window is too small
// for it; the button moves on, to negative places too.
TEST_F(HelpTest, TheLayoutFollowsTheWindowsSize) {
    install_help();
    const ui::ScriptRun r = run_help(ui::Script()
                                         .click("BComDlg", "Help")
                                         .call("peek")
                                         .resize("HelpDlg", 1000, 700)
                                         .call("peek")
                                         .resize("HelpDlg", 100, 300)
                                         .call("peek")
                                         .close("HelpDlg")
                                         .click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    ASSERT_EQ(peeks.size(), 3u);
    struct Want {
        double comment_width, comment_height, close_left, close_top;
    };
    const Want want[] = {
        {7095 - 160, 7110 - 315 - 240, 7095 - 1215 - 80, 7110 - 315 - 80},
        {1000 - 160, 700 - 315 - 240, 1000 - 1215 - 80, 700 - 315 - 80},
        {1000 - 160, 700 - 315 - 240, 100 - 1215 - 80, 300 - 315 - 80},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(peeks[i].comment_left, 80);
        EXPECT_EQ(peeks[i].comment_top, 80);
        EXPECT_EQ(peeks[i].comment_width, want[i].comment_width);
        EXPECT_EQ(peeks[i].comment_height, want[i].comment_height);
        EXPECT_EQ(peeks[i].close_left, want[i].close_left);
        EXPECT_EQ(peeks[i].close_top, want[i].close_top);
    }
}

TEST_F(HelpTest, OpensAtTheCursorAndClosesByEnterEscOrItsCloseBox) {
    install_help();
    for (const char* keys : {"{ENTER}", "{ESC}", ""}) {
        SCOPED_TRACE(keys);
        fresh();
        peeks.clear();
        ui::Script s;
        s.click("BComDlg", "Help").call("peek");
        if (*keys)
            s.keys("HelpDlg", keys);
        else
            s.close("HelpDlg");
        s.click("BComDlg", "Cancel");
        const ui::ScriptRun r = run_help(s, nullptr, {100, 200});
        ASSERT_EQ(r.end, End::kFinished) << r.summary();
        ASSERT_EQ(peeks.size(), 1u);
        EXPECT_EQ(peeks[0].left, 1500);
        EXPECT_EQ(peeks[0].top, 3000);
    }
}

// The help text the project installs beside the library: code page 932 throughout, CR LF
// line ends, about this command.
TEST(ShippedHelp, IsCodePage932TextAboutTheCommand) {
    const std::string bytes =
        test_support::read_bytes(std::filesystem::path(TESSARK_BUILD_DIR) / "Help.txt");
    ASSERT_FALSE(bytes.empty());
    size_t bad = 0;
    const std::optional<std::string> text = platform::text::cp932_to_utf8_strict(bytes, &bad);
    ASSERT_TRUE(text) << "not code page 932 at byte " << bad;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
    }
    for (const char* word : {"座標", "Vantrel.ini", "設定", "ｷｬﾝｾﾙ", "SIMA"})
        EXPECT_NE(text->find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace frame_test
