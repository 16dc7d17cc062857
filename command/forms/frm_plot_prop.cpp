/*
 * Builds and runs the wizard's last dialog, where the standard drawing settings and up to five
 * name-pattern conditions are set before plotting. The constructor creates each tab's controls
 * from the name tables and lays them out. Form_Load runs open(), which rebuilds the layer table
 * from the host, fills every list, stores the standard settings in ModBase and resets every
 * condition entry and colour there. The check boxes and colour buttons then edit those entries.
 * "作図  >" first copies the controls into ModBase through hand_over(), which depends on open()
 * having sized gConditions, and then plots. Back and Cancel erase both tables before they unload.
 */
#include "command/forms/frm_plot_prop.h"

#include <exception>

#include "command/failure_box.h"
#include "command/forms/step_links.h"
#include "command/forms/step_support.h"
#include "command/mod_base.h"
#include "command/readers/layer_file.h"
#include "command/user_command.h"
#include "command/wizard.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/numtext.h"
#include "platform/screen/screen.h"
#include "platform/text/chars.h"

namespace command {

namespace rt = platform::runtime;
namespace txt = platform::text;

namespace {

// The layer table holds this many entries, numbered 1 to kLayers, rebuilt at every opening.
constexpr int32_t kLayers = readers::kLayerCount;
// The colour number that the standard swatch and every condition swatch get back at each opening,
// whatever was chosen before.
constexpr int32_t kStartColor = 16;
// Both defaults are the items chosen when the boxes are filled, and also the fallback when a box
// holds no number.
constexpr const char* kDefaultHeight = "1.5";
constexpr const char* kDefaultWidth = "100";
constexpr const char* kLabelFont = "ＭＳ ゴシック";

// fill_settings chooses the last entry, kHostFont, which is also the font of a freshly reset
// condition entry.
constexpr std::array<const char*, 3> kFonts = {"ＭＳ 明朝", "ＭＳ ゴシック", kHostFont};
constexpr std::array<const char*, 10> kHeights = {"1.0", "1.2", "1.5", "2.0", "2.5",
                                                  "3.0", "3.5", "4.0", "4.5", "5.0"};
constexpr std::array<const char*, 6> kWidths = {"100", "90", "80", "70", "60", "50"};

using Names = frmPlotProp::ConditionNames;
// Which control is which, condition by condition.
constexpr std::array<Names, frmPlotProp::kConditions> kConditionNames{{
    {"Check1",
     "Text1",
     "Combo16",
     {"Frame1", "List1", "List2", "Combo1", "Combo2", "cmdColor1", "pct1"}},
    {"Check2",
     "Text2",
     "Combo17",
     {"Frame2", "List4", "List3", "Combo4", "Combo3", "cmdColor2", "pct2"}},
    {"Check3",
     "Text3",
     "Combo18",
     {"Frame3", "List6", "List5", "Combo6", "Combo5", "cmdColor3", "pct3"}},
    {"Check4",
     "Text4",
     "Combo19",
     {"Frame4", "List8", "List7", "Combo8", "Combo7", "cmdColor4", "pct4"}},
    {"Check5",
     "Text5",
     "Combo20",
     {"Frame5", "List10", "List9", "Combo10", "Combo9", "cmdColor5", "pct5"}},
}};
// The controls of the tab "標準"; its three layer lists lie on the tab itself, not in the frame.
constexpr frmPlotProp::StandardNames kStandardNames{
    "Combo13",
    "Combo14",
    "Combo15",
    {"Frame6", "List12", "List11", "Combo12", "Combo11", "cmdColorN", "pctN"}};

// Gives a label's name from its control's name, so "Combo16" gets the label "lblCombo16".
std::string label_name(const char* control) {
    return std::string("lbl") + control;
}

// A row of a frame: the label at the left, its control at 1740, both inside the frame.
void place_row(ui::Frame& frame, ui::Label& label, const char* caption, ui::Control& control,
               double top, double width, double height) {
    label.SetCaption(caption);
    // The label sits 60 lower than its control.
    label.Move(120, top + 60, 1695, 255);
    label.SetFontName(kLabelFont);
    label.SetFontSize(9);
    label.SetContainer(frame);
    control.Move(1740, top, width, height);
    control.SetContainer(frame);
}

// A frame of settings on its tab page; `first_top` is the top of its mark row.
void place_settings(frmPlotProp::Settings& s, ui::TabControl& tab, int page, double frame_top,
                    double frame_height, double first_top, double color_left, double color_top) {
    // The four rows are 360 apart. For a condition, first_top 600 puts the rows at 600, 960, 1320
    // and 1680, which leaves 240 for the layer row above them.
    tab.Place(page, s.frame);
    s.frame.Move(180, frame_top, 4635, frame_height);
    place_row(s.frame, s.markLabel, "プロットマーク ：", s.mark, first_top, 2415, 240);
    place_row(s.frame, s.fontLabel, "      フォント ：", s.font, first_top + 360, 2415, 240);
    place_row(s.frame, s.heightLabel, "        文字高 ：", s.height, first_top + 720, 2475, 300);
    place_row(s.frame, s.widthLabel, "   文字幅( % ) ：", s.width, first_top + 1080, 2475, 300);
    // The colour button and swatch go on the tab page, not into the frame.
    tab.Place(page, s.color);
    s.color.SetCaption("色設定");
    s.color.Move(color_left, color_top, 1275, 315);
    tab.Place(page, s.swatch);
    // The swatch starts 1260 to the right of the button, which is 1275 wide, so the two overlap by
    // 15.
    s.swatch.Move(color_left + 1260, color_top, 495, 315);
}

// A layer of the tab "標準", label and list on the tab itself.
void place_standard_layer(ui::TabControl& tab, ui::Label& label, const char* caption,
                          ui::ComboBox& list, double top) {
    // The three layers use tops 900, 1200 and 1500, 300 apart.
    tab.Place(frmPlotProp::kStandardTab, label);
    label.SetCaption(caption);
    label.Move(300, top + 60, 1515, 255);
    label.SetFontName(kLabelFont);
    label.SetFontSize(9);
    tab.Place(frmPlotProp::kStandardTab, list);
    list.Move(1920, top, 2835, 300);
    // Being a drop-down list, the box only ever shows one of the "NNN:name" items that
    // plot_settings::layer reads.
    list.SetStyle(ui::combo_style::kDropdownList);
}

template <size_t N>
void fill(ui::ListBox& list, const std::array<const char*, N>& items, const char* chosen) {
    // Items are appended to whatever the list already holds.
    for (const char* item : items)
        list.AddItem(item);
    // The chosen item is picked by its text, so it must be one of the items.
    list.SetListIndex(list.find_item(chosen));
}

template <size_t N>
void fill(ui::ComboBox& box, const std::array<const char*, N>& items, const char* text) {
    for (const char* item : items)
        box.AddItem(item);
    // Setting the text instead of an index lets the box hold a value that is not in the list,
    // which is why size_with_default checks it later.
    box.SetText(text);
}

// One item per layer of the layer table ("007:name"), the first one chosen.
void fill_layers(ui::ComboBox& list) {
    // open() fills this table just before, so after its redim ubound() is kLayers - 1.
    Table<LayerEntry>& layers = mod_base().gLayerTable;
    for (int32_t i = 0; i <= layers.ubound(); ++i) {
        const LayerEntry& e = layers(i);
        // Layer 7 named "A" gives "007:A", and plot_settings::layer reads the number back from the
        // first three characters.
        list.AddItem(rt::format_number(e.Number, "000") + ":" + e.Name);
    }
    // The first item is layer number 1.
    list.SetListIndex(0);
}

// Gives one Settings group its defaults: height "1.5", width "100", font kHostFont and the first
// mark kind.
void fill_settings(frmPlotProp::Settings& s) {
    fill(s.height, kHeights, kDefaultHeight);
    fill(s.width, kWidths, kDefaultWidth);
    fill(s.font, kFonts, kHostFont);
    fill(s.mark, kMarkKindTexts, kMarkKindTexts[0]);
}

// A text height or character width box: a text that is not a number gives way to the
// default, written into the box, before the value is read.
double size_with_default(ui::ComboBox& box, const char* fallback) {
    // A box holding "abc" is rewritten to "1.5", and 1.5 is returned.
    if (!rt::is_number(box.Text())) box.SetText(fallback);
    return plot_settings::size(box);
}

// The standard settings into the shared state. At the opening the boxes hold the defaults
// just filled in, so the fallback changes nothing there.
void store_standard(ModBase& m, frmPlotProp::Standard& s) {
    // These ModBase fields are written both at the opening and again by the draw button.
    m.gMarkLayer = plot_settings::layer(s.markLayer);
    m.gNameLayer = plot_settings::layer(s.nameLayer);
    m.gElevationLayer = plot_settings::layer(s.elevationLayer);
    m.gMarkKind = plot_settings::mark_kind(s.settings.mark);
    m.gFontName = s.settings.font.Text();
    m.gNameTextHeight = size_with_default(s.settings.height, kDefaultHeight);
    m.gNameTextWidth = size_with_default(s.settings.width, kDefaultWidth);
}

}  // namespace

namespace plot_settings {

int32_t layer(const ui::ComboBox& list) {
    // "007:A" gives "007", which gives 7.
    return rt::to_long(txt::left(list.Text(), 3));
}

int16_t mark_kind(const ui::ListBox& list) {
    const std::string text = list.Text();
    // An item whose first character is "3" gives 3.
    return rt::to_int(txt::left(text, 1));
}

double size(const ui::ComboBox& box) {
    // Reading the text in single precision and widening it afterwards does not give the decimal
    // exactly: "1.2" becomes about 1.2000000477, not the double 1.2.
    return static_cast<double>(rt::to_single(box.Text()));
}

}  // namespace plot_settings

// Each control takes its name from the table, and each label takes label_name of its control.
frmPlotProp::Settings::Settings(ui::Form& f, const SettingNames& n)
    : frame(f, n.frame),
      mark(f, n.mark),
      font(f, n.font),
      height(f, n.height),
      width(f, n.width),
      markLabel(f, label_name(n.mark)),
      fontLabel(f, label_name(n.font)),
      heightLabel(f, label_name(n.height)),
      widthLabel(f, label_name(n.width)),
      color(f, n.color),
      swatch(f, n.swatch) {}

frmPlotProp::Condition::Condition(ui::Form& f, const ConditionNames& n)
    : check(f, n.check),
      patternLabel(f, label_name(n.pattern)),
      pattern(f, n.pattern),
      layer(f, n.layer),
      layerLabel(f, label_name(n.layer)),
      settings(f, n.settings) {}

frmPlotProp::Standard::Standard(ui::Form& f, const StandardNames& n)
    : markLayer(f, n.markLayer),
      nameLayer(f, n.nameLayer),
      elevationLayer(f, n.elevationLayer),
      markLayerLabel(f, label_name(n.markLayer)),
      nameLayerLabel(f, label_name(n.nameLayer)),
      elevationLayerLabel(f, label_name(n.elevationLayer)),
      settings(f, n.settings) {}

frmPlotProp::frmPlotProp() : Form("frmPlotProp") {
    SetCaption("STEP 5/5  測点名による作図条件設定");
    SetClientSize(5460, 5040);
    tabPlot.Move(120, 120, 5175, 4395);
    // Six tabs, three per row: conditions 0 to 4, then the standard tab at index kStandardTab (5).
    tabPlot.SetTabs(6);
    tabPlot.SetTabsPerRow(3);
    for (int k = 0; k < kConditions; ++k)
        tabPlot.SetTabCaption(k, "条件" + std::to_string(k + 1));
    tabPlot.SetTabCaption(kStandardTab, "標準");

    for (int k = 0; k < kConditions; ++k) {
        // The tab index k also selects the condition's row in kConditionNames.
        auto c = std::make_unique<Condition>(*this, kConditionNames[static_cast<size_t>(k)]);
        tabPlot.Place(k, c->check);
        c->check.SetCaption("この条件を有効にする");
        c->check.Move(360, 840, 2235, 255);
        tabPlot.Place(k, c->patternLabel);
        c->patternLabel.SetCaption("測点名の頭文字 ：");
        c->patternLabel.Move(360, 1260, 1515, 255);
        tabPlot.Place(k, c->pattern);
        c->pattern.Move(1920, 1200, 2895, 315);
        place_settings(c->settings, tabPlot, k, 2040, 2115, 600, 3060, 1680);
        place_row(c->settings.frame, c->layerLabel, "        レイヤ ：", c->layer, 240, 2655, 300);
        c->layer.SetStyle(ui::combo_style::kDropdownList);
        // Check1_Click .. Check5_Click and cmdColor1_Click .. cmdColor5_Click, by number.
        c->check.Click = [this, k] { check_click(k); };
        c->settings.color.Click = [this, k] { color_click(k); };
        // The form owns each Condition from here on; the lambdas above hold `this` and the index
        // k, not the Condition.
        conditions[static_cast<size_t>(k)] = std::move(c);
    }

    standard = std::make_unique<Standard>(*this, kStandardNames);
    place_standard_layer(tabPlot, standard->markLayerLabel, "  マークレイヤ ：",
                         standard->markLayer, 900);
    place_standard_layer(tabPlot, standard->nameLayerLabel, "    点名レイヤ ：",
                         standard->nameLayer, 1200);
    place_standard_layer(tabPlot, standard->elevationLayerLabel, "    標高レイヤ ：",
                         standard->elevationLayer, 1500);
    // The first row is at 240 because the standard frame has no layer row.
    place_settings(standard->settings, tabPlot, kStandardTab, 2400, 1755, 240, 2940, 1980);
    standard->settings.color.Click = [this] { cmdColorN_Click(); };
    // The dialog opens on the standard tab.
    tabPlot.SetTab(kStandardTab);

    cmdCancel.SetCaption("中止");
    cmdCancel.Move(1620, 4620, 1215, 315);
    cmdBack.SetCaption("<  戻る");
    cmdBack.Move(2880, 4620, 1215, 315);
    cmdDraw.SetCaption("作図  >");
    cmdDraw.Move(4140, 4620, 1215, 315);
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdDraw.Click = [this] { cmdDraw_Click(); };
}

frmPlotProp::~frmPlotProp() = default;

void frmPlotProp::Form_Load() {
    // Centring comes before anything that can fail, so a failed opening still shows the form
    // centred.
    forms::centre_on_screen(*this);
    // A failure ends the opening with the failure box; the dialog shows what was filled.
    trap_failures([this] { open(); });
}

void frmPlotProp::open() {
    ModBase& m = mod_base();
    control::ZolOptCmd120& ctl = UserCommand::control();

    // The host's current layer names, at every opening.
    m.gLayerTable.redim(kLayers - 1);
    for (int32_t i = 1; i <= kLayers; ++i) {
        int32_t no = i;
        LayerEntry& e = m.gLayerTable(i - 1);
        e.Number = i;
        e.Name = ctl.HostGetLayerName(no);
    }

    Standard& s = *standard;
    // The standard lists must be filled before store_standard reads them.
    fill_settings(s.settings);
    fill_layers(s.markLayer);
    fill_layers(s.nameLayer);
    fill_layers(s.elevationLayer);
    store_standard(m, s);

    // Every condition list is filled from the same layer table as the standard lists.
    for (auto& c : conditions) {
        fill_layers(c->layer);
        fill_settings(c->settings);
    }

    m.gConditions.redim(kConditions - 1);
    for (auto& c : conditions)
        if (c->check.Value() == 0) c->settings.frame.SetVisible(false);
    for (int32_t k = 0; k < kConditions; ++k)
        m.gConditions(k) = PlotCondition{0, "", 1, 0, kHostFont, 100, 1.5};

    m.gColor = kStartColor;
    for (int k = 0; k < kConditions; ++k)
        m.condition_color(k) = kStartColor;
    int32_t color = kStartColor;
    s.settings.swatch.SetBackColor(ctl.HostGetColorRgb(color));
    // Each swatch is painted with its condition's colour number, which is kStartColor after the
    // reset above.
    for (int k = 0; k < kConditions; ++k) {
        color = m.condition_color(k);
        conditions[static_cast<size_t>(k)]->settings.swatch.SetBackColor(
            ctl.HostGetColorRgb(color));
    }
}

void frmPlotProp::check_click(int k) {
    Condition& c = *conditions[static_cast<size_t>(k)];
    const bool on = c.check.Value() == 1;
    // Hiding the frame hides the condition's frame with its rows; the colour button and swatch
    // stay, since they lie on the tab page.
    c.settings.frame.SetVisible(on);
    // An opening that failed early made no conditions: there is no entry to set then.
    Table<PlotCondition>& table = mod_base().gConditions;
    // -1 marks an enabled condition, and hand_over copies only those.
    if (table.allocated()) table(k).Enabled = on ? -1 : 0;
}

void frmPlotProp::pick_color(int32_t& number, ui::PictureBox& swatch) {
    platform::screen::Point p;
    // If the cursor position cannot be read, the last known position is used, which is (0, 0)
    // before any reading.
    if (platform::screen::current().cursor_pos(p)) {
        m_CursorPoint.x = p.x;
        m_CursorPoint.y = p.y;
    }
    control::ZolOptCmd120& ctl = UserCommand::control();
    const int32_t answered = ctl.HostGetColorfromDialog(m_CursorPoint.x, m_CursorPoint.y);
    // A negative number is no colour: the host's dialog was closed without a choice, and
    // the button keeps its colour (the swatch is painted with it again, as after a choice).
    if (answered >= 0) number = answered;
    int32_t chosen = number;
    swatch.SetBackColor(ctl.HostGetColorRgb(chosen));
}

void frmPlotProp::color_click(int k) {
    // The colour is written straight into the condition's slot in ModBase through the reference.
    pick_color(mod_base().condition_color(k), conditions[static_cast<size_t>(k)]->settings.swatch);
}

void frmPlotProp::cmdColorN_Click() {
    pick_color(mod_base().gColor, standard->settings.swatch);
}

void frmPlotProp::hand_over() {
    ModBase& m = mod_base();
    // The standard settings are stored whether or not any condition is enabled.
    store_standard(m, *standard);

    for (int32_t k = 0; k < kConditions; ++k) {
        PlotCondition& p = m.gConditions(k);
        // Disabled entries keep the defaults open() gave them.
        if (p.Enabled != -1) continue;
        Condition& c = *conditions[static_cast<size_t>(k)];
        // The pattern is trimmed, so "  A " is stored as "A".
        p.NamePattern = std::string(txt::trim(c.pattern.Text()));
        p.Layer = plot_settings::layer(c.layer);
        p.MarkKind = plot_settings::mark_kind(c.settings.mark);
        p.FontName = c.settings.font.Text();
        p.TextHeight = size_with_default(c.settings.height, kDefaultHeight);
        p.TextWidth = size_with_default(c.settings.width, kDefaultWidth);
    }
}

void frmPlotProp::cmdDraw_Click() {
    // A setting that cannot be read keeps the dialog open, with nothing plotted.
    if (!trap_failures([this] { hand_over(); })) return;
    // The dialog is unloaded before plotting, so it is gone while the plot runs and when the start
    // dialog opens.
    Unload();
    try {
        // The completion message appears only when plot() returns true; the refresh and the start
        // dialog follow either way.
        if (wizard::step_links().plot()) {
            ui::MsgBox("作図完了 !", ui::mb::kOkOnly | ui::mb::kInformation, kFailureTitle);
        }
        UserCommand::control().HostRefresh();
        wizard::step_links().start_dialog();
    } catch (const std::exception&) {
        // The dialogs' own aborts (not std::exception) pass on to the loops they end.
        show_failure(std::current_exception());
    }
}

void frmPlotProp::leave() {
    ModBase& m = mod_base();
    // Both tables are erased, so whichever step opens next finds neither.
    m.gLayerTable.erase();
    m.gConditions.erase();
    Unload();
}

void frmPlotProp::cmdBack_Click() {
    leave();
    // Back returns to the table step; Cancel goes to the start dialog instead.
    wizard::step_links().table_step();
}

void frmPlotProp::cmdCancel_Click() {
    leave();
    wizard::step_links().start_dialog();
}

}  // namespace command

namespace command::wizard {

void ShowConditionsStep() {
    // A new form is made for each showing, so its constructor and Form_Load run again every time.
    ui::ShowModalNew<frmPlotProp>();
}

}  // namespace command::wizard
