// Answers to the line-type and width table events, the writes to the colour, line-type and
// width tables, and the host's pick dialogs.
// - A table entry is read and written whole by its number (colours 0..255, line types and
//   widths 1..16); a number outside the table is not answered. A write keeps the entry's
//   own number in id and refuses names longer than kNameLimit bytes and negative widths.
// - The pick dialogs answer what the host's user picks (Drawing::dialog); the attribute
//   dialog shows the attributes it is given, the user accepts them as they are (result
//   1, or the scripted result) and the layer's name comes back in Name.
// - ZolFromDrawingStart notes a pending pick of 1..1000 points from the drawing, which
//   ends later when the host calls the control's ZolFromDrawingEnd.
#include "host/answers/answer_util.h"
#include "host/answers/answers.h"

namespace host {

namespace {

constexpr size_t kNameLimit = 255;
constexpr int32_t kMostPickedPoints = 1000;

// n integers then a name.
bool entry_shaped(const EventArgs& a, size_t integers) {
    return a.size() == integers + 1 && a.all_of(0, integers, VT_I4) &&
           a[integers].type() == VT_BSTR;
}

bool name_ok(const std::string& name) {
    return name.size() <= kNameLimit;
}

void install_line_types(EventSink& sink, Drawing& d) {
    constexpr size_t kIntegers = 18;
    sink.set_default(ev::ZolGetLtypeStr, [&d](EventArgs a) {
        const LineTypeEntry* t = entry_shaped(a, kIntegers) ? d.line_type(a.i4(0)) : nullptr;
        if (!t) return;
        a.i4(1) = t->id;
        a.i4(2) = t->flag;
        a.i4(3) = t->PenStyle;
        for (size_t i = 0; i < t->Pen.size(); ++i)
            a.i4(4 + i) = t->Pen[i];
        a.str(kIntegers) = t->Name;
    });
    sink.set_default(ev::ZolSetLtypeStr, [&d](EventArgs a) {
        LineTypeEntry* t = entry_shaped(a, kIntegers) ? d.line_type(a.i4(0)) : nullptr;
        if (!t || !name_ok(a.str(kIntegers))) return;
        t->flag = a.i4(2);
        t->PenStyle = a.i4(3);
        for (size_t i = 0; i < t->Pen.size(); ++i)
            t->Pen[i] = a.i4(4 + i);
        t->Name = a.str(kIntegers);
    });
}

void install_widths(EventSink& sink, Drawing& d) {
    constexpr size_t kIntegers = 5;
    sink.set_default(ev::ZolGetWidthStr, [&d](EventArgs a) {
        const WidthEntry* w = entry_shaped(a, kIntegers) ? d.width(a.i4(0)) : nullptr;
        if (!w) return;
        a.i4(1) = w->id;
        a.i4(2) = w->flag;
        a.i4(3) = w->PenWidth;
        a.i4(4) = w->PenWidthDot;
        a.str(kIntegers) = w->Name;
    });
    sink.set_default(ev::ZolSetWidthStr, [&d](EventArgs a) {
        WidthEntry* w = entry_shaped(a, kIntegers) ? d.width(a.i4(0)) : nullptr;
        if (!w || !name_ok(a.str(kIntegers)) || a.i4(3) < 0 || a.i4(4) < 0) return;
        w->flag = a.i4(2);
        w->PenWidth = a.i4(3);
        w->PenWidthDot = a.i4(4);
        w->Name = a.str(kIntegers);
    });
}

void install_colour_writes(EventSink& sink, Drawing& d) {
    constexpr size_t kIntegers = 6;
    sink.set_default(ev::ZolSetColorStr, [&d](EventArgs a) {
        ColorEntry* c = entry_shaped(a, kIntegers) ? d.color(a.i4(0)) : nullptr;
        if (!c || !name_ok(a.str(kIntegers)) || a.i4(3) < 0) return;
        c->flag = a.i4(2);
        c->PenWidth = a.i4(3);
        c->rgb = a.i4(4);
        c->rgbOutput = a.i4(5);
        c->Name = a.str(kIntegers);
    });
}

// X, Y (where the dialog shows), then the number picked.
void install_pick(EventSink& sink, platform::com::DispId id, const int32_t& pick) {
    sink.set_default(id, [&pick](EventArgs a) {
        if (a.shaped({VT_I4, VT_I4, VT_I4})) a.i4(2) = pick;
    });
}

void install_dialogs(EventSink& sink, Drawing& d) {
    install_pick(sink, ev::ZolGetLayerfromDialog, d.dialog.layer_pick);
    install_pick(sink, ev::ZolGetLtypefromDialog, d.dialog.ltype_pick);
    install_pick(sink, ev::ZolGetWidthfromDialog, d.dialog.width_pick);
    sink.set_default(ev::ZolAtrfromDialog, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_R8, VT_R8, VT_I4, VT_I4,
                       VT_BSTR, VT_I2})) {
            return;
        }
        if (const LayerEntry* l = d.layer(a.i4(0))) a.str(10) = l->Name;
        a.i2(11) = d.dialog.attribute_result;
    });
    sink.set_default(ev::ZolFromDrawingStart, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I2}) || a.i4(0) < 1 || a.i4(0) > kMostPickedPoints) return;
        d.input.pending = InputState::Pending::FromDrawing;
        d.input.points_wanted = a.i4(0);
    });
}

}  // namespace

void install_table_answers(EventSink& sink, Drawing& d) {
    install_line_types(sink, d);
    install_widths(sink, d);
    install_colour_writes(sink, d);
    install_dialogs(sink, d);
}

}  // namespace host
