// Answers to the command-input events. The host's user is scripted (Drawing::dialog): a
// cursor input takes the point the user clicks, a selection the rectangle the user drags.
// - ZolGCINStart and ZolSelectStart start an input that ends later, when the host calls
//   the control's ZolGCINEnd or ZolSelectEnd; the host notes the input as pending with its
//   prompt. ZolInitGCINVal forgets the input. ZolPreGCINStart's points are not used.
// - ZolGCIN2 runs the input at once: the point clicked, snapped to the grid when the
//   command asks for the snap. ZolGetGCIN2Value then answers it in every coordinate system:
//   m.. the screen pixel, g.. the (snapped) drawing point, d.. paper millimetres, sw 1 (the
//   left button; 0 when the user cancelled, and then nothing else is written), no flags,
//   no key, no text. ZolGetRestGCIN answers v.. the point as clicked, s.. its screen
//   position, and 0 for every z.
// - ZolSelect2 selects what lies wholly inside the dragged rectangle (which becomes the
//   selection rectangle) and answers the number now selected with result 1; 0 when the
//   user cancels.
// - ZolDebugPrint writes the text to the host's debug output.
#include <cmath>

#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/drawing/drawing_ops.h"

namespace host {

namespace {

// The 24 input settings of ZolGCINStart and ZolGCIN2: prompt, snap and button-up flags,
// twelve cursor, rubber-band and drag settings, two sizes, two points, three flags.
bool input_shaped(const EventArgs& a) {
    return a.size() == 24 && a[0].type() == VT_BSTR && a.all_of(1, 2, VT_I2) &&
           a.all_of(3, 12, VT_I4) && a.all_of(15, 6, VT_R8) && a.all_of(21, 3, VT_I2);
}

int32_t pixel(double v) {
    if (!(v > INT32_MIN && v < INT32_MAX)) return v > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int32_t>(std::lround(v));
}

void start_input(Drawing& d, const EventArgs& a, InputState::Pending kind) {
    d.input.pending = kind;
    d.input.prompt = answer::bounded_text(a.str(0)).value_or("");
}

void run_input(Drawing& d, const EventArgs& a) {
    start_input(d, a, InputState::Pending::None);
    InputState& in = d.input;
    in.taken = d.dialog.cursor_point.has_value();
    if (!in.taken) return;
    in.x = d.dialog.cursor_point->first;
    in.y = d.dialog.cursor_point->second;
    const geo::Pt snapped = a.i2(1) == 1 ? ops::on_grid(d, {in.x, in.y}) : geo::Pt{in.x, in.y};
    in.snapped_x = snapped.x;
    in.snapped_y = snapped.y;
}

void answer_values(const Drawing& d, const EventArgs& a) {
    const InputState& in = d.input;
    if (!in.taken) {
        a.i4(12) = 0;
        return;
    }
    const geo::Pt s = ops::to_screen(d, {in.x, in.y});
    const geo::Pt paper = ops::to_paper(d, {in.snapped_x, in.snapped_y});
    for (size_t i : {0u, 2u}) {
        a.i4(i) = pixel(s.x);
        a.i4(i + 1) = pixel(s.y);
    }
    for (size_t i : {4u, 6u}) {
        a.r8(i) = in.snapped_x;
        a.r8(i + 1) = in.snapped_y;
    }
    for (size_t i : {8u, 10u}) {
        a.r8(i) = paper.x;
        a.r8(i + 1) = paper.y;
    }
    a.i4(12) = 1;
    a.i4(13) = a.i4(14) = a.i4(15) = 0;
    a.str(16).clear();
}

void answer_rest(const Drawing& d, const EventArgs& a) {
    const InputState& in = d.input;
    if (!in.taken) return;
    const geo::Pt s = ops::to_screen(d, {in.x, in.y});
    for (size_t i : {0u, 2u}) {
        a.r8(i) = in.x;
        a.r8(i + 1) = in.y;
    }
    for (size_t i = 4; i < 8; ++i)
        a.r8(i) = 0;
    const double screen[] = {s.x, s.y, 0, s.x, s.y, 0};
    for (size_t i = 0; i < 6; ++i)
        a.r8(8 + i) = screen[i];
}

void select_dragged(Drawing& d, const EventArgs& a) {
    int16_t& result = a.i2(2);
    if (!d.dialog.select_window) {
        result = 0;
        return;
    }
    const Window w = *d.dialog.select_window;
    d.view.select_x1 = w.x1, d.view.select_y1 = w.y1;
    d.view.select_x2 = w.x2, d.view.select_y2 = w.y2;
    const geo::Box area{std::fmin(w.x1, w.x2), std::fmin(w.y1, w.y2), std::fmax(w.x1, w.x2),
                        std::fmax(w.y1, w.y2)};
    ops::select_where(d, d.entities, 0, [&](const Record& r) {
        const auto b = geo::box_of(r);
        return b && b->within(area);
    });
    a.i4(1) = ops::count_selected(d, d.entities);
    result = 1;
}

}  // namespace

void install_input_answers(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolGCINStart, [&d](EventArgs a) {
        if (input_shaped(a)) start_input(d, a, InputState::Pending::Point);
    });
    sink.set_default(ev::ZolSelectStart, [&d](EventArgs a) {
        if (a.size() == 0) d.input.pending = InputState::Pending::Select;
    });
    sink.set_default(ev::ZolInitGCINVal, [&d](EventArgs a) {
        if (a.size() != 0) return;
        d.input.pending = InputState::Pending::None;
        d.input.prompt.clear();
        d.input.taken = false;
    });
    sink.set_default(ev::ZolGCIN2, [&d](EventArgs a) {
        if (input_shaped(a)) run_input(d, a);
    });
    sink.set_default(ev::ZolGetGCIN2Value, [&d](EventArgs a) {
        if (a.size() == 17 && a.all_of(0, 4, VT_I4) && a.all_of(4, 8, VT_R8) &&
            a.all_of(12, 4, VT_I4) && a[16].type() == VT_BSTR) {
            answer_values(d, a);
        }
    });
    sink.set_default(ev::ZolGetRestGCIN, [&d](EventArgs a) {
        if (a.size() == 14 && a.all_of(0, 14, VT_R8)) answer_rest(d, a);
    });
    sink.set_default(ev::ZolSelect2, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_I4, VT_I2})) select_dragged(d, a);
    });
    sink.set_default(ev::ZolDebugPrint, [&d](EventArgs a) {
        if (a.shaped({VT_BSTR})) d.debug_line(a.str(0));
    });
}

}  // namespace host
