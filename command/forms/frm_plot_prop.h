#pragma once
// frmPlotProp, step 5 of the wizard: how the points are drawn. The tab "標準" holds the
// standard settings (layers of mark, name and elevation, mark kind, font, name-text height
// and width, colour) used for every point no condition takes; the tabs "条件1" .. "条件5"
// hold five drawing conditions, each selecting points by a point-name pattern and giving
// them their own layer, mark, font, text size and colour. The opening asks the host for its
// layer names and colours and sets every condition to its defaults; "作図  >" hands the
// settings over to the shared state and plots; "<  戻る" and "中止" leave without plotting.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/ui.h"

namespace command {

class frmPlotProp : public ui::Form {
  public:
    // The names of one frame's controls (the labels are named "lbl" and their control's name).
    struct SettingNames {
        const char* frame;
        const char* mark;
        const char* font;
        const char* height;
        const char* width;
        const char* color;
        const char* swatch;
    };
    struct ConditionNames {
        const char* check;
        const char* pattern;
        const char* layer;
        SettingNames settings;
    };
    struct StandardNames {
        const char* markLayer;
        const char* nameLayer;
        const char* elevationLayer;
        SettingNames settings;
    };

    // Mark, font, text height and character width in a frame, with the colour button and
    // swatch beside it: what the standard settings and every condition have.
    struct Settings {
        Settings(ui::Form& f, const SettingNames& n);
        ui::Frame frame;
        ui::ListBox mark;
        ui::ListBox font;
        ui::ComboBox height;
        ui::ComboBox width;
        ui::Label markLabel, fontLabel, heightLabel, widthLabel;
        ui::CommandButton color;
        ui::PictureBox swatch;
    };
    // One condition tab: the enable box, the pattern, and the layer inside the frame.
    struct Condition {
        Condition(ui::Form& f, const ConditionNames& n);
        ui::CheckBox check;
        ui::Label patternLabel;
        ui::TextBox pattern;
        ui::ComboBox layer;
        ui::Label layerLabel;
        Settings settings;
    };
    // The tab "標準": the three layers on the tab itself.
    struct Standard {
        Standard(ui::Form& f, const StandardNames& n);
        ui::ComboBox markLayer, nameLayer, elevationLayer;
        ui::Label markLayerLabel, nameLayerLabel, elevationLayerLabel;
        Settings settings;
    };

    static constexpr int kConditions = 5;
    static constexpr int kStandardTab = 5;

    ui::TabControl tabPlot{*this, "tabPlot"};
    std::array<std::unique_ptr<Condition>, kConditions> conditions;
    std::unique_ptr<Standard> standard;
    ui::CommandButton cmdCancel{*this, "cmdCancel"};
    ui::CommandButton cmdBack{*this, "cmdBack"};
    ui::CommandButton cmdDraw{*this, "cmdDraw"};

    // The mouse position (screen pixels) the colour buttons hand to the host's colour dialog.
    struct {
        int32_t x = 0;
        int32_t y = 0;
    } m_CursorPoint;

    frmPlotProp();
    ~frmPlotProp() override;

    void Form_Load() override;
    void Check1_Click() { check_click(0); }
    void Check2_Click() { check_click(1); }
    void Check3_Click() { check_click(2); }
    void Check4_Click() { check_click(3); }
    void Check5_Click() { check_click(4); }
    void cmdColor1_Click() { color_click(0); }
    void cmdColor2_Click() { color_click(1); }
    void cmdColor3_Click() { color_click(2); }
    void cmdColor4_Click() { color_click(3); }
    void cmdColor5_Click() { color_click(4); }
    void cmdColorN_Click();
    void cmdDraw_Click();
    void cmdBack_Click();
    void cmdCancel_Click();

  private:
    void open();
    void hand_over();
    void check_click(int k);
    void color_click(int k);
    void pick_color(int32_t& number, ui::PictureBox& swatch);
    void leave();
};

// The settings as they are read out of their controls (also by the draw button).
namespace plot_settings {
// Layer: the first three characters of the chosen item, a 32-bit integer.
int32_t layer(const ui::ComboBox& list);
// Mark kind: the first character of the chosen item, a 16-bit integer.
int16_t mark_kind(const ui::ListBox& list);
// Text height or character width: the box's text in single precision, kept as a double.
double size(const ui::ComboBox& box);
}  // namespace plot_settings

}  // namespace command
