#pragma once
// The person's driver under test: the real control connected to the reference host, the
// support files and the folder the file step opens in temporary folders of the test's own,
// and the whole command run with its dialogs in Qt windows on the off-screen platform. A
// Person played by the test clicks and types into those windows (QTest), one step each
// time the session waits, as a person would; checks between the steps look at the widgets.
#include <gtest/gtest.h>

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "control/zol_opt_cmd.h"
#include "gui/session.h"
#include "host/reference_host.h"
#include "tests/platform/test_support.h"
#include "ui/ui.h"

class QWidget;

namespace gui_test {

// Steps a person takes, one each time the session waits for an act; checks run between
// them and take none.
class Person {
  public:
    explicit Person(gui::Session& session) : session_(session) {}

    // The session's hook: takes steps until one has acted.
    void operator()();
    bool done() const { return steps_.empty(); }

    Person& click(std::string form, std::string control);
    Person& click_cell(std::string form, std::string grid, int row, int col);
    Person& dblclick_cell(std::string form, std::string grid, int row, int col);
    // Clicks into a text box (after its text), then types the keys.
    Person& type_into(std::string form, std::string control, QString keys);
    // Types into whatever has the focus (ASCII as keys, the rest through the input method).
    Person& keys(std::string form, QString keys);
    Person& press(std::string form, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // Chooses an item of a list or combo box as the mouse does: clicks the item, opens the
    // drop-down and clicks it, or clicks the small arrows of a list one line high.
    Person& pick(std::string form, std::string control, std::string item);
    Person& tab(std::string form, std::string control, std::string caption);
    Person& open_folder(std::string form, std::string control, std::string name);
    // From the start dialog through the layer step to the file step, choosing the sample
    // file `name` of the examples folder there.
    Person& choose_sample(std::string name);
    // On through the file step with that sample file: to the table step; and through the
    // table step to the preview step.
    Person& open_sample(std::string name);
    Person& to_preview(std::string name);
    Person& close(std::string form);
    // The message box's button; the input box's text and OK.
    Person& answer(std::string button);
    Person& enter_input(QString text);
    // Keys typed into whatever has the focus in the box that waits.
    Person& keys_in_box(QString keys);
    Person& press_in_box(Qt::Key key);
    // A step of the test's own that acts; a look that does not.
    Person& then(std::function<void()> act);
    Person& check(std::function<void()> look);

    // The widget of a control of an open form (a failed assertion when there is none).
    QWidget* widget(const std::string& form, const std::string& control) const;

  private:
    // A step returns whether it is done (a list one line high takes one click at a time).
    struct Step {
        std::function<bool()> act;
        bool acts = true;
    };
    Person& add(std::function<bool()> act, bool acts = true);

    gui::Session& session_;
    std::deque<Step> steps_;
};

class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The host calls ZolInitCommand while the person (or a script, shown on screen or
    // not) plays the user.
    ui::ScriptRun run_person(gui::Session& session, Person& person);
    // Runs the person, who must take every step and see the command to its end.
    void run_person_to_the_end(gui::Session& session, Person& person);
    ui::ScriptRun run_on_screen(gui::Session& session);
    ui::ScriptRun run_script(ui::Script script);
    // A fresh control and host, and a fresh command state.
    void fresh();

    std::string svg() const;
    host::ReferenceHost& host() { return *host_; }
    static ui::Script example_script(const std::string& name);

    test_support::TempDir support;  // the control's support files
    test_support::TempDir work;     // the current folder: examples/site.csv
    std::unique_ptr<host::ReferenceHost> host_;
    platform::com::ComPtr<control::ZolOptCmd120> ctl;
    std::string saved_cwd_;
};

}  // namespace gui_test
