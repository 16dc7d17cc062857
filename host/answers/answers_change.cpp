// Answers to the attribute and change-data events, in the drawing and in the work buffer.
// - The get events answer the twelve attribute fields (id .. dimension) of the record at n;
//   nothing for a deleted entity or a position without one.
// - The set events change flag, layer, segment, colour, line type, width, page, group and
//   dimension; the kind, the slot count and the undo step stay the host's. A value that
//   changes must name an entry of the host's tables (layers 1..200, colours 0..255, line
//   types and widths 1..16; segment, page, group and dimension 0 or more), else the whole
//   change is refused.
// - The change events replace the record at n with the block: same rules for the
//   attributes, the kind must stay (the slot layout depends on it), and a drawn kind must
//   keep finite geometry. Nothing is stamped or drawn.
// Entities on locked layers are not changed.
#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/drawing/drawing_ops.h"
#include "host/drawing/geometry.h"

namespace host {

namespace {

bool attributes_shaped(const EventArgs& a) {
    return a.size() == 13 && a.all_of(0, 13, VT_I4);
}

// Copies the changeable attributes of `from` into `to`; false, touching nothing, when one
// that changes is not valid.
bool change_attributes(Drawing& d, const Record& from, Record& to) {
    for (int i = 0; i < Record::kAttributeCount; ++i) {
        const int32_t v = *from.attribute(i);
        if (ops::changeable_attribute(i) && v != *to.attribute(i) &&
            !ops::attribute_allowed(d, i, v)) {
            return false;
        }
    }
    for (int i = 0; i < Record::kAttributeCount; ++i) {
        if (ops::changeable_attribute(i)) *to.attribute(i) = *from.attribute(i);
    }
    return true;
}

// Whether the entity at n may be changed: there, not deleted, and in the drawing not on a
// locked layer.
bool changeable(Drawing& d, const Store& s, int32_t n) {
    if (!Drawing::holds(s, n)) return false;
    const Entity& e = s.shared(static_cast<size_t>(n));
    return !e.deleted && !(&s == &d.entities && d.locked(e.rec));
}

void get_attributes(Store& s, const EventArgs& a) {
    if (!Drawing::holds(s, a.i4(0))) return;
    const Entity e = s[static_cast<size_t>(a.i4(0))];
    if (e.deleted) return;
    for (int i = 0; i < Record::kAttributeCount; ++i)
        a.i4(1 + static_cast<size_t>(i)) = *e.rec.attribute(i);
}

void set_attributes(Drawing& d, Store& s, const EventArgs& a) {
    if (!changeable(d, s, a.i4(0))) return;
    s.update(static_cast<size_t>(a.i4(0)), [&](Entity& e) {
        Record sent = e.rec;
        for (int i = 0; i < Record::kAttributeCount; ++i)
            *sent.attribute(i) = a.i4(1 + static_cast<size_t>(i));
        change_attributes(d, sent, e.rec);
    });
}

void change_data(Drawing& d, Store& s, const EventArgs& a) {
    if (a.size() != kRecordBlockSize + 1 || a[0].type() != VT_I4) return;
    Record sent;
    if (!read_block(a, 1, sent)) return;
    if (!changeable(d, s, a.i4(0))) return;
    const size_t n = static_cast<size_t>(a.i4(0));
    if (sent.id != s.shared(n).rec.id || !answer::bounded_text(sent.text)) return;
    if (geo::drawable(sent) && !geo::box_of(sent)) return;
    Entity e = s[n];
    Record changed = e.rec;
    if (!change_attributes(d, sent, changed)) return;
    // Everything but the attributes is the block's.
    Record out = sent;
    for (int i = 0; i < Record::kAttributeCount; ++i)
        *out.attribute(i) = *changed.attribute(i);
    e.rec = std::move(out);
    s.set(n, e);
}

}  // namespace

void install_change_answers(EventSink& sink, Drawing& d) {
    for (auto [id, store] :
         {std::pair{ev::ZolGetAttribute, &d.entities}, std::pair{ev::ZolGetAtribute, &d.entities},
          std::pair{ev::ZolGetAttributeWBZ, &d.work}}) {
        sink.set_default(id, [store = store](EventArgs a) {
            if (attributes_shaped(a)) get_attributes(*store, a);
        });
    }
    for (auto [id, store] :
         {std::pair{ev::ZolSetAttribute, &d.entities}, std::pair{ev::ZolSetAtribute, &d.entities},
          std::pair{ev::ZolSetAttributeWBZ, &d.work}}) {
        sink.set_default(id, [&d, store = store](EventArgs a) {
            if (attributes_shaped(a)) set_attributes(d, *store, a);
        });
    }
    sink.set_default(ev::ZolChangeData, [&d](EventArgs a) { change_data(d, d.entities, a); });
    sink.set_default(ev::ZolChangeDataWBZ, [&d](EventArgs a) { change_data(d, d.work, a); });
}

}  // namespace host
