// Answers to the services of newer hosts.
// - The extents of the package at n (arc centres included when asked); the window's extents
//   are the drawing area of the view window. z values are answered as 0.
// - Deleting in the work buffer deletes the package at n (result 1, else 0).
// - Undo and redo take back and put back the latest undo step's additions and deletions
//   (Drawing::undo, Drawing::redo).
// - The fill, draw-OR and paint-OR switches are kept as 1 for any value but 0; the
//   selection confirmation value as sent.
// - The wait cursor, and whether the command takes mouse and key events, are noted. A
//   command asked to run in between is noted by name (Drawing::kTextLimit bytes at most)
//   and counted; the host runs none.
// - The path name is the document's (result 1), or none for an unnamed drawing (result 0);
//   a file counts as open when it is the document's path, visible when a view shows it.
// - No key is ever down: the key state answers 0. OLE links and the key buffer do not
//   exist here; those events are not answered.
#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/drawing/drawing_ops.h"

namespace host {

namespace {

void install_extents(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolGetMinmaxPrimitive, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_I2, VT_I2})) return;
        if (!Drawing::holds(d.entities, a.i4(0)) ||
            !d.entities.live(static_cast<size_t>(a.i4(0)))) {
            return;
        }
        geo::Box box;
        const size_t first = static_cast<size_t>(a.i4(0));
        for (size_t i = first; i < Drawing::package_end(d.entities, first); ++i) {
            if (!d.entities.live(i)) continue;
            if (const auto b = geo::box_of(d.entities[i].rec, a.i2(7) == 1)) box.add(*b);
        }
        if (!box.empty()) answer::box(a, 1, box.x1, box.y1, box.x2, box.y2);
    });
    sink.set_default(ev::ZolGetWindowExtents, [&d](EventArgs a) {
        if (a.size() == 6 && a.all_of(0, 6, VT_R8)) {
            answer::box(a, 0, d.window.x1, d.window.y1, d.window.x2, d.window.y2);
        }
    });
    sink.set_default(ev::ZolGetOrg, [&d](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8})) return;
        a.r8(0) = d.org_x;
        a.r8(1) = d.org_y;
    });
}

void install_edits(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolDeleteDataWBZ, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_I2}))
            a.i2(1) = answer::flag(ops::delete_package(d, d.work, a.i4(0)));
    });
    sink.set_default(ev::ZolUndo, [&d](EventArgs a) {
        if (a.size() == 0) d.undo();
    });
    sink.set_default(ev::ZolRedo, [&d](EventArgs a) {
        if (a.size() == 0) d.redo();
    });
}

void install_settings(EventSink& sink, Drawing& d) {
    Environment& env = d.host.env;
    for (auto [get, set, field] :
         {std::tuple{ev::ZolGetFillPoly, ev::ZolSetFillPoly, &env.FillPoly},
          std::tuple{ev::ZolGetDrawOR, ev::ZolSetDrawOR, &env.DrawOR},
          std::tuple{ev::ZolGetPaintOR, ev::ZolSetPaintOR, &env.PaintOR}}) {
        answer::setting<int16_t>(sink, get, set, *field, answer::switch_value);
    }
    answer::setting(sink, ev::ZolGetSelectKakunin, ev::ZolSetSelectKakunin, env.SelectKakunin);
}

void install_input(EventSink& sink, Drawing& d) {
    InputState& in = d.input;
    for (auto [id, field] : {std::pair{ev::ZolWaitCursor, &in.wait_cursor},
                             std::pair{ev::ZolGetMouseEvent, &in.mouse_events},
                             std::pair{ev::ZolGetKeyEvent, &in.key_events}}) {
        sink.set_default(id, [field = field](EventArgs a) {
            if (a.shaped({VT_I2})) *field = a.i2(0) == 1;
        });
    }
    sink.set_default(ev::ZolInterruptExec, [&in](EventArgs a) {
        if (!a.shaped({VT_BSTR, VT_I2, VT_I4}) || !answer::bounded_text(a.str(0))) return;
        in.interrupt_command = a.str(0);
        if (in.interrupts < INT32_MAX) ++in.interrupts;
    });
    sink.set_default(ev::ZolGetAsyncKeyState, [](EventArgs a) {
        if (a.shaped({VT_I2, VT_I2})) a.i2(1) = 0;
    });
}

void install_files(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolGetPathName, [&d](EventArgs a) {
        if (!a.shaped({VT_BSTR, VT_I2})) return;
        if (!d.name.empty()) a.str(0) = d.name;
        a.i2(1) = answer::flag(!d.name.empty());
    });
    sink.set_default(ev::ZolOpenedFile, [&d](EventArgs a) {
        if (!a.shaped({VT_BSTR, VT_I2, VT_I2})) return;
        const bool open = !d.name.empty() && a.str(0) == d.name;
        a.i2(1) = answer::flag(open);
        a.i2(2) = answer::flag(open && d.view_open);
    });
}

}  // namespace

void install_gated_answers(EventSink& sink, Drawing& d) {
    install_extents(sink, d);
    install_edits(sink, d);
    install_settings(sink, d);
    install_input(sink, d);
    install_files(sink, d);
}

}  // namespace host
