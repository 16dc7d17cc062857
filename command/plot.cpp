// The plot of the point table into the host drawing, and the entities of one point: its
// plot mark, point-name label and elevation label.
//
// The plot runs in two passes. The first asks the host nothing: it checks the host version,
// the patterns of the enabled drawing conditions, the scale and every row's coordinates and
// elevation (readers::read_point_values, the rule the scale step's preview reads by), and
// works out each point's drawing position and condition, so that a fault anywhere is
// reported before the host has been sent a thing. The second sends: paper and scale, one
// undo step, one group per point, the origin cross and texts, then the zoom to the paper.
// A failure in the second pass (a request the host fails) ends the plot with one failure
// box that names the point (or the origin mark) where it stopped and how many points are
// in the drawing; what was sent stays sent.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/failure_box.h"
#include "command/func_1.h"
#include "command/mod_base.h"
#include "command/readers/point_values.h"
#include "command/readers/reader_support.h"
#include "command/user_command.h"
#include "control/module.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/like.h"
#include "platform/runtime/numtext.h"
#include "platform/text/escape.h"
#include "ui/runtime.h"

namespace command::UserCommand {

namespace rt = platform::runtime;
using namespace arith;
using control::ZolOptModule120::gSharedMPZ;
using readers::rethrow_with_context;

namespace {

constexpr std::string_view kElevationFormat = "0.00";
constexpr int kConditionCount = 5;
constexpr int kStandard = -1;  // a point drawn with the standard settings
constexpr int32_t kOriginLayer = 199;
constexpr int32_t kOriginColor = 2;
constexpr int16_t kCross = 5;
// The plot tells how far it is every so many points (a person's windows show it).
constexpr int kProgressEvery = 4096;
constexpr std::string_view kPlotting = "作図";

enum class Label { name, elevation };

double mark_size(int16_t kind) {
    const auto& sizes = mod_base().gMarkSize;
    if (kind < 0 || static_cast<size_t>(kind) >= sizes.size()) {
        throw rt::RuntimeError(rt::err::kSubscript);
    }
    return sizes[static_cast<size_t>(kind)];
}

// Half the mark's size in drawing units: the radius of its circle, the arm of its cross.
double mark_radius(int16_t kind) {
    return mul(div(mark_size(kind), 2), mod_base().gScale);
}

// How far a label sits from its point on each axis: the mark's radius plus 0.1 paper
// millimetres, in drawing units.
double label_offset(double size) {
    return mul(add(div(size, 2), 0.1), mod_base().gScale);
}

// Adds the shared record as a new entity and has the host draw it when the host took it.
void add_then_draw(control::ZolOptCmd120& ctl) {
    int32_t n = ctl.HostAddData();
    if (n >= 0) {
        int16_t draw = platform::com::kTrue;
        ctl.HostDrawObject(n, draw);
    }
}

void add_point(control::ZolOptCmd120& ctl, double x, double y) {
    gSharedMPZ->id = 1;
    gSharedMPZ->x1 = x;
    gSharedMPZ->y1 = y;
    add_then_draw(ctl);
}

void add_circle(control::ZolOptCmd120& ctl, double x, double y, double r) {
    gSharedMPZ->id = 3;
    gSharedMPZ->x1 = x;
    gSharedMPZ->y1 = y;
    gSharedMPZ->r = r;
    add_then_draw(ctl);
}

// Four lines from the centre: east, west, north, south.
void add_cross(control::ZolOptCmd120& ctl, double x, double y, double r) {
    const std::array<std::array<double, 2>, 4> ends{
        {{add(x, r), y}, {sub(x, r), y}, {x, add(y, r)}, {x, sub(y, r)}}};
    for (const auto& end : ends) {
        gSharedMPZ->id = 2;
        gSharedMPZ->x1 = x;
        gSharedMPZ->y1 = y;
        gSharedMPZ->x2 = end[0];
        gSharedMPZ->y2 = end[1];
        add_then_draw(ctl);
    }
}

void draw_mark(control::ZolOptCmd120& ctl, int16_t kind, double x, double y) {
    if (kind < 0 || kind > 6) return;
    const double r = mark_radius(kind);
    switch (kind) {
        case 0:
            add_point(ctl, x, y);
            break;
        case 1:
            add_circle(ctl, x, y, r);
            break;
        case 2:
            add_point(ctl, x, y);
            add_circle(ctl, x, y, r);
            break;
        case 3:
            add_circle(ctl, x, y, r);
            add_circle(ctl, x, y, mul(r, 0.75));
            break;
        case 4:
            add_point(ctl, x, y);
            add_circle(ctl, x, y, r);
            add_circle(ctl, x, y, mul(r, 0.75));
            break;
        case 5:
            add_cross(ctl, x, y, r);
            break;
        case 6:
            add_circle(ctl, x, y, r);
            add_cross(ctl, x, y, r);
            break;
    }
}

// The host's own font keeps the font name the host's current text style brought.
void set_font(control::MPZ_Class& rec, const std::string& font) {
    if (font == kHostFont) {
        rec.ts_fonttype = 0;
    } else {
        rec.ts_fonttype = 1;
        rec.ts_Fontname = font;
    }
}

// The settings of a text that the labels and the origin texts share.
void set_plain_text_style(control::MPZ_Class& rec, const std::string& font) {
    rec.id = 5;
    rec.ts_pointflag = 0;
    rec.Kaiten = 0;
    rec.ts_kankaku = 0;
    rec.ts_katamuki = 0;
    rec.ts_pitch = 0;
    set_font(rec, font);
    rec.ts_rectflag = 0;
}

void draw_label(control::ZolOptCmd120& ctl, Label which, int16_t kind, double size,
                const std::string& text, const std::string& font, double height, double width,
                double x, double y) {
    // The host's current text style, on the record the caller prepared (group, colour,
    // layer stay).
    ctl.HostGetCurrentTextAtr();
    control::MPZ_Class& rec = *gSharedMPZ;
    set_plain_text_style(rec, font);
    if (kind == 0) {
        rec.x1 = x;
        rec.y1 = y;
    } else {
        // Name up and to the right of the mark, elevation down and to the right.
        const double o = label_offset(size);
        rec.x1 = add(x, o);
        rec.y1 = which == Label::name ? add(y, o) : sub(y, o);
    }
    rec.text = which == Label::name ? text : rt::format_text(text, kElevationFormat);
    rec.style = 0;
    rec.genten = which == Label::name ? 0 : 8;
    rec.ts_takasa = height;
    rec.ts_haba = mul(div(width, 100), height);
    add_then_draw(ctl);
}

// One of the three texts at the plot origin; the second keeps the style number the host's
// text style brought.
void draw_origin_text(control::ZolOptCmd120& ctl, const std::string& text, double x, double y,
                      bool reset_style, int16_t genten) {
    ctl.HostGetCurrentTextAtr();
    control::MPZ_Class& rec = *gSharedMPZ;
    set_plain_text_style(rec, mod_base().gFontName);
    rec.color = kOriginColor;
    rec.ltype = 1;
    rec.x1 = x;
    rec.y1 = y;
    rec.text = text;
    if (reset_style) rec.style = 0;
    rec.genten = genten;
    rec.ts_takasa = 2.5;
    rec.ts_haba = 2.5;
    add_then_draw(ctl);
}

// How the points of one drawing condition, or of the standard settings, are drawn.
struct Style {
    int32_t color = 0;
    int32_t mark_layer = 0;
    int32_t name_layer = 0;
    int32_t elevation_layer = 0;
    int16_t kind = 0;
    double size = 0;  // the mark's size in paper millimetres
    std::string font;
    double name_height = 0;
    double name_width = 0;  // percent of the height
    // The farthest the mark and the labels reach from their point, drawing units.
    double reach = 0;
};

// Everything the plot sends, worked out before anything is sent.
struct Plan {
    const PaperSize* paper = nullptr;
    double scale = 0;  // the scale denominator S
    double plot_scale = 0;
    double paper_org_y = 0;
    double cx = 0;  // the centre of the paper: where the plot origin lands
    double cy = 0;
    double text_x = 0;
    std::array<double, 3> text_y{};
    std::array<std::optional<rt::NamePattern>, kConditionCount> patterns;  // enabled ones
    std::array<std::optional<Style>, kConditionCount + 1> styles;          // last: the standard
    std::vector<std::array<double, 2>> at;                                 // (x, y) of each point
    std::vector<int8_t> condition;  // each point's condition, or kStandard
};

// Raises an arithmetic failure unless the point and everything reaching `reach` from it stay
// within the range of a double.
void check_reach(double x, double y, double reach) {
    add(std::fabs(x), reach);
    add(std::fabs(y), reach);
}

const Style& style_of(Plan& plan, int k) {
    std::optional<Style>& slot = plan.styles[static_cast<size_t>(k == kStandard ? 5 : k)];
    if (slot) return *slot;
    const ModBase& m = mod_base();
    const std::string what = k == kStandard ? std::string("標準の作図設定: ")
                                            : "作図条件 " + std::to_string(k + 1) + ": ";
    try {
        Style s;
        if (k == kStandard) {
            s.color = m.gColor;
            s.mark_layer = m.gMarkLayer;
            s.name_layer = m.gNameLayer;
            s.elevation_layer = m.gElevationLayer;
            s.kind = m.gMarkKind;
            s.font = m.gFontName;
            s.name_height = m.gNameTextHeight;
            s.name_width = m.gNameTextWidth;
        } else {
            const PlotCondition& c = mod_base().gConditions(k);
            s.color = mod_base().condition_color(k);
            s.mark_layer = s.name_layer = s.elevation_layer = c.Layer;
            s.kind = c.MarkKind;
            s.font = c.FontName;
            s.name_height = c.TextHeight;
            s.name_width = c.TextWidth;
        }
        s.size = mark_size(s.kind);
        const double r = mark_radius(s.kind);
        const double o = s.kind == 0 ? 0 : label_offset(s.size);
        mul(div(s.name_width, 100), s.name_height);
        mul(div(m.gElevationTextWidth, 100), m.gElevationTextHeight);
        s.reach = std::max(std::fabs(r), std::fabs(o));
        slot = std::move(s);
    } catch (...) {
        rethrow_with_context(what);
    }
    return *slot;
}

int choose_condition(const Plan& plan, std::string_view name) {
    for (int k = 0; k < kConditionCount; ++k) {
        const auto& pattern = plan.patterns[static_cast<size_t>(k)];
        if (pattern && pattern->matches(name)) return k;
    }
    return kStandard;
}

// The drawing position of a survey point (X north, Y east): turned about the plot origin,
// then metres to millimetres with the origin at the centre of the paper.
std::array<double, 2> drawing_position(const Plan& plan, int32_t row) {
    const ModBase& m = mod_base();
    const readers::PointValues v = readers::read_point_values(m.gPointTable, row);
    double dX = sub(v.north, m.gOriginX);
    double dY = sub(v.east, m.gOriginY);
    if (m.gRotationAngle != 0) {
        const auto turned = Func_1::TurnAbout(0, 0, dX, dY, m.gRotationAngle);
        dX = turned[0];
        dY = turned[1];
    }
    const double y = add(mul(dX, 1000), plan.cy);
    const double x = add(mul(dY, 1000), plan.cx);
    return {x, y};
}

Plan plan_plot() {
    ModBase& m = mod_base();
    Plan plan;
    // Every plot passes the host-version gate of its zoom: a version string that cannot be
    // read would fail there, after the points were sent.
    try {
        control::ZolOptCmd120::VersionToNumber(control::ZolOptModule120::gHostVersion);
    } catch (...) {
        rethrow_with_context("ホストのバージョン「" +
                             platform::text::visible_text(control::ZolOptModule120::gHostVersion) +
                             "」: ");
    }
    for (int k = 0; k < kConditionCount; ++k) {
        const PlotCondition* c = nullptr;
        try {
            c = &m.gConditions(k);
        } catch (...) {
            rethrow_with_context("作図条件: ");
        }
        // A disabled condition takes no part, its pattern included.
        if (c->Enabled != platform::com::kTrue) continue;
        try {
            plan.patterns[static_cast<size_t>(k)].emplace(c->NamePattern);
        } catch (...) {
            rethrow_with_context("作図条件 " + std::to_string(k + 1) + " の測点名パターン「" +
                                 platform::text::visible_text(c->NamePattern) + "」: ");
        }
    }

    plan.paper = find_paper(m.gPaperName);
    const double w = plan.paper ? plan.paper->width : 0;
    const double h = plan.paper ? plan.paper->height : 0;
    try {
        const double s = plan.scale = m.gScale;
        plan.plot_scale = div(1, s);
        plan.paper_org_y = mul(s, h);
        plan.cx = div(mul(s, w), 2);
        plan.cy = div(mul(s, h), 2);
        plan.text_x = add(plan.cx, mul(2, s));
        plan.text_y = {add(plan.cy, mul(2.7, s)), add(plan.cy, mul(0.1, s)),
                       sub(plan.cy, mul(0.1, s))};
        check_reach(plan.cx, plan.cy, std::fabs(mark_radius(kCross)));
    } catch (...) {
        rethrow_with_context("縮尺 1/" + rt::number_text(m.gScale) + ": ");
    }

    int32_t last = -1;
    try {
        last = m.gPointTable.last_row();
    } catch (...) {
        rethrow_with_context("座標データ: ");
    }
    plan.at.reserve(static_cast<size_t>(last) + 1);
    plan.condition.reserve(static_cast<size_t>(last) + 1);
    const size_t steps = 2 * (static_cast<size_t>(last) + 1);  // each point planned and sent
    for (int32_t i = 0; i <= last; ++i) {
        if (i % kProgressEvery == 0) ui::Progress(kPlotting, static_cast<size_t>(i), steps);
        const std::string_view name = m.gPointTable.cell(0, i);
        try {
            const auto at = drawing_position(plan, i);
            const int k = choose_condition(plan, name);
            check_reach(at[0], at[1], style_of(plan, k).reach);
            plan.at.push_back(at);
            plan.condition.push_back(static_cast<int8_t>(k));
        } catch (...) {
            rethrow_with_context(readers::point_row_context(int64_t{i} + 1, name));
        }
    }
    return plan;
}

void draw_point(control::ZolOptCmd120& ctl, const Style& s, const std::array<double, 2>& at,
                const std::string& name, const std::string& elevation) {
    const ModBase& m = mod_base();
    const auto [x, y] = at;
    int32_t no = 0;
    gSharedMPZ->group = ctl.HostNewGroup(no);
    gSharedMPZ->color = s.color;
    gSharedMPZ->ltype = 1;
    gSharedMPZ->width = 1;
    gSharedMPZ->Layer = s.mark_layer;
    draw_mark(ctl, s.kind, x, y);
    gSharedMPZ->Layer = s.name_layer;
    draw_label(ctl, Label::name, s.kind, s.size, name, s.font, s.name_height, s.name_width, x, y);
    gSharedMPZ->Layer = s.elevation_layer;
    if (rt::leading_number(elevation) != 0) {
        draw_label(ctl, Label::elevation, s.kind, s.size, elevation, s.font, m.gElevationTextHeight,
                   m.gElevationTextWidth, x, y);
    }
}

void zoom_to_paper(control::ZolOptCmd120& ctl) {
    try {
        const double s = ctl.HostGetPlotScale();
        double ox = 0;
        double oy = 0;
        ctl.HostGetPaperOrg(ox, oy);
        double w = 0;
        double h = 0;
        ctl.HostGetPaperSize(w, h);
        double x1 = ox;
        double y1 = sub(oy, div(h, s));
        double x2 = add(ox, div(w, s));
        double y2 = oy;
        ctl.HostSetWindow(x1, y1, x2, y2);
        ctl.HostRefresh();
    } catch (...) {
        rethrow_with_context("用紙の表示: ");
    }
}

// The words on a plot that stopped after `drawn` points.
std::string stopped_after(size_t drawn) {
    return "ここで作図を中止しました（作図済みの " + std::to_string(drawn) +
           " 点は図面に残っています）。";
}

void send_plot(control::ZolOptCmd120& ctl, Plan& plan) {
    ModBase& m = mod_base();
    if (plan.paper) {
        int32_t direction = 0;
        ctl.HostSetPaperDirection(direction);
        int32_t type = plan.paper->type;
        ctl.HostSetPaperType(type);
        double ox = 0;
        double oy = 0;
        ctl.HostSetOrg(ox, oy);
        double px = 0;
        double py = plan.paper_org_y;
        ctl.HostSetPaperOrg(px, py);
    }
    double plot_scale = plan.plot_scale;
    ctl.HostSetPlotScale(plot_scale);
    double factor = 1.0;
    ctl.HostSetPlotFactor(factor);
    ctl.HostIncNumberUndo();

    std::string name;
    std::string elevation;
    const size_t points = plan.at.size();
    for (size_t i = 0; i < points; ++i) {
        if (i % kProgressEvery == 0) ui::Progress(kPlotting, points + i, 2 * points);
        gSharedMPZ->ClearRecord();
        // Copies: the texts outlive any request the host may answer in between.
        const PointTable::Row row = m.gPointTable.row(static_cast<int32_t>(i));
        name = row[0];
        elevation = row[3];
        try {
            draw_point(ctl, style_of(plan, plan.condition[i]), plan.at[i], name, elevation);
        } catch (...) {
            // What was sent stays in the drawing: the user learns where the plot stopped and
            // how much of it is there, so as not to plot the first points twice.
            rethrow_with_context(readers::point_row_context(static_cast<int64_t>(i) + 1, name) +
                                 stopped_after(i));
        }
    }

    // The plot origin: a cross and three texts in a group of their own. The record is not
    // cleared first; the fields these steps leave alone keep the last label's values.
    try {
        int32_t no = 0;
        gSharedMPZ->group = ctl.HostNewGroup(no);
        gSharedMPZ->ltype = 1;
        gSharedMPZ->width = 1;
        gSharedMPZ->Layer = kOriginLayer;
        gSharedMPZ->color = kOriginColor;
        draw_mark(ctl, kCross, plan.cx, plan.cy);
        draw_origin_text(ctl, "TA= " + rt::number_text(m.gRotationAngle), plan.text_x,
                         plan.text_y[0], true, 0);
        draw_origin_text(ctl, "X= " + rt::number_text(m.gOriginX), plan.text_x, plan.text_y[1],
                         false, 0);
        draw_origin_text(ctl, "Y= " + rt::number_text(m.gOriginY), plan.text_x, plan.text_y[2],
                         true, 8);
    } catch (...) {
        rethrow_with_context("原点の記号: " + stopped_after(plan.at.size()));
    }

    ui::Progress(kPlotting, 2 * points, 2 * points);
    m.gConditions.erase();
    m.gLayerTable.erase();
    m.gPointTable.erase();
    zoom_to_paper(ctl);
}

}  // namespace

bool PlotPoints() {
    return trap_failures([] {
        control::ZolOptCmd120& ctl = control();
        const auto hold = gCommandControl;  // the plot keeps the control while it runs
        Plan plan = plan_plot();
        send_plot(ctl, plan);
    });
}

bool DrawPlotMark(int16_t kind, double x, double y) {
    return trap_failures([&] { draw_mark(control(), kind, x, y); });
}

bool DrawPointNameLabel(int16_t kind, double size, const std::string& name, const std::string& font,
                        double height, double width, double x, double y) {
    return trap_failures(
        [&] { draw_label(control(), Label::name, kind, size, name, font, height, width, x, y); });
}

bool DrawElevationLabel(int16_t kind, double size, const std::string& elevation,
                        const std::string& font, double height, double width, double x, double y) {
    return trap_failures([&] {
        draw_label(control(), Label::elevation, kind, size, elevation, font, height, width, x, y);
    });
}

}  // namespace command::UserCommand
