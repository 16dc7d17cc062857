// Answers to the record events: whole records added to and read from the drawing and the
// work buffer, creation stamps, deletion, and the active attributes. An arc added gets its
// continuation slot, so that complex entities written record by record read back by their
// slot count.
#include <array>

#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/drawing/drawing_ops.h"

namespace host {

using platform::com::VarType;

namespace {

// Calls f on each of the 58 values of the record block, in parameter order.
template <class R, class F>
void for_each_value(R& r, F&& f) {
    for (auto* p : {&r.id, &r.flag, &r.Layer, &r.segment, &r.color, &r.ltype, &r.width, &r.page,
                    &r.ndata, &r.group, &r.undo, &r.dimension})
        f(*p);
    for (auto* p : {&r.x1, &r.y1, &r.x2, &r.y2, &r.H, &r.t, &r.r, &r.sdeg, &r.edeg})
        f(*p);
    f(r.fillcolor);
    f(r.fillrgb);
    f(r.text);
    f(r.style);
    f(r.genten);
    for (auto* p : {&r.cx1, &r.cy1, &r.cx2, &r.cy2, &r.Kaiten})
        f(*p);
    for (auto& v : r.dbl)
        f(v);
    for (auto& v : r.ints)
        f(v);
    f(r.atr01);
}

// The argument kind of a value of the block.
template <class V>
constexpr VarType kind_of(const V&) {
    return answer::kind_of<V>();
}

const std::array<VarType, kRecordBlockSize>& block_kinds() {
    static const std::array<VarType, kRecordBlockSize> kinds = [] {
        std::array<VarType, kRecordBlockSize> k{};
        Record r;
        size_t i = 0;
        for_each_value(r, [&](auto& v) { k[i++] = kind_of(v); });
        return k;
    }();
    return kinds;
}

bool is_block(const EventArgs& a, size_t first) {
    if (first + kRecordBlockSize > a.size()) return false;
    const auto& kinds = block_kinds();
    for (size_t i = 0; i < kRecordBlockSize; ++i) {
        // The control sends references of the kind; anything else is looked at closely.
        const platform::com::Variant& v = a[first + i];
        if (v.vt() != (platform::com::VT_BYREF | kinds[i]) && v.type() != kinds[i]) return false;
    }
    return true;
}

// Reads the block's values into a record, checking each one's kind on the way (one pass:
// this runs for every entity of a plot). False at the first value of another kind; the
// record is then partly written.
bool read_values(const EventArgs& args, size_t first, Record& out) {
    if (first + kRecordBlockSize > args.size()) return false;
    size_t i = first;
    bool ok = true;
    for_each_value(out, [&](auto& v) {
        if (!ok) return;
        const platform::com::Variant& arg = args[i];
        const VarType kind = kind_of(v);
        // The control sends references of the kind; anything else is looked at closely.
        if (arg.vt() != (platform::com::VT_BYREF | kind) && arg.type() != kind) {
            ok = false;
            return;
        }
        v = answer::value<std::remove_reference_t<decltype(v)>>(args, i++);
    });
    return ok;
}

// A record store: the drawing's entities or the work buffer.
using StoreOf = Store Drawing::*;

// ZolAddData / ZolAddDataWBZ: the block, then position.
void add_record(Drawing& d, StoreOf store, EventArgs a) {
    if (a.size() != kRecordBlockSize + 1 || a[kRecordBlockSize].type() != VT_I4) return;
    int32_t& position = a.i4(kRecordBlockSize);
    Store& s = d.*store;
    if (Drawing::full(s)) {
        position = -1;
        return;
    }
    // Every value of the block is read into it: a record kept from one call to the next
    // keeps the room of its strings.
    static thread_local Record rec;
    if (!read_values(a, 0, rec)) {
        // Refused: a negative position, so that nothing is stamped or drawn at the 0 the
        // control preset.
        position = -1;
        return;
    }
    position = d.add_to(s, rec);
}

// ZolGetData / ZolGetDataWBZ: n, then the block. A deleted entity has no record to give.
void get_record(Drawing& d, StoreOf store, EventArgs a) {
    if (a.size() != kRecordBlockSize + 1 || a[0].type() != VT_I4) return;
    const Store& items = d.*store;
    const int32_t n = a.i4(0);
    if (!Drawing::holds(items, n)) return;
    const Entity e = items[static_cast<size_t>(n)];
    if (!e.deleted) write_block(e.rec, a, 1);
}

bool active_shaped(const EventArgs& a) {
    return a.size() == 7 && a.all_of(0, 7, VT_I4);
}

}  // namespace

bool read_block(const EventArgs& args, size_t first, Record& out) {
    Record rec;
    if (!read_values(args, first, rec)) return false;
    out = std::move(rec);
    return true;
}

bool write_block(const Record& rec, const EventArgs& args, size_t first) {
    if (!is_block(args, first)) return false;
    size_t i = first;
    for_each_value(rec, [&](const auto& v) {
        answer::value<std::remove_cvref_t<decltype(v)>>(args, i++) = v;
    });
    return true;
}

void install_record_answers(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolAddData, [&d](EventArgs a) { add_record(d, &Drawing::entities, a); });
    sink.set_default(ev::ZolAddDataWBZ, [&d](EventArgs a) { add_record(d, &Drawing::work, a); });
    sink.set_default(ev::ZolGetData, [&d](EventArgs a) { get_record(d, &Drawing::entities, a); });
    sink.set_default(ev::ZolGetDataWBZ, [&d](EventArgs a) { get_record(d, &Drawing::work, a); });
    // The stamp is the host's clock, counting up from 1; mdate says which date to stamp
    // and only its creation date (1) is kept.
    sink.set_default(ev::ZolSetCreateDate, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4}) || a.i4(1) != 1) return;
        if (Drawing::holds(d.entities, a.i4(0))) {
            d.stamp_created(d.entities, static_cast<size_t>(a.i4(0)));
        }
    });
    // The whole package goes; entities on locked layers stay.
    sink.set_default(ev::ZolDeleteData, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I2})) return;
        a.i2(1) = ops::delete_package(d, d.entities, a.i4(0)) ? 1 : 0;
    });
    sink.set_default(ev::ZolGetActiveAtr, [&d](EventArgs a) {
        if (!active_shaped(a)) return;
        const ActiveAttributes& t = d.active;
        size_t i = 0;
        for (int32_t v : {t.Layer, t.segment, t.color, t.ltype, t.width, t.page, t.group})
            a.i4(i++) = v;
    });
    sink.set_default(ev::ZolSetActiveAtr, [&d](EventArgs a) {
        if (!active_shaped(a)) return;
        d.active = {a.i4(0), a.i4(1), a.i4(2), a.i4(3), a.i4(4), a.i4(5), a.i4(6)};
    });
}

}  // namespace host
