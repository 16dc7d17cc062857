#pragma once
// frmPict, step 4 of the wizard: the rotation angle, the paper and the scale. It previews
// the point table (Draw), turns the preview on request, proposes the largest scale at which
// the points fit the chosen paper, and on "次へ  >" stores scale, paper, angle and plot
// origin in the shared state and opens the conditions step. The origin is the middle of the
// turned points' extents, which the plot puts in the middle of the paper; an angle typed but
// not yet shown is shown first, and the step stays. "<  戻る" drops the point
// table and opens the table step again.
#include <functional>
#include <memory>

#include "command/forms/draw.h"
#include "ui/ui.h"

namespace command {

class frmPict : public ui::Form {
  public:
    ui::Label Label1{*this, "Label1"};
    ui::TextBox txtKaiten{*this, "txtKaiten"};
    ui::CommandButton cmdKaitenOk{*this, "cmdKaitenOk"};
    ui::Label Label2{*this, "Label2"};
    ui::ListBox LstPaper{*this, "LstPaper"};
    ui::Label Label3{*this, "Label3"};
    ui::TextBox txtScale{*this, "txtScale"};
    ui::PictureBox Pct{*this, "Pct"};
    ui::CommandButton cmdBack{*this, "cmdBack"};
    ui::CommandButton cmdOK{*this, "cmdOK"};

    // The preview of this showing, from the load to the unload.
    std::unique_ptr<Draw> m_Preview;
    // The extents the preview last reported (turned or not), metres.
    double m_DX = 0;
    double m_DY = 0;
    // The last computed largest scale denominator.
    double m_MaxScale = 0;
    // The angle the preview shows (0 until Update turns it).
    double m_Angle = 0;
    // Run at the end of a load that succeeded (the step that opened this one lets go of
    // what it kept in case the load failed).
    std::function<void()> OnLoaded;

    frmPict();

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void cmdKaitenOk_Click();
    void LstPaper_Click();
    void txtKaiten_KeyPress(int& KeyAscii);
    void txtScale_GotFocus();
    void txtScale_KeyPress(int& KeyAscii);
    void cmdOK_Click();
    void cmdBack_Click();
    // Proposes the largest scale for the chosen paper and the current extents, rounded up
    // to a whole denominator.
    void ComputeMaxScale();
    // When the angle box holds a number other than the angle the preview shows, turns the
    // preview by it, proposes the scale anew and says so: true then, and "次へ  >" stays in
    // the step so that the user sees what will be plotted.
    bool ApplyTypedAngle();
};

}  // namespace command
