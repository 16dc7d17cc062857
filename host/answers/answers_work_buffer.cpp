// Answers to the work-buffer and drag-data events. The work buffer is the host's scratch
// store of primitives beside the drawing (Drawing::work), the drag data what its point
// input drags along (Drawing::drag); positions in them count from 0 like the drawing's.
// - Copying the selection appends the drawing's selected primitives (on shown layers) to
//   the work buffer, deselected; clearing empties it; its count is of live primitives.
// - Creation, moving, scaling and rotating work as in the drawing (layer locks aside: the
//   work buffer is the command's own).
// - Drawing entity n of the work buffer, or every one for n < 0, counts a drawing.
// - Storing appends the live primitives of the work buffer (the drag data) to the drawing
//   and answers how many: deselected, in the undo step in force, unstamped until
//   ZolSetCreateDateAfter. cRef, cDim and cPac 1 keep the records' reference numbers
//   (int04 of a non-text record), dimension numbers and package marks (flag bit 8); 0
//   clears them in the stored copies, so that cPac 0 stores a complex entity's records as
//   separate primitives. The work buffer keeps what it held.
// - Copying between the work buffer and the drag data replaces the target's content.
// - ZolSetCreateDateAfter (mdate 1) stamps every entity from start on, one stamp each;
//   ZolSetDeleteDateSelectedData (1) deletes the drawing's selected entities.
#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/answers/answers_shared.h"
#include "host/drawing/drawing_ops.h"

namespace host {

namespace {

constexpr size_t kRefNo = 3;  // int04 of a non-text record

void store_into_drawing(Drawing& d, Store& from, const EventArgs& a) {
    const bool keep_refs = a.i2(0) == 1, keep_dims = a.i2(1) == 1, keep_packages = a.i2(2) == 1;
    int32_t n = 0;
    for (const Entity& e : from) {
        if (!e.live()) continue;
        Record r = e.rec;
        r.flag &= ~Record::kSelected;
        if (!keep_refs && !r.is_text()) r.ints[kRefNo] = 0;
        if (!keep_dims) r.dimension = 0;
        if (!keep_packages) r.flag &= ~Record::kPackaged;
        r.undo = d.current_step();
        if (d.add(std::move(r)) < 0) break;
        ++n;
    }
    a.i4(3) = n;
}

void replace_with(Drawing& d, const Store& from, Store& to, const EventArgs& a) {
    if (&from == &to) return;
    to.clear();
    a.i4(0) = ops::copy_into(d, from, to, false);
}

int32_t live_count(const Store& s) {
    int32_t n = 0;
    for (size_t i = 0; i < s.size(); ++i)
        n += s.live(i);
    return n;
}

void install_whole_buffer(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolCopySelectedDataWBZ, [&d](EventArgs a) {
        if (a.shaped({VT_I4})) a.i4(0) = ops::copy_into(d, d.entities, d.work, true);
    });
    sink.set_default(ev::ZolInitWBZ, [&d](EventArgs a) {
        if (a.size() == 0) d.work.clear();
    });
    sink.set_default(ev::ZolGetnWBZ, [&d](EventArgs a) {
        if (a.shaped({VT_I4})) a.i4(0) = live_count(d.work);
    });
    sink.set_default(ev::ZolMoveWBZ, [&d](EventArgs a) {
        if (a.shaped({VT_R8, VT_R8, VT_R8})) ops::edit_all(d, d.work, 0, false, move_edit(a, 0));
    });
    sink.set_default(ev::ZolScaleWBZ, [&d](EventArgs a) {
        if (a.shaped({VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8}))
            ops::edit_all(d, d.work, 0, false, scale_edit(a, 0));
    });
    sink.set_default(ev::ZolRotateWBZ, [&d](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8})) return;
        if (const auto edit = rotate_edit(a, 0)) ops::edit_all(d, d.work, 0, false, *edit);
    });
    sink.set_default(ev::ZolDrawWBZ, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I2}) || a.i2(1) != 1) return;
        if (a.i4(0) >= 0) {
            ops::draw_package(d, d.work, a.i4(0));
            return;
        }
        for (size_t i = 0; i < d.work.size(); ++i) {
            if (ops::pickable(d, d.work.shared(i))) d.work.count_draw(i);
        }
    });
    sink.set_default(ev::ZolCheckMinmaxWBZ, [&d](EventArgs a) {
        if (!a.shaped({VT_I2, VT_I4, VT_R8, VT_R8, VT_R8, VT_R8})) return;
        // xmax, xmin, ymax, ymin.
        ops::widen_by_entities(d, d.work, a.i4(1), a.i2(0) == 1, false, a.r8(3), a.r8(5), a.r8(2),
                               a.r8(4));
    });
}

void install_stores(EventSink& sink, Drawing& d) {
    for (auto [id, from] :
         {std::pair{ev::ZolAddWBZtoData, &d.work}, std::pair{ev::ZolAddGCINDragtoData, &d.drag}}) {
        sink.set_default(id, [&d, from = from](EventArgs a) {
            if (a.shaped({VT_I2, VT_I2, VT_I2, VT_I4})) store_into_drawing(d, *from, a);
        });
    }
    sink.set_default(ev::ZolCopyWBZtoGCINDrag, [&d](EventArgs a) {
        if (a.shaped({VT_I4})) replace_with(d, d.work, d.drag, a);
    });
    sink.set_default(ev::ZolCopyGCINDragtoWBZ, [&d](EventArgs a) {
        if (a.shaped({VT_I4})) replace_with(d, d.drag, d.work, a);
    });
    sink.set_default(ev::ZolSetCreateDateAfter, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4}) || a.i4(1) != 1) return;
        for (size_t i = static_cast<size_t>(std::max(a.i4(0), 0)); i < d.entities.size(); ++i) {
            if (!d.entities.shared(i).deleted) d.stamp_created(d.entities, i);
        }
    });
    sink.set_default(ev::ZolSetDeleteDateSelectedData, [&d](EventArgs a) {
        if (a.shaped({VT_I4}) && a.i4(0) == 1) ops::delete_selected(d, d.entities, 0);
    });
}

}  // namespace

void install_work_buffer_answers(EventSink& sink, Drawing& d) {
    install_creation(
        sink, d, d.work,
        {ev::ZolSetPointWBZ, ev::ZolSetLineWBZ, ev::ZolSetCircleWBZ, ev::ZolSetArcWBZ,
         ev::ZolSetTextWBZ, ev::ZolSetNumTextWBZ, ev::ZolSetDimPointWBZ, ev::ZolSetDimLineWBZ,
         ev::ZolSetDimCircleWBZ, ev::ZolSetDimArcWBZ, ev::ZolSetDimTextWBZ});
    install_selected_edits(
        sink, d, d.work,
        {ev::ZolWBZGetnSelect, ev::ZolWBZGetMinmaxSelected, ev::ZolWBZMoveSelectedData,
         ev::ZolWBZScaleSelectedData, ev::ZolWBZRotateSelectedData, ev::ZolWBZDeleteSelectedData,
         ev::ZolWBZDrawSelectedData, true});
    install_whole_buffer(sink, d);
    install_stores(sink, d);
}

}  // namespace host
