#include "command/forms/frm_pict.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "command/failure_box.h"
#include "command/forms/step_links.h"
#include "command/forms/step_support.h"
#include "command/func_1.h"
#include "command/mod_base.h"
#include "command/wizard.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numtext.h"

namespace command {

namespace rt = platform::runtime;

namespace {

constexpr const char* kFirstPaper = "A1";
constexpr const char* kMaxScaleCaption = "最大縮尺 1 / ";
// The relative part of a computed scale taken as the rounding of its arithmetic.
constexpr double kScaleTolerance = 1e-12;

// The number test of one typed character: only the digits pass it.
bool typed_char_is_number(int KeyAscii) {
    return KeyAscii > 0 && rt::is_number(ui::utf8_encode(static_cast<char32_t>(KeyAscii)));
}

}  // namespace

frmPict::frmPict() : Form("frmPict") {
    SetCaption("STEP 4/5  回転角・用紙・縮尺  設定");
    SetClientSize(7035, 6510);
    Label1.SetCaption("回 転 角 ＝");
    Label1.Move(120, 180, 1095, 255);
    txtKaiten.Move(1260, 120, 1215, 315);
    cmdKaitenOk.SetCaption("更新");
    cmdKaitenOk.Move(2580, 120, 975, 315);
    Label2.SetCaption("用紙サイズ");
    Label2.Move(120, 660, 1095, 255);
    LstPaper.Move(1260, 600, 855, 240);
    Label3.Move(2280, 660, 2055, 255);
    txtScale.Move(4440, 600, 1215, 315);
    Pct.Move(120, 1080, 6795, 4755);
    // The preview is drawn while the step loads, before the window shows: it must persist.
    Pct.SetAutoRedraw(true);
    cmdBack.SetCaption("<  戻る");
    cmdBack.Move(4320, 6015, 1215, 375);
    cmdOK.SetCaption("次へ  >");
    cmdOK.Move(5700, 6015, 1215, 375);

    cmdKaitenOk.Click = [this] { cmdKaitenOk_Click(); };
    LstPaper.Click = [this] { LstPaper_Click(); };
    txtKaiten.KeyPress = [this](int& KeyAscii) { txtKaiten_KeyPress(KeyAscii); };
    txtScale.GotFocus = [this] { txtScale_GotFocus(); };
    txtScale.KeyPress = [this](int& KeyAscii) { txtScale_KeyPress(KeyAscii); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
}

void frmPict::Form_Load() {
    forms::centre_on_screen(*this);
    m_Preview = std::make_unique<Draw>();
    txtKaiten.SetText("0");
    m_DX = m_DY = 0;
    m_Angle = 0;
    for (const PaperSize& p : kPaperSizes)
        LstPaper.AddItem(p.name);
    LstPaper.SetListIndex(LstPaper.find_item(kFirstPaper));

    ModBase& m = mod_base();
    m_Preview->Init();
    m_Preview->SetPct(&Pct);
    m_Preview->Read(m.gPointTable, m.gPointTable.last_row());
    m_Preview->DrawGraph();
    m_DX = m_Preview->DX();
    m_DY = m_Preview->DY();
    ComputeMaxScale();
    if (OnLoaded) OnLoaded();
}

void frmPict::Form_QueryUnload(int&, int) {
    m_Preview.reset();
    // The wizard may come back to this step many times; each pass lets go of its preview.
    Pct.FreeImage();
}

void frmPict::ComputeMaxScale() {
    try {
        using namespace arith;
        const PaperSize* paper = find_paper(LstPaper.Text());
        const double W = paper ? paper->width : 0;
        const double H = paper ? paper->height : 0;
        const double sx = div(mul(m_DX, 1000), W);
        const double sy = div(mul(m_DY, 1000), H);
        m_MaxScale = std::max(sx, sy);
        // Rounded up, to the whole scale at which the points still fit: rounded to the
        // nearest, the points at the extremes fall just outside the paper. A quotient that
        // exceeds a whole number by its last digits only (84.1 m on 841 mm) is that number.
        // A scale denominator below 1 is no scale (points on one spot, or a few centimetres
        // apart): at least 1 is proposed.
        const double R = std::max(1.0, std::ceil(m_MaxScale * (1 - kScaleTolerance)));
        const std::string text = rt::format_number(R, "0");
        Label3.SetCaption(kMaxScaleCaption + text);
        txtScale.SetText(text);
    } catch (const rt::RuntimeError& e) {
        show_warning(std::to_string(e.number()) + e.description());
    }
}

void frmPict::LstPaper_Click() {
    ComputeMaxScale();
}

void frmPict::cmdKaitenOk_Click() {
    if (txtKaiten.Text().empty()) return;
    m_Angle = rt::leading_number(txtKaiten.Text());
    m_Preview->Kaiten(m_Angle);
    m_DY = m_Preview->DY();
    m_DX = m_Preview->DX();
    ComputeMaxScale();
}

void frmPict::txtKaiten_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::key::kReturn) {
        if (rt::is_number(txtKaiten.Text())) {
            KeyAscii = 0;
            cmdKaitenOk_Click();
        } else {
            show_warning("数字を入力してください");
        }
    } else if (KeyAscii != ui::key::kBack && !typed_char_is_number(KeyAscii)) {
        // Warned, yet typed all the same: a sign or a decimal point is wanted at times.
        show_warning("数値を入力してください");
    }
}

void frmPict::txtScale_GotFocus() {
    forms::select_all(txtScale);
}

void frmPict::txtScale_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::key::kReturn) {
        KeyAscii = 0;
        if (!rt::is_number(txtScale.Text())) show_warning("数値を入力してください");
    } else if (KeyAscii != ui::key::kBack && !typed_char_is_number(KeyAscii)) {
        show_warning("数値を入力してください");
    }
}

bool frmPict::ApplyTypedAngle() {
    const std::string& typed = txtKaiten.Text();
    if (!rt::is_number(typed) || rt::leading_number(typed) == m_Angle) return false;
    const std::string before = txtScale.Text();
    cmdKaitenOk_Click();
    const std::string after = txtScale.Text();
    std::string text = "回転角 " + rt::number_text(m_Angle) + " でプレビューを表示し直しました。";
    if (after != before) {
        text += "縮尺を 1 / " + before + " から最大縮尺 1 / " + after + " に変えました。";
    }
    show_warning(text + "確かめてから、もう一度「次へ」を押してください。");
    return true;
}

void frmPict::cmdOK_Click() {
    // Only the angle the preview shows is plotted, at a scale proposed for it.
    if (ApplyTypedAngle()) return;
    ModBase& m = mod_base();
    // The scale is read by the rule that checks it; only a finite denominator above 0 makes
    // a plot scale.
    const std::string& scale = txtScale.Text();
    if (!rt::is_number(scale) || !(rt::to_double(scale) > 0)) {
        show_warning("縮尺の入力値が不正です");
        return;
    }
    m.gScale = rt::to_double(scale);
    m.gPaperName = LstPaper.Text();
    if (!rt::is_number(txtKaiten.Text())) {
        show_warning("回転角の入力値が不正です");
        return;
    }
    m.gRotationAngle = rt::leading_number(txtKaiten.Text());
    // The survey point that lands in the middle of the paper: the middle of the turned
    // points' extents, so that at the proposed scale every point lies on the paper.
    m.gOriginY = m_Preview->OriginX();
    m.gOriginX = m_Preview->OriginY();
    Unload();
    wizard::ShowConditionsStep();
}

void frmPict::cmdBack_Click() {
    Unload();
    mod_base().drop_loaded_point_table();
    wizard::step_links().table_step();
}

}  // namespace command

namespace command::wizard {

void ShowScaleStep() {
    ui::ShowModalNew<frmPict>();
}

void ShowScaleStep(std::function<void()> loaded) {
    auto step = std::make_shared<frmPict>();
    step->OnLoaded = std::move(loaded);
    ui::ShowModal(step);
}

}  // namespace command::wizard
