// Answers to the view, coordinate-conversion, grid and draft events. The coordinate
// systems of this host:
// - W (and V, the view's coordinates): drawing units;
// - S: pixels of the view's client area (ViewState::width_px x height_px, from its upper-left
//   corner, y down), which shows the window (Drawing::window) as large as fits, uniformly;
// - D: paper millimetres from the paper's lower-left corner, at the plot scale.
// ratio is pixels per drawing unit, vs1 and vs2 the same per axis, sv1 and sv2 their
// inverses; the V and clipping rectangles are the drawing area the view shows.
// VSConv rounds to whole pixels when nFlag is 1 and SVConv snaps to the grid when nFlag is
// 1; both then answer in nFlag whether the point lies in the view (1) or not (0).
// The grid spacing must be positive, its origin finite; the grid and draft switches are
// kept as 1 for any value but 0; the draft angle must be finite. The shift snaps bend the
// cursor point onto the horizontal or vertical through the base point (rubber band) or
// onto the square's corner (rectangle). The rectangle draft is the screen's and not kept.
#include <array>
#include <cmath>

#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/drawing/drawing_ops.h"

namespace host {

namespace {

bool r8s(const EventArgs& a, size_t n) {
    return a.size() == n && a.all_of(0, n, VT_R8);
}

// Answers and keeps two doubles as one value; `ok` says which pairs the host keeps.
void bind_pair(EventSink& sink, platform::com::DispId get_id, platform::com::DispId set_id,
               double& x, double& y, bool (*ok)(double, double)) {
    sink.set_default(get_id, [&x, &y](EventArgs a) {
        if (!r8s(a, 2)) return;
        a.r8(0) = x;
        a.r8(1) = y;
    });
    sink.set_default(set_id, [&x, &y, ok](EventArgs a) {
        if (!r8s(a, 2) || !ok(a.r8(0), a.r8(1))) return;
        x = a.r8(0);
        y = a.r8(1);
    });
}

void install_rectangles(EventSink& sink, Drawing& d) {
    // The drawing area of the view: left, top, right, bottom.
    const auto shown_area = [&d] {
        const geo::Pt far =
            ops::from_screen(d, {double(d.view.width_px), double(d.view.height_px)});
        return std::array<double, 4>{d.window.x1, d.window.y2, far.x, far.y};
    };
    sink.set_default(ev::ZolGetWindowVRect, [shown_area](EventArgs a) {
        if (!r8s(a, 4)) return;
        const auto v = shown_area();
        for (size_t i = 0; i < 4; ++i)
            a.r8(i) = v[i];
    });
    sink.set_default(ev::ZolGetClippingRect, [shown_area](EventArgs a) {
        if (!r8s(a, 4)) return;
        const auto v = shown_area();
        a.r8(0) = v[0], a.r8(1) = v[3], a.r8(2) = v[2], a.r8(3) = v[1];
    });
    sink.set_default(ev::ZolGetWindowSRect, [&d](EventArgs a) {
        if (!r8s(a, 4)) return;
        a.r8(0) = 0, a.r8(1) = 0, a.r8(2) = d.view.width_px, a.r8(3) = d.view.height_px;
    });
    sink.set_default(ev::ZolGetratio, [&d](EventArgs a) {
        if (r8s(a, 1)) a.r8(0) = d.ratio();
    });
    sink.set_default(ev::ZolGetVS, [&d](EventArgs a) {
        if (r8s(a, 2)) a.r8(0) = a.r8(1) = d.ratio();
    });
    sink.set_default(ev::ZolGetSV, [&d](EventArgs a) {
        if (r8s(a, 2)) a.r8(0) = a.r8(1) = 1 / d.ratio();
    });
}

bool in_view(const Drawing& d, geo::Pt s) {
    return s.x >= 0 && s.y >= 0 && s.x <= d.view.width_px && s.y <= d.view.height_px;
}

// The four doubles from `first` on: two in, two out.
using Convert = geo::Pt (*)(const Drawing&, geo::Pt);
void install_conversion(EventSink& sink, Drawing& d, platform::com::DispId id, Convert f) {
    sink.set_default(id, [&d, f](EventArgs a) {
        if (!r8s(a, 4) || !geo::finite({a.r8(0), a.r8(1)})) return;
        const geo::Pt p = f(d, {a.r8(0), a.r8(1)});
        a.r8(2) = p.x;
        a.r8(3) = p.y;
    });
}

void install_conversions(EventSink& sink, Drawing& d) {
    install_conversion(sink, d, ev::ZolWDConv, ops::to_paper);
    install_conversion(sink, d, ev::ZolDWConv, ops::from_paper);
    const auto screen_shaped = [](const EventArgs& a) {
        return a.size() == 5 && a.all_of(0, 4, VT_R8) && a[4].type() == VT_I4 &&
               geo::finite({a.r8(0), a.r8(1)});
    };
    sink.set_default(ev::ZolVSConv, [&d, screen_shaped](EventArgs a) {
        if (!screen_shaped(a)) return;
        geo::Pt s = ops::to_screen(d, {a.r8(0), a.r8(1)});
        if (a.i4(4) == 1) s = {std::round(s.x), std::round(s.y)};
        a.r8(2) = s.x;
        a.r8(3) = s.y;
        a.i4(4) = answer::flag(in_view(d, s));
    });
    sink.set_default(ev::ZolSVConv, [&d, screen_shaped](EventArgs a) {
        if (!screen_shaped(a)) return;
        const geo::Pt s{a.r8(0), a.r8(1)};
        geo::Pt w = ops::from_screen(d, s);
        if (a.i4(4) == 1) w = ops::on_grid(d, w);
        a.r8(2) = w.x;
        a.r8(3) = w.y;
        a.i4(4) = answer::flag(in_view(d, s));
    });
}

void install_grid_and_draft(EventSink& sink, Drawing& d) {
    ViewState& v = d.view;
    bind_pair(sink, ev::ZolGetGrid, ev::ZolSetGrid, v.grid_x, v.grid_y, [](double x, double y) {
        return geo::finite({x, y}) && x > 0 && y > 0;
    });
    bind_pair(sink, ev::ZolGetGridOrg, ev::ZolSetGridOrg, v.grid_org_x, v.grid_org_y,
              [](double x, double y) {
                  return geo::finite({x, y});
              });
    answer::setting(sink, ev::ZolGetGridColor, ev::ZolSetGridColor, v.grid_color);
    answer::setting<int16_t>(sink, ev::ZolGetGridDisp, ev::ZolSetGridDisp, v.grid_disp,
                             answer::switch_value);
    answer::setting<int16_t>(sink, ev::ZolGetDraftEnable, ev::ZolSetDraftEnable, v.draft_enable,
                             answer::switch_value);
    answer::setting<double>(sink, ev::ZolGetDraftAngle, ev::ZolSetDraftAngle, v.draft_angle,
                            answer::finite_value);
    answer::setting(sink, ev::ZolGetDraftObject, ev::ZolSetDraftObject, v.draft_object);
    answer::setting(sink, ev::ZolGettrans, ev::ZolSettrans, v.trans);
}

void install_shift_snaps(EventSink& sink) {
    sink.set_default(ev::ZolMakeShiftRubberSnap, [](EventArgs a) {
        if (!r8s(a, 6) || !geo::finite({a.r8(0), a.r8(1), a.r8(2), a.r8(3)})) return;
        const double dx = a.r8(2) - a.r8(0), dy = a.r8(3) - a.r8(1);
        const bool horizontal = std::fabs(dx) >= std::fabs(dy);
        a.r8(4) = horizontal ? a.r8(2) : a.r8(0);
        a.r8(5) = horizontal ? a.r8(1) : a.r8(3);
    });
    sink.set_default(ev::ZolMakeShiftRectSnap, [](EventArgs a) {
        if (!r8s(a, 6) || !geo::finite({a.r8(0), a.r8(1), a.r8(2), a.r8(3)})) return;
        const double dx = a.r8(2) - a.r8(0), dy = a.r8(3) - a.r8(1);
        const double side = std::fmax(std::fabs(dx), std::fabs(dy));
        a.r8(4) = a.r8(0) + std::copysign(side, dx);
        a.r8(5) = a.r8(1) + std::copysign(side, dy);
    });
}

}  // namespace

void install_view_answers(EventSink& sink, Drawing& d) {
    install_rectangles(sink, d);
    install_conversions(sink, d);
    install_grid_and_draft(sink, d);
    install_shift_snaps(sink);
}

}  // namespace host
