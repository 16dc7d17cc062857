/*
 * Shared helpers for the wizard step tests: writing fixture files in code page 932, querying a
 * StepRun's record of shown forms and boxes, and checking box contents. WizardTest::run plays a
 * Script through a ui::Runtime that carries the hooks given to on(), and a Recorder notes every
 * form shown. Once the script runs out, the driver sends one "stop" call, which records the form
 * still waiting and unwinds every open form. SetUp and TearDown reset the module state and host
 * version at both ends, so no test sees another's.
 */
#include "wizard1_support.h"

#include <fstream>
#include <optional>

#include "command/mod_base.h"
#include "command/user_command.h"
#include "control/module.h"
#include "platform/text/cp932.h"

namespace wizard1_test {

// Binary mode writes the bytes as given, so CR, LF and CR LF endings and non-text bytes reach the
// file unchanged; a failed write throws.
void write_bytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void write_cp932(const fs::path& file, std::string_view utf8) {
    // The strict conversion fails on any character code page 932 cannot hold instead of replacing
    // it, so the file always holds what the test wrote.
    std::optional<std::string> bytes = platform::text::utf8_to_cp932_strict(utf8);
    if (!bytes) throw std::runtime_error("not code page 932 text: " + std::string(utf8));
    write_bytes(file, *bytes);
}

bool StepRun::was_shown(std::string_view form) const {
    for (const std::string& s : shown)
        if (s == form) return true;
    return false;
}

// Keeps the order and repeats of own dialogs, leaving out host forms such as BComDlg or frmPict.
std::vector<std::string> StepRun::own_shown() const {
    std::vector<std::string> own;
    for (const std::string& s : shown)
        if (own_dialog(s)) own.push_back(s);
    return own;
}

// Only message boxes, for printing in failure output.
std::vector<std::string> StepRun::box_texts() const {
    std::vector<std::string> texts;
    for (const ui::ShownBox& b : boxes)
        if (b.kind == ui::ShownBox::Kind::kMessage) texts.push_back(b.text);
    return texts;
}

bool own_dialog(std::string_view form) {
    for (const char* own : {"frmLayerList", "frmEditLname", "frmFile", "frmEditFile", "frmEdit"})
        if (form == own) return true;
    return false;
}

std::vector<std::vector<std::string>> grid_texts(const ui::Grid& grid) {
    // Row 0 is the fixed header row, so grid_texts(g)[1] is the first data row.
    std::vector<std::vector<std::string>> rows(static_cast<size_t>(grid.Rows()));
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            rows[static_cast<size_t>(r)].push_back(grid.TextMatrix(r, c));
    return rows;
}

void expect_failure_box(const ui::ShownBox& box, int number, const std::string& title) {
    EXPECT_EQ(box.kind, ui::ShownBox::Kind::kMessage);
    // The text up to and including its first '\n' must be the number followed by CR LF, so 5 needs
    // "5\r\n"; with no '\n', find gives npos, npos + 1 wraps to 0, and the empty prefix fails the
    // check.
    EXPECT_EQ(box.text.substr(0, box.text.find('\n') + 1), std::to_string(number) + "\r\n")
        << box.text;
    EXPECT_EQ(box.icon(), ui::mb::kExclamation);
    EXPECT_EQ(box.buttons(), ui::mb::kOkOnly);
    EXPECT_EQ(box.title, title);
}

void expect_warning_box(const ui::ShownBox& box, const std::string& text,
                        const std::string& title) {
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.icon(), ui::mb::kExclamation);
    EXPECT_EQ(box.buttons(), ui::mb::kOkOnly);
    EXPECT_EQ(box.title, title);
}

void edit_cell(ui::Script& script, const std::string& form, const std::string& grid,
               const std::string& editor, int row, int col, const std::string& text) {
    script.dblclick(form, grid, row, col).set(editor, "Text1", text).click(editor, "cmdOK");
}

std::string version_message(const std::string& required) {
    return std::string(control::kVersionMessageHead) + required + control::kVersionMessageTail;
}

namespace {

// Plays the script; once it is used up, one last action stops the run wherever it waits.
class StoppingDriver : public ui::Driver {
  public:
    explicit StoppingDriver(ui::Script& script) : script_(script) {}
    // Script actions come first; when none are left one "stop" call follows, and only after it
    // does next return nothing and end the run.
    std::optional<ui::Action> next() override {
        if (std::optional<ui::Action> a = script_.next()) return a;
        if (stopped_) return std::nullopt;
        stopped_ = true;
        ui::Action stop;
        stop.kind = ui::Action::Kind::kCall;
        stop.text = "stop";
        stop.origin = "end of script";
        return stop;
    }

  private:
    ui::Script& script_;
    bool stopped_ = false;
};

// Appends each form's name to the run's list as the form is shown, in order.
class Recorder : public ui::Observer {
  public:
    explicit Recorder(StepRun& run) : run_(run) {}
    void form_shown(const ui::Form& form) override { run_.shown.push_back(form.Name()); }

  private:
    StepRun& run_;
};

}  // namespace

void WizardTest::SetUp() {
    // Module state is reset before the base SetUp, and "2, 0, 3, 4" is the host version the tests
    // treat as able to take layer names.
    command::mod_base() = command::ModBase{};
    ControlTest::SetUp();
    host_version("2, 0, 3, 4");
    command::UserCommand::gCommandControl = ctl;
}

void WizardTest::TearDown() {
    // Undone in the reverse order of SetUp.
    command::UserCommand::gCommandControl = nullptr;
    ControlTest::TearDown();
    control::ZolOptModule120::gHostVersion.clear();
    command::mod_base() = command::ModBase{};
}

void WizardTest::on(std::string name, std::function<void(ui::Runtime&)> hook) {
    // A later on() with the same name replaces the hook, which the case loops rely on when they
    // register "look" again.
    hooks_[std::move(name)] = std::move(hook);
}

StepRun WizardTest::run(ui::Script& script, const std::function<void()>& body) {
    StepRun result;
    StoppingDriver driver(script);
    Recorder recorder(result);
    {
        ui::Runtime rt(driver, &recorder);
        for (auto& [name, hook] : hooks_)
            rt.on_call(name, [&rt, &hook = hook] { hook(rt); });
        // Records the form left waiting, if any, then unwinds every open form so body() returns.
        rt.on_call("stop", [&rt, &result] {
            ui::Form* top = rt.top_form();
            result.left_waiting = top ? top->Name() : "";
            ui::UnwindAll();
        });
        try {
            body();
        } catch (const ui::ScriptError& e) {
            result.end = ui::ScriptRun::End::kScriptError;
            result.message = e.message();
        } catch (const ui::Unwound& e) {
            result.end = ui::ScriptRun::End::kUrgentExit;
            result.message = e.message();
        }
        // A run that ended normally but whose runtime recorded a failure still counts as a script
        // error.
        if (result.end == ui::ScriptRun::End::kFinished && rt.failed()) {
            result.end = ui::ScriptRun::End::kScriptError;
            result.message = rt.failure();
        }
        // Boxes are copied out before the runtime goes out of scope.
        result.boxes = rt.boxes();
    }
    // Counts only actions the script never reached; the stop call is not among them.
    result.unused_actions = script.actions().size() - script.position();
    return result;
}

void WizardTest::expect_clean(const StepRun& r) {
    EXPECT_NE(r.end, ui::ScriptRun::End::kScriptError) << r.message;
    EXPECT_EQ(r.unused_actions, 0u);
    // Leaving BComDlg or another host form waiting is allowed; only an own dialog left open fails.
    EXPECT_FALSE(own_dialog(r.left_waiting)) << r.left_waiting << " was left waiting";
}

}  // namespace wizard1_test
