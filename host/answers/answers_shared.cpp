/*
 * Installs the event handlers that the drawing and the work buffer share, each bound to one Store
 * and its own dispatch ids. Creation handlers fill an ops::Shape from the arguments and answer the
 * position ops::create gives. Transform handlers turn the arguments into an ops::Edit closure that
 * ops::edit_all applies. Search handlers fill an ops::Query. Every handler first checks the
 * argument count and types and otherwise returns unanswered; since Drawing and Store are captured
 * by reference, both must outlive the sink.
 */
#include "host/answers/answers_shared.h"

#include <algorithm>
#include <vector>

#include "host/answers/answer_util.h"
#include "host/drawing/drawing_ops.h"

namespace host {

namespace {

using Values = std::vector<double ops::Shape::*>;

// A point, line, circle or arc: [dimension], its values, position.
void install_geometric(EventSink& sink, Drawing& d, Store& store, platform::com::DispId id,
                       int32_t kind, Values values, bool dimension) {
    // The Values list holds pointers to members, which lets one installer serve points, lines,
    // circles and arcs.
    sink.set_default(id, [&d, &store, kind, values, dimension](EventArgs a) {
        // For a dimension line, six values give first = 1 and last = 7, so the event carries 8
        // arguments: the dimension at 0, the doubles at 1..6 and the answered position at 7.
        const size_t first = dimension ? 1 : 0, last = first + values.size();
        if (a.size() != last + 1 || (dimension && a[0].type() != VT_I4) ||
            !a.all_of(first, values.size(), VT_R8) || a[last].type() != VT_I4) {
            return;
        }
        ops::Shape s;
        s.kind = kind;
        if (dimension) s.dimension = a.i4(0);
        // Each double goes to the member named at the same place in the list; for a circle that is
        // x1, y1, r, takasa, atumi.
        for (size_t i = 0; i < values.size(); ++i)
            s.*values[i] = a.r8(first + i);
        a.i4(last) = ops::create(d, store, s);
    });
}

// The number a numeric or dimension text shows, with the current text style's decimals.
std::string value_text(const Drawing& d, double value) {
    // The decimals are clamped, so a style value of -3 gives 0 and 25 gives 10; when number_text
    // yields nothing, the text is empty.
    const int decimals = std::clamp<int>(d.text_style.ints[Record::kDecimals], 0, 10);
    return ops::number_text(value, decimals).value_or("");
}

// The four placement values of a text from `first` on: x0, y0, H, Kaiten.
void place_text(ops::Shape& s, const EventArgs& a, size_t first) {
    s.kind = Record::kText;
    s.x1 = a.r8(first);
    s.y1 = a.r8(first + 1);
    s.height = a.r8(first + 2);
    s.angle = a.r8(first + 3);
}

void install_texts(EventSink& sink, Drawing& d, Store& store, const CreationIds& ids) {
    sink.set_default(ids.text, [&d, &store](EventArgs a) {
        // The arguments are the text, then x0, y0, H, Kaiten, then genten and the answered
        // position.
        if (!a.shaped({VT_BSTR, VT_R8, VT_R8, VT_R8, VT_R8, VT_I4, VT_I4})) return;
        ops::Shape s;
        place_text(s, a, 1);
        s.text = a.str(0);
        s.genten = a.i4(5);
        a.i4(6) = ops::create(d, store, s);
    });
    sink.set_default(ids.num_text, [&d, &store](EventArgs a) {
        // This matches the plain text form, except that a number at 0 takes the place of the
        // string.
        if (!a.shaped({VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_I4, VT_I4})) return;
        ops::Shape s;
        place_text(s, a, 1);
        s.text = value_text(d, a.r8(0));
        s.genten = a.i4(5);
        a.i4(6) = ops::create(d, store, s);
    });
    sink.set_default(ids.dim_text, [&d, &store](EventArgs a) {
        // The leading dimension number moves the placement to 2..5, so genten, item and position
        // sit at 6, 7 and 8.
        if (!a.shaped({VT_I4, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_I4, VT_I4, VT_I4})) return;
        ops::Shape s;
        place_text(s, a, 2);
        s.dimension = a.i4(0);
        s.text = value_text(d, a.r8(1));
        s.genten = a.i4(6);
        s.item = a.i4(7);
        a.i4(8) = ops::create(d, store, s);
    });
}

}  // namespace

ops::Edit move_edit(const EventArgs& a, size_t first) {
    // The values are read now and captured by copy, so the edit no longer reads the arguments when
    // it runs.
    const double dx = a.r8(first), dy = a.r8(first + 1);
    return [=](Record& r) { return geo::move(r, dx, dy); };
}

ops::Edit scale_edit(const EventArgs& a, size_t first) {
    const geo::Pt o{a.r8(first), a.r8(first + 1)};
    // first + 2 (z0) is skipped, and only the x and y factors are kept.
    const double sx = a.r8(first + 3), sy = a.r8(first + 4);
    return [=](Record& r) { return geo::scale(r, o, sx, sy); };
}

std::optional<ops::Edit> rotate_edit(const EventArgs& a, size_t first) {
    const auto turn = ops::rotation(a.r8(first + 3), a.r8(first + 4), a.r8(first + 5));
    // When the angle, cos and sin give no rotation, the caller leaves the event unanswered.
    if (!turn) return std::nullopt;
    const geo::Pt o{a.r8(first), a.r8(first + 1)};
    const double cs = turn->first, ss = turn->second;
    return [=](Record& r) { return geo::rotate(r, o, cs, ss); };
}

void install_creation(EventSink& sink, Drawing& d, Store& store, const CreationIds& ids) {
    using S = ops::Shape;
    const Values point = {&S::x1, &S::y1, &S::takasa};
    const Values line = {&S::x1, &S::y1, &S::x2, &S::y2, &S::takasa, &S::atumi};
    const Values circle = {&S::x1, &S::y1, &S::r, &S::takasa, &S::atumi};
    const Values arc = {&S::x1, &S::y1, &S::r, &S::s, &S::e, &S::takasa, &S::atumi};
    // The plain family is installed first, then the dimension family with the same value lists;
    // only the leading dimension argument differs.
    for (bool dim : {false, true}) {
        install_geometric(sink, d, store, dim ? ids.dim_point : ids.point, Record::kPoint, point,
                          dim);
        install_geometric(sink, d, store, dim ? ids.dim_line : ids.line, Record::kLine, line, dim);
        install_geometric(sink, d, store, dim ? ids.dim_circle : ids.circle, Record::kCircle,
                          circle, dim);
        install_geometric(sink, d, store, dim ? ids.dim_arc : ids.arc, Record::kArc, arc, dim);
    }
    install_texts(sink, d, store, ids);
}

void install_selected_edits(EventSink& sink, Drawing& d, Store& store, const SelectionIds& ids) {
    sink.set_default(ids.count, [&d, &store](EventArgs a) {
        if (a.shaped({VT_I4})) a.i4(0) = ops::count_selected(d, store);
    });
    sink.set_default(ids.box, [&d, &store](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_I4})) return;
        const auto box = ops::selected_box(d, store, a.i4(6));
        // Nothing is written when ops::selected_box finds no box, and the arguments keep what the
        // caller passed.
        if (box) answer::box(a, 0, box->x1, box->y1, box->x2, box->y2);
    });
    sink.set_default(ids.move, [&d, &store](EventArgs a) {
        if (a.shaped({VT_R8, VT_R8, VT_R8, VT_I4}))
            ops::edit_all(d, store, a.i4(3), true, move_edit(a, 0));
    });
    const bool wbz = ids.work_buffer;
    sink.set_default(ids.scale, [&d, &store, wbz](EventArgs a) {
        const bool ok = wbz ? a.shaped({VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_I4})
                            : a.shaped({VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_I4});
        // The selection argument is always the last one: index 5 in the work buffer's form and 6
        // in the drawing's.
        if (ok) ops::edit_all(d, store, a.i4(a.size() - 1), true, scale_edit(a, 0));
    });
    sink.set_default(ids.rotate, [&d, &store](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_I4})) return;
        if (const auto edit = rotate_edit(a, 0)) ops::edit_all(d, store, a.i4(6), true, *edit);
    });
    sink.set_default(ids.remove, [&d, &store](EventArgs a) {
        if (a.shaped({VT_I4})) ops::delete_selected(d, store, a.i4(0));
    });
    sink.set_default(ids.draw, [&d, &store, wbz](EventArgs a) {
        const bool ok =
            wbz ? a.shaped({VT_I2, VT_I2, VT_I4, VT_I4}) : a.shaped({VT_I2, VT_I2, VT_I4});
        // The handler draws only when the second short is 1; the first short and the work buffer's
        // extra mode are not read.
        if (ok && a.i2(1) == 1) ops::draw_selected(d, store, a.i4(2));
    });
}

void install_search(EventSink& sink, Drawing& d, Store& store, platform::com::DispId id, bool mode,
                    bool package) {
    sink.set_default(id, [&d, &store, mode, package](EventArgs a) {
        // With both Mode and nPackage, m = 1 and count = 9: Mode at 0, X and Y at 1 and 2, sel and
        // locklayer at 3 and 4, range at 5, start at 6, nPackage at 7 and the position at 8.
        const size_t m = mode ? 1 : 0, count = m + (package ? 8 : 7);
        if (a.size() != count || (mode && a[0].type() != VT_I4) || !a.all_of(m, 2, VT_R8) ||
            !a.all_of(m + 2, 2, VT_I4) || a[m + 4].type() != VT_I2 || a[m + 5].type() != VT_I4 ||
            (package && a[m + 6].type() != VT_I2) || a[count - 1].type() != VT_I4) {
            return;
        }
        ops::Query q;
        // Without a Mode argument the kind is 0, which means any kind.
        q.kind = mode ? a.i4(0) : 0;
        q.at = {a.r8(m), a.r8(m + 1)};
        q.sel = a.i4(m + 2);
        q.skip_locked = a.i4(m + 3) == 1;
        q.within_range = a.i2(m + 4) == 1;
        q.start = a.i4(m + 5);
        // Package matching applies only when the form carries nPackage and that value is 1.
        q.package = package && a.i2(m + 6) == 1;
        a.i4(count - 1) = ops::search(d, store, q);
    });
}

}  // namespace host
