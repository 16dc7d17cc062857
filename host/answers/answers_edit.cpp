// Answers to the drawing-data events: creation, edits of one primitive, flags, boxes,
// packing, the current-attribute stack, deletion dates and the selection.
// - Creation builds the primitive from the event's values and the current attributes (a
//   text also from the current text style; the event's height replaces the style's unless
//   it is 0) and answers its position; -1 refuses values that are not finite, a radius
//   that is not positive, an empty or over-long text, a negative height or dimension
//   number, a reference code outside 16 bits. A numeric or dimension text shows its value
//   with the text style's number of decimals; a dimension primitive is its kind with the
//   dimension number set, a dimension text keeps its item code.
// - Move, scale and rotate act on the whole package at n; a circle or arc scaled unevenly,
//   a rotation that is no rotation (cos and sin not of one angle, and no finite angle), or
//   an entity on a locked layer is refused. The z values are not used.
// - Flag bits are set (Switch 1) or cleared (else) as asked; "after n" counts the live
//   entities from n on; a check answers 1 when every bit asked for is set.
// - Select all (OnOff 1) or none selects the entities a command may edit; Draw 1 redraws.
// - Boxes: the box a caller gives is extended by the live entities from nStart on (those on
//   shown layers only when bLayer is 1; arc centres when bArcCenter is 1).
// - A deletion date (mdate 1) deletes the package at n, stamped; packing drops deleted
//   entities for good and renumbers the rest.
// - The current-attribute stack keeps Drawing::kStackDepth states at most: a push beyond,
//   or a pop of an empty stack, answers 0.
// - Drawing with highlight counts as a drawing; the control box and running point boxes
//   (ZolCheckMinmaxXYZ) are the screen's and not kept.
#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/answers/answers_shared.h"
#include "host/drawing/drawing_ops.h"

namespace host {

namespace {

void install_primitive_edits(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolMovePrimitive, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_R8, VT_R8, VT_R8}))
            ops::edit_package(d, d.entities, a.i4(0), move_edit(a, 1));
    });
    sink.set_default(ev::ZolScalePrimitive, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8}))
            ops::edit_package(d, d.entities, a.i4(0), scale_edit(a, 1));
    });
    sink.set_default(ev::ZolRotatePrimitive, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8})) return;
        if (const auto edit = rotate_edit(a, 1)) ops::edit_package(d, d.entities, a.i4(0), *edit);
    });
    sink.set_default(ev::ZolDrawHighlight, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_I2}) && a.i2(1) == 1) ops::draw_package(d, d.entities, a.i4(0));
    });
    sink.set_default(ev::ZolSetDeleteDate, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_I4}) && a.i4(1) == 1) ops::delete_package(d, d.entities, a.i4(0));
    });
}

void install_flags(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolAllSelect, [&d](EventArgs a) {
        if (!a.shaped({VT_I2, VT_I2})) return;
        ops::select_where(d, d.entities, a.i2(0) == 1 ? 0 : 1, [](const Record&) { return true; });
        answer::redraw(d, a.i2(1));
    });
    sink.set_default(ev::ZolSetFlag, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4, VT_I2})) return;
        if (!Drawing::holds(d.entities, a.i4(0))) return;
        const auto n = static_cast<size_t>(a.i4(0));
        if (d.entities.shared(n).deleted) return;
        d.entities.update(
            n, [&](Entity& e) { answer::switch_bits(e.rec.flag, a.i4(1), a.i2(2) == 1); });
    });
    sink.set_default(ev::ZolSetFlagAfter, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4, VT_I2, VT_I4}) || a.i4(0) < 0) return;
        int32_t n = 0;
        for (size_t i = static_cast<size_t>(a.i4(0)); i < d.entities.size(); ++i) {
            if (!d.entities.live(i)) continue;
            d.entities.update(
                i, [&](Entity& e) { answer::switch_bits(e.rec.flag, a.i4(1), a.i2(2) == 1); });
            ++n;
        }
        a.i4(3) = n;
    });
    sink.set_default(ev::ZolCheckFlag, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4, VT_I2})) return;
        const bool there = Drawing::holds(d.entities, a.i4(0));
        const Entity* e = there ? &d.entities.shared(static_cast<size_t>(a.i4(0))) : nullptr;
        const int32_t bits = a.i4(1);
        a.i2(2) = answer::flag(e && !e->deleted && bits != 0 && (e->rec.flag & bits) == bits);
    });
}

void install_boxes_and_stacks(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolCheckMinmax, [&d](EventArgs a) {
        if (!a.shaped({VT_I2, VT_I4, VT_I2, VT_I2, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8})) {
            return;
        }
        ops::widen_by_entities(d, d.entities, a.i4(1), a.i2(0) == 1, a.i2(2) == 1, a.r8(4), a.r8(5),
                               a.r8(7), a.r8(8));
    });
    sink.set_default(ev::ZolPackData, [&d](EventArgs a) {
        if (a.size() == 0) d.pack(d.entities);
    });
    sink.set_default(ev::ZolPushActiveAtr, [&d](EventArgs a) {
        if (a.shaped({VT_I2})) a.i2(0) = answer::flag(answer::push(d.active_stack, d.active));
    });
    sink.set_default(ev::ZolPopActiveAtr, [&d](EventArgs a) {
        if (a.shaped({VT_I2})) a.i2(0) = answer::flag(answer::pop(d.active_stack, d.active));
    });
}

}  // namespace

void install_edit_answers(EventSink& sink, Drawing& d) {
    install_creation(sink, d, d.entities,
                     {ev::ZolSetPoint, ev::ZolSetLine, ev::ZolSetCircle, ev::ZolSetArc,
                      ev::ZolSetText, ev::ZolSetNumText, ev::ZolSetDimPoint, ev::ZolSetDimLine,
                      ev::ZolSetDimCircle, ev::ZolSetDimArc, ev::ZolSetDimText});
    install_selected_edits(sink, d, d.entities,
                           {ev::ZolGetnSelect, ev::ZolGetMinmaxSelected, ev::ZolMoveSelectedData,
                            ev::ZolScaleSelectedData, ev::ZolRotateSelectedData,
                            ev::ZolDeleteSelectedData, ev::ZolDrawSelectedData, false});
    install_primitive_edits(sink, d);
    install_flags(sink, d);
    install_boxes_and_stacks(sink, d);
}

}  // namespace host
