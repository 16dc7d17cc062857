#pragma once
// The last two steps of the wizard under test: the real control connected to the recording
// reference host (whose drawing answers layer names, colours and the colour dialog), the
// command's shared state reset, the start dialog and the table step replaced by stand-ins that note
// when a button opens them, and a scripted run of the dialogs with hooks that look into the
// open forms.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "command/mod_base.h"
#include "tests/control/control_fixture.h"
#include "ui/ui.h"

namespace wizard2_test {

// What the stand-ins and the host noted, in order: "start dialog", "table step", "plot",
// "refresh" (the host was asked to redraw).
std::vector<std::string>& opened();

// Whether the stand-in plot reports a finished plot, and the shared state it was handed.
extern bool g_plot_finishes;
extern command::ModBase g_at_plot;

class WizardTest : public control_test::ControlTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `body` with the dialog runtime driven by `script`; `call NAME` actions run the
    // hooks given with on_call. The boxes shown are kept in `shown` afterwards.
    ui::ScriptRun run(ui::Script& script, const std::function<void()>& body);
    void on_call(const std::string& name, std::function<void()> hook);
    // The open form of that class and name (inside a hook).
    template <class F>
    F& form(const char* name) {
        F* f = ui::Runtime::current().find<F>(name);
        if (!f) throw std::logic_error(std::string("no open form ") + name);
        return *f;
    }

    // The point table: rows of name, Y (east), X (north), elevation, as the table step hands
    // it over.
    void set_points(const std::vector<command::PointTable::Row>& rows);
    // How many events of a dispatch id the host received.
    size_t count(platform::com::DispId id) const;

    host::Drawing& drawing() { return host.drawing(); }
    // The rgb of a colour number as a swatch shows it: the host's entry, masked to 24 bits.
    long swatch_rgb(int32_t number) { return drawing().color(number)->rgb & 0xFFFFFF; }
    // The positions the host's colour dialog was opened at.
    std::vector<std::pair<int32_t, int32_t>> dialog_positions() const;

    // Screen position of the mouse during the run (pixels).
    int cursor_x = 0;
    int cursor_y = 0;

    std::vector<ui::ShownBox> shown;

  private:
    std::map<std::string, std::function<void()>> hooks_;
};

}  // namespace wizard2_test
