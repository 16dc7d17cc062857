#include "command/forms/help_dialog.h"

#include "command/failure_box.h"
#include "command/support_files.h"
#include "command/wizard.h"
#include "control/module.h"
#include "platform/runtime/convert.h"
#include "platform/text/cp932.h"
#include "platform/text/file.h"

namespace command {

using platform::com::Variant;

namespace {
constexpr double kMargin = 80;
}

HelpDlg::HelpDlg() : Form("HelpDlg") {
    SetCaption("ｵﾌﾟｼｮﾝｺﾏﾝﾄﾞ ﾍﾙﾌﾟ");
    SetSizable(true);
    SetClientSize(7095, 7110);
    Comment.SetMultiLine(true);
    Comment.SetScrollBars(3);
    Comment.SetFontName("ＭＳ Ｐゴシック");
    Comment.SetFontSize(9.75);
    HClose.SetCaption("閉じる");
    HClose.SetWidth(1215);
    HClose.SetHeight(315);
    HClose.SetDefault(true);
    HClose.SetCancel(true);
    // The button has the focus when the window opens, so Enter closes it at once.
    HClose.SetTabIndex(0);
    HClose.Click = [this] { HClose_Click(); };
}

void HelpDlg::Form_Load() {
    // The window's top-left corner at the mouse cursor, within the screen.
    Variant x, y;
    control::ZolOptModule120::GetFormPosAtCursor(Width(), Height(), x, y, Variant::i4(0));
    Move(x.r8_value(), y.r8_value());
    // The file may have gone since the start dialog looked for it, or be unreadable or far
    // too large: say so and open nothing.
    const bool read = trap_failures([this] {
        const std::string bytes =
            platform::text::read_file(support_file(kHelpFileName), kMaxHelpBytes);
        Comment.SetText(platform::text::cp932_to_utf8(bytes));
    });
    if (!read) Unload();
}

void HelpDlg::Form_Resize() {
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    HClose.Move(w - HClose.Width() - kMargin, h - HClose.Height() - kMargin);
    Comment.Move(ScaleLeft() + kMargin, ScaleTop() + kMargin);
    const double text_width = platform::runtime::round_half_even(w - 2 * kMargin);
    if (text_width > 0) Comment.SetWidth(text_width);
    const double text_height =
        platform::runtime::round_half_even(h - HClose.Height() - 3 * kMargin);
    if (text_height > 0) Comment.SetHeight(text_height);
}

void HelpDlg::HClose_Click() {
    Unload();
}

namespace wizard {

void ShowHelp() {
    ui::ShowModalNew<HelpDlg>();
}

}  // namespace wizard

}  // namespace command
