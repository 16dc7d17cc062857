#include "command/forms/start_dialog.h"

#include <cmath>
#include <exception>
#include <string>

#include "command/failure_box.h"
#include "command/mod_base.h"
#include "command/settings.h"
#include "command/support_files.h"
#include "command/user_command.h"
#include "command/wizard.h"
#include "control/module.h"
#include "platform/runtime/error.h"

namespace command {

namespace rt = platform::runtime;
using platform::com::Variant;

int16_t BComDlg::bret = 0;

namespace {

constexpr double kButtonWidth = 1215;
constexpr double kButtonHeight = 315;
constexpr double kGap = 120;

// A division as the run time has it: by zero it fails (0 / 0 is an overflow) instead of
// giving an infinity that would be sent to the host as a window.
double divide(double a, double b) {
    if (b == 0) throw rt::RuntimeError(a == 0 ? rt::err::kOverflow : rt::err::kDivisionByZero);
    const double q = a / b;
    if (!std::isfinite(q)) throw rt::RuntimeError(rt::err::kOverflow);
    return q;
}

// Opens a new, unnamed drawing in a view and zooms the view to its whole paper. Every
// request goes through the running control as it is now: when the host ends the command
// on the way, the next request fails instead of reaching a released control.
void open_new_drawing() {
    std::string file_name;
    int16_t dialog = 0;
    int16_t view = -1;
    Variant opened = Variant::boolean(false);
    UserCommand::control().HostOpenZolwinDoc(file_name, dialog, view, opened);
    const double scale = UserCommand::control().HostGetPlotScale();
    double org_x = 0, org_y = 0, width = 0, height = 0;
    UserCommand::control().HostGetPaperOrg(org_x, org_y);
    UserCommand::control().HostGetPaperSize(width, height);
    // The paper's origin is its upper-left corner; its size over the plot scale is its
    // extent in drawing units.
    double x1 = org_x;
    double y1 = org_y - divide(height, scale);
    double x2 = org_x + divide(width, scale);
    double y2 = org_y;
    UserCommand::control().HostSetWindow(x1, y1, x2, y2);
    UserCommand::control().HostRefresh();
}

}  // namespace

BComDlg::BComDlg() : Form("BComDlg") {
    SetCaption("Tessark（測量）");
    SetClientSize(2 * kButtonWidth + 3 * kGap, 2 * kButtonHeight + 3 * kGap);
    OK.SetCaption("OK");
    OK.Move(kGap, kGap, kButtonWidth, kButtonHeight);
    OK.SetDefault(true);
    Setting.SetCaption("設定");
    Setting.Move(2 * kGap + kButtonWidth, kGap, kButtonWidth, kButtonHeight);
    Cancel.SetCaption("ｷｬﾝｾﾙ");
    Cancel.Move(kGap, 2 * kGap + kButtonHeight, kButtonWidth, kButtonHeight);
    Cancel.SetCancel(true);
    Help.SetCaption("ﾍﾙﾌﾟ");
    Help.Move(2 * kGap + kButtonWidth, 2 * kGap + kButtonHeight, kButtonWidth, kButtonHeight);
    OK.Click = [this] { OK_Click(); };
    Cancel.Click = [this] { Cancel_Click(); };
    Help.Click = [this] { Help_Click(); };
    Setting.Click = [this] { Setting_Click(); };
}

void BComDlg::Form_Load() {
    // Horizontally centred under the mouse cursor, top edge at the cursor, within the screen.
    Variant x, y;
    control::ZolOptModule120::GetFormPosAtCursor(Width(), Height(), x, y, Variant::i4(1));
    Move(x.r8_value(), y.r8_value());
    bret = 0;
    trap_failures([this] {
        ModBase& state = mod_base();
        state.drop_loaded_point_table();
        if (!file_exists(support_file(kHelpFileName))) Help.SetEnabled(false);
        settings::LoadReport report;
        std::exception_ptr failure;
        try {
            report = settings::load();
        } catch (const platform::runtime::RuntimeError&) {
            failure = std::current_exception();
        }
        // What is wrong with the file is said once in a command: the start dialog opens
        // again after every plot and every step that goes back to it, and the file is the
        // same each time.
        if (state.settings_warned) return;
        const std::string warning = settings::unused_values_warning(report);
        if (failure || !warning.empty()) state.settings_warned = true;
        if (failure)
            show_failure(failure);
        else if (!warning.empty())
            show_warning(warning);
    });
}

void BComDlg::OK_Click() {
    bret = -1;
    Unload();
    trap_failures([] {
        if (UserCommand::control().HostGetView() == 0) open_new_drawing();
        wizard::ShowLayerStep();
    });
}

void BComDlg::Cancel_Click() {
    bret = 0;
    Unload();
}

void BComDlg::Help_Click() {
    wizard::ShowHelp();
}

void BComDlg::Setting_Click() {
    wizard::ShowSettings();
}

namespace wizard {

void ShowStartDialog() {
    ui::ShowModalNew<BComDlg>();
}

}  // namespace wizard

}  // namespace command
