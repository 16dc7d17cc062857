// Answers to the selection-rectangle, paper and frame events.
// - The selection rectangle is kept as sent (finite corners only).
// - A paper size picks the host's paper of that size (A0..A4, landscape or portrait,
//   within half a millimetre); the host has no other papers and refuses other sizes.
// - The frame (Waku): style 0 hides it, 1..16 draws it in that line type; its width is a
//   width of the table (1..16); its colour is kept as sent, high byte and all. The SVG
//   draws the frame in its colour.
#include <cmath>

#include "host/answers/answer_util.h"
#include "host/answers/answers.h"

namespace host {

namespace {

void set_paper_size(Drawing& d, double w, double h) {
    for (int32_t type = 1; type <= 5; ++type) {
        for (int32_t direction : {0, 1}) {
            const auto p = Drawing::paper_of_type(type, direction);
            if (std::fabs(p->width - w) <= 0.5 && std::fabs(p->height - h) <= 0.5) {
                d.paper_type = type;
                d.paper_direction = direction;
                return;
            }
        }
    }
}

}  // namespace

void install_paper_answers(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolGetSelectXY, [&d](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8, VT_R8, VT_R8})) return;
        const ViewState& v = d.view;
        a.r8(0) = v.select_x1, a.r8(1) = v.select_y1, a.r8(2) = v.select_x2, a.r8(3) = v.select_y2;
    });
    sink.set_default(ev::ZolSetSelectXY, [&d](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8, VT_R8, VT_R8}) ||
            !std::isfinite(a.r8(0) + a.r8(1) + a.r8(2) + a.r8(3))) {
            return;
        }
        ViewState& v = d.view;
        v.select_x1 = a.r8(0), v.select_y1 = a.r8(1), v.select_x2 = a.r8(2), v.select_y2 = a.r8(3);
    });
    answer::setting(sink, ev::ZolGetPaperType, 0, d.paper_type);
    answer::setting(sink, ev::ZolGetPaperDirection, 0, d.paper_direction);
    sink.set_default(ev::ZolSetPaperSize, [&d](EventArgs a) {
        if (a.shaped({VT_R8, VT_R8})) set_paper_size(d, a.r8(0), a.r8(1));
    });
    answer::setting(sink, ev::ZolGetPlotFactor, 0, d.plot_factor);
    answer::setting(sink, ev::ZolGetWakuStyle, ev::ZolSetWakuStyle, d.frame.style,
                    answer::within(0, Drawing::kLineTypeCount));
    answer::setting(sink, ev::ZolGetWakuWidth, ev::ZolSetWakuWidth, d.frame.width,
                    answer::within(1, Drawing::kWidthCount));
    answer::setting(sink, ev::ZolGetWakuColor, ev::ZolSetWakuColor, d.frame.color);
}

}  // namespace host
