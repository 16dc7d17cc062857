/*
 * Drives the GUI tests as a person would and gives each test a fresh command host in a scratch
 * work folder. Person keeps a queue of steps; the session calls it on each turn, and each call
 * runs steps until one marked as acting has run once, so checks and typing marked not acting run
 * in the same turn as the action after them. The higher-level steps (open_sample, to_preview)
 * queue the clicks of the dialogs in order. GuiTest::SetUp copies the support and sample files,
 * moves into the work folder and calls fresh, which rebuilds the host, the control and the shared
 * globals; TearDown undoes them.
 */
#include "tests/gui/gui_fixture.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "command/forms/start_dialog.h"
#include "command/mod_base.h"
#include "command/user_command.h"
#include "control/module.h"
#include "control/server.h"
#include "gui/control_views.h"
#include "gui/form_window.h"
#include "host/files/svg.h"

namespace gui_test {

namespace {

// Two levels above the test data folder, the root the support files, samples and example scripts
// are copied or loaded from.
const std::filesystem::path kSource = std::filesystem::path(TESSARK_TEST_DATA) / ".." / "..";

// One off-screen application for the whole test program: on the off-screen platform's own
// screen, or on the screen an "offscreen:configfile=..." platform names (a laptop's screen
// at another scale factor).
class QtEnvironment : public ::testing::Environment {
  public:
    // The offscreen platform is forced unless the environment already names an offscreen variant,
    // so a configured screen is kept while a desktop platform is never used.
    void SetUp() override {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (!platform || !std::string_view(platform).starts_with("offscreen"))
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        gui::quiet_platform_notes();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // Destroys the application after all tests, before the argument storage below goes away.
    void TearDown() override { app_.reset(); }

  private:
    // QApplication keeps references to argc and argv, so they are members that live as long as
    // app_.
    int argc_ = 1;
    char name_[16] = "gui_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation so the application exists before any test runs;
// googletest takes ownership of the environment.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

void copy_over(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

// --- Person --------------------------------------------------------------------------------

void Person::operator()() {
    // A step that returns false stays first in the queue and is called again on the next turn.
    while (!steps_.empty()) {
        // A copy: pop_front destroys the queued step, and its acts flag is still read afterwards.
        Step step = steps_.front();
        const bool done = step.act();
        if (done) steps_.pop_front();
        // An acting step ends the turn whether or not it finished, giving the application time to
        // answer before the next step.
        if (step.acts) return;
    }
}

Person& Person::add(std::function<bool()> act, bool acts) {
    steps_.push_back({std::move(act), acts});
    return *this;
}

// Failures are recorded rather than thrown, so callers must accept a null widget.
QWidget* Person::widget(const std::string& form, const std::string& control) const {
    gui::FormWindow* w = session_.window(form);
    EXPECT_NE(w, nullptr) << "no window of " << form;
    QWidget* widget = w ? w->widget_of(control) : nullptr;
    EXPECT_NE(widget, nullptr) << "no widget " << form << "." << control;
    return widget;
}

Person& Person::click(std::string form, std::string control) {
    return add([=, this] {
        // A missing widget still ends the step, so one lookup failure does not stall the queue.
        if (QWidget* w = widget(form, control)) {
            // A check box is clicked on its box, anything else in its middle.
            const QPoint at = dynamic_cast<QAbstractButton*>(w) && !w->inherits("QPushButton")
                                  ? QPoint(6, w->height() / 2)
                                  : w->rect().center();
            QTest::mouseClick(w, Qt::LeftButton, {}, at);
        }
        return true;
    });
}

namespace {
// A double click as the mouse makes it: a click, and the second press that doubles it.
void double_click(QWidget* w, QPoint at) {
    // QTest::mouseDClick alone sends only the second press and the double-click, so a plain click
    // comes first.
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
}

// Clicks a cell where the view shows it now; gives the place clicked.
QPoint click_on_cell(QWidget* w, int row, int col) {
    auto* table = dynamic_cast<QTableView*>(w);
    EXPECT_NE(table, nullptr);
    // Returns a null point when the widget is not a table; the caller clicks nothing further with
    // it.
    if (!table) return {};
    // The first fixed row and column are the view's headers.
    const QModelIndex i = table->model()->index(row - 1, col - 1);
    // Scrolled into view first; visualRect is only meaningful for a cell on screen.
    table->scrollTo(i);
    const QPoint at = table->visualRect(i).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    return at;
}
}  // namespace

Person& Person::click_cell(std::string form, std::string grid, int row, int col) {
    return add([=, this] {
        click_on_cell(widget(form, grid), row, col);
        return true;
    });
}

// Two acting steps, so the double press comes a turn after the first click, once the command has
// handled it.
Person& Person::dblclick_cell(std::string form, std::string grid, int row, int col) {
    // The first click reaches the command before the second press, as it does at a
    // person's speed: the second press lands where the first left the view.
    auto at = std::make_shared<QPoint>();
    add([=, this] {
        *at = click_on_cell(widget(form, grid), row, col);
        return true;
    });
    return add([=, this] {
        if (auto* table = dynamic_cast<QTableView*>(widget(form, grid)))
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, *at);
        return true;
    });
}

Person& Person::type_into(std::string form, std::string control, QString keys) {
    add([=, this] {
        if (auto* line = dynamic_cast<QLineEdit*>(widget(form, control))) {
            // Clicks just past the text's end, at most 3 pixels from the right edge, so the caret
            // lands after the existing text.
            const int end = line->fontMetrics().horizontalAdvance(line->text()) + 6;
            QTest::mouseClick(line, Qt::LeftButton, {},
                              QPoint(std::min(end, line->width() - 3), line->height() / 2));
        }
        return true;
    });
    // An empty text queues only the click.
    return keys.isEmpty() ? *this : this->keys(std::move(form), std::move(keys));
}

namespace {
// Types a text as a Japanese desktop does: ASCII on the keyboard, the rest through the input
// method, which hands over each character it composed.
void type_text(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        // Printable ASCII (0x20 to 0x7E) is sent as key clicks; any other character is committed
        // as one input-method event.
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F) {
            QTest::keyClick(w, static_cast<char>(ch.unicode()));
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(QString(ch));
            QApplication::sendEvent(w, &composed);
        }
    }
}
}  // namespace

Person& Person::keys(std::string form, QString keys) {
    return add([=, this] {
        gui::FormWindow* w = session_.window(form);
        EXPECT_NE(w, nullptr) << form;
        // Keys go to the window's focus widget, or to the window itself when nothing inside has
        // focus.
        if (w) type_text(w->focusWidget() ? w->focusWidget() : w, keys);
        return true;
    });
}

Person& Person::press(std::string form, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    return add([=, this] {
        gui::FormWindow* w = session_.window(form);
        EXPECT_NE(w, nullptr) << form;
        if (w) QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, key, modifiers);
        return true;
    });
}

Person& Person::pick(std::string form, std::string control, std::string item) {
    return add([=, this] {
        QWidget* w = widget(form, control);
        if (auto* list = dynamic_cast<QListWidget*>(w)) {
            const auto found = list->findItems(gui::qs(item), Qt::MatchExactly);
            EXPECT_FALSE(found.isEmpty()) << item;
            // A missing item ends the step after recording the failure rather than retrying
            // forever.
            if (found.isEmpty()) return true;
            list->scrollToItem(found.front());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(found.front()).center());
        } else if (auto* combo = dynamic_cast<QComboBox*>(w)) {
            const int row = combo->findText(gui::qs(item));
            EXPECT_GE(row, 0) << item;
            if (row < 0) return true;
            // The popup is opened so the click lands in the shown list view, as a person picks
            // from a drop-down.
            combo->showPopup();
            QAbstractItemView* view = combo->view();
            const QModelIndex i = view->model()->index(row, 0);
            view->scrollTo(i);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
        } else {
            // One line high: the arrows, one click at a time, until the item shows.
            const ui::Form& f = session_.window(form)->form();
            const auto* list = dynamic_cast<const ui::ListBox*>(f.control(control));
            EXPECT_NE(list, nullptr) << control;
            if (!list) return true;
            const int target = list->find_item(item);
            EXPECT_GE(target, 0) << item;
            // Already on the target, or no target: nothing to click.
            if (target < 0 || target == list->ListIndex()) return true;
            const int direction = target < list->ListIndex() ? -1 : +1;
            QTest::mouseClick(w, Qt::LeftButton, {}, gui::list_arrow(*w, direction).center());
            // One arrow click per turn; the step stays queued until the item is one click away.
            // Reading ListIndex 0 after a Down click toward target 2 gives 2 == 1, false, so it
            // runs again next turn.
            return target == list->ListIndex() + direction;
        }
        return true;
    });
}

Person& Person::tab(std::string form, std::string control, std::string caption) {
    return add([=, this] {
        QWidget* w = widget(form, control);
        const auto* tabs =
            dynamic_cast<const ui::TabControl*>(session_.window(form)->form().control(control));
        EXPECT_NE(tabs, nullptr);
        if (w && tabs)
            QTest::mouseClick(w, Qt::LeftButton, {},
                              gui::tab_rect(*w, tabs->find_tab(caption)).center());
        return true;
    });
}

Person& Person::open_folder(std::string form, std::string control, std::string name) {
    return add([=, this] {
        auto* list = dynamic_cast<QListWidget*>(widget(form, control));
        EXPECT_NE(list, nullptr);
        if (!list) return true;
        for (int i = 0; i < list->count(); ++i) {
            // Folder lines are compared with their padding trimmed.
            if (list->item(i)->text().trimmed() != gui::qs(name)) continue;
            list->scrollToItem(list->item(i));
            double_click(list->viewport(), list->visualItemRect(list->item(i)).center());
            return true;
        }
        ADD_FAILURE() << "no folder " << name;
        return true;
    });
}

// Start dialog OK, layer list OK, then the examples folder and the file; each is a queued acting
// step.
Person& Person::choose_sample(std::string name) {
    click("BComDlg", "OK");
    click("frmLayerList", "cmdOK");
    open_folder("frmFile", "Dir", "examples");
    return pick("frmFile", "File", std::move(name));
}

Person& Person::open_sample(std::string name) {
    choose_sample(std::move(name));
    return click("frmFile", "cmdOK");
}

Person& Person::to_preview(std::string name) {
    open_sample(std::move(name));
    return click("frmEditFile", "cmdOK");
}

Person& Person::close(std::string form) {
    return add([=, this] {
        if (gui::FormWindow* w = session_.window(form)) w->close();
        return true;
    });
}

Person& Person::answer(std::string button) {
    return add([=, this] {
        // The message or input box currently waiting, if any; its buttons are found by object
        // name.
        QWidget* box = session_.box_window();
        EXPECT_NE(box, nullptr) << "no box waits";
        auto* b = box ? box->findChild<QAbstractButton*>(gui::qs(button)) : nullptr;
        EXPECT_NE(b, nullptr) << "no button " << button;
        if (b) QTest::mouseClick(b, Qt::LeftButton);
        return true;
    });
}

Person& Person::enter_input(QString text) {
    add(
        [=, this] {
            QWidget* box = session_.box_window();
            auto* edit = box ? box->findChild<QLineEdit*>("text") : nullptr;
            EXPECT_NE(edit, nullptr) << "no input box waits";
            if (edit) type_text(edit, text);
            return true;
        },
        false);
    return answer("OK");
}

namespace {
QWidget* box_focus(gui::Session& session) {
    QWidget* box = session.box_window();
    EXPECT_NE(box, nullptr) << "no box waits";
    // Falls back to the box itself when none of its children has focus.
    return box ? (box->focusWidget() ? box->focusWidget() : box) : nullptr;
}
}  // namespace

Person& Person::keys_in_box(QString keys) {
    return add(
        [=, this] {
            if (QWidget* w = box_focus(session_)) type_text(w, keys);
            return true;
        },
        false);
}

Person& Person::press_in_box(Qt::Key key) {
    return add([=, this] {
        if (QWidget* w = box_focus(session_)) QTest::keyClick(w, key);
        return true;
    });
}

Person& Person::then(std::function<void()> act) {
    return add([act = std::move(act)] {
        act();
        return true;
    });
}

// Checks never act, so they run right after the step before them, before the application moves on.
Person& Person::check(std::function<void()> look) {
    return add(
        [look = std::move(look)] {
            look();
            return true;
        },
        false);
}

// --- GuiTest -------------------------------------------------------------------------------

void GuiTest::SetUp() {
    // Support files are overwritten each time so a test that changed them cannot affect the next.
    copy_over(kSource / "command" / "support" / "Zol_Layer.dat", support / "Zol_Layer.dat");
    copy_over(kSource / "command" / "support" / "Help.txt", support / "Help.txt");
    control::server::set_support_dir(support.path().string());
    std::filesystem::create_directories(work / "examples");
    copy_over(kSource / "examples" / "site.csv", work / "examples" / "site.csv");
    saved_cwd_ = std::filesystem::current_path().string();
    // The working folder becomes the work copy; TearDown restores the folder saved just before.
    std::filesystem::current_path(work.path());
    fresh();
}

void GuiTest::TearDown() {
    // The control is released before the host it is attached to, and the global pointer to it is
    // cleared.
    ctl.reset();
    host_.reset();
    command::UserCommand::gCommandControl = nullptr;
    control::ZolOptModule120::gSharedMPZ.reset();
    std::filesystem::current_path(saved_cwd_);
    control::server::set_support_dir("");
}

// Resets every global the command keeps between runs, so each case of a looping test starts as a
// fresh program; the host is created before the control is attached to it.
void GuiTest::fresh() {
    ctl.reset();
    host_.reset();
    command::UserCommand::gCommandControl = nullptr;
    control::ZolOptModule120::gSharedMPZ.reset();
    control::ZolOptModule120::gHostVersion.clear();
    command::mod_base() = command::ModBase{};
    command::BComDlg::bret = 0;
    host_ = std::make_unique<host::ReferenceHost>();
    ctl = control::ZolOptCmd120::create();
    host_->attach(ctl.get(), control::DIID___ZolOptCmd120);
}

ui::ScriptRun GuiTest::run_person(gui::Session& session, Person& person) {
    // Captures person by reference: it must outlive the run.
    session.person = [&person] { person(); };
    return run_on_screen(session);
}

void GuiTest::run_person_to_the_end(gui::Session& session, Person& person) {
    const ui::ScriptRun run = run_person(session, person);
    EXPECT_EQ(run.end, ui::ScriptRun::End::kFinished) << run.summary();
    // All queued steps must have been used; a leftover step means the dialogs ended before the
    // person did.
    EXPECT_TRUE(person.done());
}

ui::ScriptRun GuiTest::run_on_screen(gui::Session& session) {
    // The person drives the session; the setup registers the urgent-exit call and starts the
    // command through the host.
    return ui::run_driven(session, &session, [this](ui::Runtime& rt) {
        rt.on_call("urgent-exit", [this] { host().call("ZolUrgentExit", {}); });
        host().call("ZolInitCommand", {});
    });
}

ui::ScriptRun GuiTest::run_script(ui::Script script) {
    // Same start as run_on_screen, but a script answers the dialogs instead of a person.
    return ui::run_scripted(script, nullptr, [this](ui::Runtime& rt) {
        rt.on_call("urgent-exit", [this] { host().call("ZolUrgentExit", {}); });
        host().call("ZolInitCommand", {});
    });
}

std::string GuiTest::svg() const {
    return host::to_svg(host_->drawing());
}

ui::Script GuiTest::example_script(const std::string& name) {
    return ui::Script::load((kSource / "examples" / name).string());
}

}  // namespace gui_test
