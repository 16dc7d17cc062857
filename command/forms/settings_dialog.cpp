/*
 * Edits the eight numeric settings listed in settings::kKeys. Form_Load writes each ModBase value
 * into its box, formatted with its key's pattern. Enter in a box checks and reformats it, then
 * moves on to the next box. OK gives empty boxes their defaults and stops at the first box that is
 * not a number. It then saves the texts to the file, copies them into ModBase and unloads, in that
 * order.
 */
#include "command/forms/settings_dialog.h"

#include <string>

#include "command/failure_box.h"
#include "command/forms/step_support.h"
#include "command/mod_base.h"
#include "command/wizard.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/numtext.h"

namespace command {

namespace rt = platform::runtime;

namespace {

constexpr const char* kNotANumber = "数値を入力してください";
constexpr const char* kLabelFont = "ＭＳ ゴシック";
constexpr double kRow = 420;
constexpr double kBoxHeight = 300;

constexpr std::array<const char*, settings::kKeyCount> kCaptions = {
    "円         ：", "点・円     ：", "二重丸     ：", "二重丸・点 ：",
    "十字       ：", "十字・円   ：", "標高文字高 ：", "標高文字幅 ："};

}  // namespace

// boxes_ follows key order, which box(i) and the key index depend on.
frmINI::frmINI()
    : Form("frmINI"), boxes_{&txtEn,   &txtTenEn,  &txt2maru, &txt2maruTen,
                             &txtPlus, &txtPlusEn, &txtStrH,  &txtStrW} {
    SetCaption("設定");
    SetClientSize(5400, 6 * kRow + 240);
    const std::array<ui::Label*, settings::kKeyCount> labels = {&Label1, &Label2, &Label3, &Label4,
                                                                &Label5, &Label6, &Label7, &Label8};
    for (size_t i = 0; i < settings::kKeyCount; ++i) {
        // The six marks in the left column, the two elevation values at the top of the right.
        const double left = i < 6 ? 120 : 2760;
        // Key 7 gives left 2760 and top 120 + 1 × 420 = 540; key 5 gives left 120 and top 2220,
        // the lowest row of the six-row form.
        const double top = 120 + static_cast<double>(i < 6 ? i : i - 6) * kRow;
        labels[i]->SetCaption(kCaptions[i]);
        labels[i]->SetFontName(kLabelFont);
        labels[i]->Move(left, top + 30, 1440, 255);
        boxes_[i]->Move(left + 1440, top, 855, kBoxHeight);
        boxes_[i]->GotFocus = [this, i] { box_GotFocus(i); };
        boxes_[i]->KeyPress = [this, i](int& KeyAscii) { box_KeyPress(i, KeyAscii); };
    }
    Label9.SetCaption("％");
    Label9.SetFontName(kLabelFont);
    // The "％" sits right of the key 7 box, at 5100, past that box's right edge at 5055.
    Label9.Move(2760 + 1440 + 900, 120 + kRow + 30, 300, 255);
    cmdOK.SetCaption("OK");
    cmdOK.Move(3960, 120 + 4 * kRow, 1215, 315);
    cmdCansel.SetCaption("ｷｬﾝｾﾙ");
    cmdCansel.Move(3960, 120 + 5 * kRow, 1215, 315);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCansel.Click = [this] { cmdCansel_Click(); };
}

void frmINI::Form_Load() {
    forms::centre_on_screen(*this);
    ModBase& state = mod_base();
    for (size_t i = 0; i < settings::kKeyCount; ++i)
        box(i).SetText(rt::format_number(settings::value(state, i), settings::kKeys[i].pattern));
}

void frmINI::box_GotFocus(size_t i) {
    forms::select_all(box(i));
}

void frmINI::box_KeyPress(size_t i, int& KeyAscii) {
    if (KeyAscii != ui::key::kReturn) return;
    // Setting KeyAscii to 0 swallows the Enter, whether or not the text is a number.
    KeyAscii = 0;
    ui::TextBox& b = box(i);
    if (!rt::is_number(b.Text())) {
        show_warning(kNotANumber, "設定");
        return;
    }
    b.SetText(rt::format_number(rt::to_double(b.Text()), settings::kKeys[i].pattern));
    if (i + 1 < settings::kKeyCount)
        box(i + 1).SetFocus();
    else
        cmdOK.SetFocus();
}

void frmINI::cmdOK_Click() {
    // An empty box takes its default; the first box that is not a number is reset to its
    // default and stops the save, the dialog staying open.
    for (size_t i = 0; i < settings::kKeyCount; ++i) {
        ui::TextBox& b = box(i);
        if (b.Text().empty()) {
            b.SetText(settings::kKeys[i].default_text);
        } else if (!rt::is_number(b.Text())) {
            show_warning(kNotANumber);
            b.SetText(settings::kKeys[i].default_text);
            return;
        }
    }
    // If save throws, the code that updates memory and calls Unload is skipped, so the values in
    // memory and the dialog stay as they were.
    trap_failures([this] {
        std::array<std::string, settings::kKeyCount> texts;
        for (size_t i = 0; i < settings::kKeyCount; ++i)
            texts[i] = box(i).Text();
        // Written as typed; in memory only once the file holds them.
        settings::save(texts);
        ModBase& state = mod_base();
        for (size_t i = 0; i < settings::kKeyCount; ++i)
            settings::value(state, i) = rt::to_double(texts[i]);
        Unload();
    });
}

void frmINI::cmdCansel_Click() {
    Unload();
}

namespace wizard {

void ShowSettings() {
    ui::ShowModalNew<frmINI>();
}

}  // namespace wizard

}  // namespace command
