/*
 * Each test starts from a known state: the command's shared state is reset, the command is pointed
 * at the fixture's control, and the wizard's step links are replaced by lambdas that append to the
 * opened() log. The host's event observer adds "refresh" to the same log, so one vector records
 * the order in which dialogs, plot and redraws happened. TearDown puts back default links and
 * clears the shared state before the base teardown. run installs the hooks registered with on_call
 * and the cursor position on the scripted runtime, then runs the body.
 */
#include "tests/command/wizard2_fixture.h"

#include "command/forms/step_links.h"
#include "command/user_command.h"
#include "host/answers/answers.h"

namespace wizard2_test {

using platform::com::DispId;

std::vector<std::string>& opened() {
    // A function-local static keeps one log for the lambdas, which capture nothing, and is created
    // on first use.
    static std::vector<std::string> log;
    return log;
}

bool g_plot_finishes = true;
command::ModBase g_at_plot;

void WizardTest::SetUp() {
    ControlTest::SetUp();
    host_version("2, 0, 3, 4");
    command::mod_base() = command::ModBase{};
    command::UserCommand::gCommandControl = ctl;
    opened().clear();
    g_plot_finishes = true;
    g_at_plot = command::ModBase{};
    auto& links = command::wizard::step_links();
    links.start_dialog = [] { opened().push_back("start dialog"); };
    links.table_step = [] { opened().push_back("table step"); };
    links.plot = [] {
        opened().push_back("plot");
        // Copies the shared state as it stands when the plot link is reached, before anything
        // later in the step clears it.
        g_at_plot = command::mod_base();
        return g_plot_finishes;
    };

    host.sink().set_observer([](const host::EventRecord& e) {
        if (e.id == host::ev::ZolRefresh) opened().push_back("refresh");
    });
}

void WizardTest::TearDown() {
    command::wizard::step_links() = command::wizard::StepLinks{};
    command::UserCommand::gCommandControl = nullptr;
    command::mod_base() = command::ModBase{};
    ControlTest::TearDown();
}

ui::ScriptRun WizardTest::run(ui::Script& script, const std::function<void()>& body) {
    shown.clear();
    return ui::run_scripted(script, nullptr, [&](ui::Runtime& rt) {
        for (auto& [name, hook] : hooks_)
            rt.on_call(name, hook);
        rt.set_cursor(cursor_x, cursor_y);
        // The destructor copies the runtime's boxes into shown when the lambda exits, whether body
        // returns or throws.
        struct KeepBoxes {
            ui::Runtime& rt;
            std::vector<ui::ShownBox>& out;
            ~KeepBoxes() { out = rt.boxes(); }
        } keep{rt, shown};
        body();
    });
}

void WizardTest::on_call(const std::string& name, std::function<void()> hook) {
    hooks_[name] = std::move(hook);
}

void WizardTest::set_points(const std::vector<PointRow>& rows) {
    auto& m = command::mod_base();
    m.gPointTable.erase();
    for (const auto& r : rows)
        m.gPointTable.push_row({r[0], r[1], r[2], r[3]});
    m.gPointTableLoaded = -1;
}

size_t WizardTest::count(DispId id) const {
    size_t n = 0;
    for (const auto& e : host.events())
        n += e.id == id ? 1 : 0;
    return n;
}

std::vector<std::pair<int32_t, int32_t>> WizardTest::dialog_positions() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& e : host.events())
        if (e.id == host::ev::ZolGetColorfromDialog)
            out.emplace_back(e.args[0].value.i4_value(), e.args[1].value.i4_value());
    return out;
}

}  // namespace wizard2_test
