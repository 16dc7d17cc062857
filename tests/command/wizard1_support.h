#pragma once
// What the tests of the wizard's first three steps share: a control connected to a
// reference host that answers as a drawing, the command's shared state reset, a temporary
// folder that is also the control's support folder, fixture files in code page 932, and a
// scripted run that stops at the end of its script whatever dialog waits then.
//
// The steps open dialogs that are not theirs (the start dialog, the scale step). Once the
// script is used up the run stops wherever a dialog waits, as an urgent exit would; none of
// the three steps' own dialogs may be the one left waiting.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/control/control_fixture.h"
#include "tests/platform/test_support.h"
#include "tests/support/support_dir.h"
#include "ui/ui.h"

namespace wizard1_test {

namespace fs = std::filesystem;

// Writes UTF-8 text to a file as code page 932 bytes; bytes as they are.
void write_cp932(const fs::path& file, std::string_view utf8);
void write_bytes(const fs::path& file, std::string_view bytes);

// How a scripted run went: how it ended, and what the steps showed.
struct StepRun : ui::ScriptRun {
    std::string left_waiting;         // the form on top when the script was used up
    std::vector<std::string> shown;   // forms shown, in order
    std::vector<ui::ShownBox> boxes;  // every message and input box, in order

    bool was_shown(std::string_view form) const;
    // The steps' own dialogs among those shown: what the test can tell whether or not the
    // dialogs they open are there yet.
    std::vector<std::string> own_shown() const;
    // The message boxes' texts, in order.
    std::vector<std::string> box_texts() const;
};

// Whether a form is one of the three steps' own dialogs.
bool own_dialog(std::string_view form);

// The texts of a grid, row by row.
std::vector<std::vector<std::string>> grid_texts(const ui::Grid& grid);

// A failure box: the error number and a line break first, the warning icon, the title.
void expect_failure_box(const ui::ShownBox& box, int number, const std::string& title = "Tessark");
// A message box of the command's own: its text, the warning icon, the title.
void expect_warning_box(const ui::ShownBox& box, const std::string& text,
                        const std::string& title = "Tessark");

// Script steps that edit a grid cell through its editor and confirm with OK.
void edit_cell(ui::Script& script, const std::string& form, const std::string& grid,
               const std::string& editor, int row, int col, const std::string& text);

// The version message of a gate that refuses.
std::string version_message(const std::string& required);

class WizardTest : public control_test::ControlTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `body` under `script`. Hooks registered with on() are callable from the script
    // ("call NAME"), and see the runtime.
    StepRun run(ui::Script& script, const std::function<void()>& body);
    void on(std::string name, std::function<void(ui::Runtime&)> hook);

    // The run used up its script, no script error happened, and none of the steps' own
    // dialogs was left waiting.
    static void expect_clean(const StepRun& r);

    // The host's answers leave their marks here.
    host::Drawing& drawing() { return host.drawing(); }
    // The dispatch ids the host received, in order.
    std::vector<platform::com::DispId> events() const { return host.event_ids(); }

    // The control's support folder for the test.
    test_support::SupportDir dir;

  private:
    std::map<std::string, std::function<void(ui::Runtime&)>> hooks_;
};

// The open form of that name and type, from inside a hook; the test fails when there is
// none.
template <class F>
F& open_form(ui::Runtime& rt, std::string_view name) {
    F* f = rt.find<F>(name);
    if (!f) throw std::runtime_error("no open form " + std::string(name));
    return *f;
}

}  // namespace wizard1_test
