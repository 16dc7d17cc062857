// Answers to the record events: whole records added to and read from the drawing and the
// work buffer, creation stamps, deletion, and the active attributes. An arc added gets its
// continuation slot, so that complex entities written record by record read back by their
// slot count.
#include <array>
#include <tuple>
#include <type_traits>

#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/drawing/drawing_ops.h"
#include "host/drawing/field_list.h"

namespace host {

using platform::com::VarType;

namespace {

// The record's fields in the order of the block's parameters; an array stands for its
// elements, one parameter each. Every field of the record is one (checked when built).
using BlockFields = fields::List<
    &Record::id, &Record::flag, &Record::Layer, &Record::segment, &Record::color, &Record::ltype,
    &Record::width, &Record::page, &Record::ndata, &Record::group, &Record::undo,
    &Record::dimension, &Record::x1, &Record::y1, &Record::x2, &Record::y2, &Record::H,
    &Record::t, &Record::r, &Record::sdeg, &Record::edeg, &Record::fillcolor, &Record::fillrgb,
    &Record::text, &Record::style, &Record::genten, &Record::cx1, &Record::cy1, &Record::cx2,
    &Record::cy2, &Record::Kaiten, &Record::dbl, &Record::ints, &Record::atr01>;
static_assert(fields::names_every_field<Record, BlockFields>(),
              "a field of Record is missing from the record block (or named twice)");

template <class T>
constexpr bool kIsArray = false;
template <class T, size_t N>
constexpr bool kIsArray<std::array<T, N>> = true;

// Calls f on each of the 58 values of the record block, in parameter order.
template <class R, class F>
void for_each_value(R& r, F&& f) {
    BlockFields::for_each([&]<auto m>() {
        auto& v = r.*m;
        if constexpr (kIsArray<std::remove_cvref_t<decltype(v)>>) {
            std::apply([&](auto&... e) { (f(e), ...); }, v);
        } else {
            f(v);
        }
    });
}

// The argument kind of a value of the block.
template <class V>
constexpr VarType kind_of(const V&) {
    return answer::kind_of<V>();
}

// The block's arguments from `first` on, in parameter order: value k is at
// low[kRecordBlockSize - 1 - k] (the arguments stand last first). Null when there are
// fewer arguments than the block's.
platform::com::Variant* block_at(const EventArgs& args, size_t first) {
    if (first + kRecordBlockSize > args.size()) return nullptr;
    return &args[first + kRecordBlockSize - 1];
}

// Whether every value of the block holds its kind (references followed).
bool is_block(const EventArgs& args, size_t first) {
    platform::com::Variant* const low = block_at(args, first);
    if (!low) return false;
    static const Record kinds;
    size_t k = kRecordBlockSize;
    bool ok = true;
    for_each_value(kinds, [&](const auto& v) { ok = ok && low[--k].type() == kind_of(v); });
    return ok;
}

// The fast road of read_values, in straight code: each value is at p, and p moves on to the
// next one (one lower: the arguments stand last first).
template <class T>
bool sent_as_reference(platform::com::Variant*& p, const T& v) {
    if constexpr (kIsArray<T>) {
        return std::apply([&](const auto&... e) { return (sent_as_reference(p, e) & ...); }, v);
    } else {
        return (p--)->vt() == (platform::com::VT_BYREF | kind_of(v));
    }
}
template <class T>
void copy_value(platform::com::Variant*& p, T& v) {
    if constexpr (kIsArray<T>) {
        std::apply([&](auto&... e) { (copy_value(p, e), ...); }, v);
    } else {
        v = answer::value<T>(*p--);
    }
}
template <auto... m>
bool sent_as_references(platform::com::Variant* p, const Record& r, fields::List<m...>) {
    return (sent_as_reference(p, r.*m) & ...);
}
template <auto... m>
void copy_values(platform::com::Variant* p, Record& r, fields::List<m...>) {
    (copy_value(p, r.*m), ...);
}

// Reads the block's values into a record (this runs for every entity of a plot). When every
// value is a reference of its kind, as the control sends them, the kinds are checked at once
// and the values copied straight through the references; otherwise value by value, each
// kind checked: false at the first value of another kind, the record then partly written.
bool read_values(const EventArgs& args, size_t first, Record& out) {
    platform::com::Variant* const low = block_at(args, first);
    if (!low) return false;
    platform::com::Variant* const value0 = low + (kRecordBlockSize - 1);
    if (sent_as_references(value0, out, BlockFields())) {
        copy_values(value0, out, BlockFields());
        return true;
    }
    size_t k = kRecordBlockSize;
    bool ok = true;
    for_each_value(out, [&](auto& v) {
        if (!ok) return;
        platform::com::Variant& arg = low[--k];
        if (arg.type() != kind_of(v)) {
            ok = false;
            return;
        }
        v = answer::value<std::remove_reference_t<decltype(v)>>(arg);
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
    platform::com::Variant* const low = block_at(args, first);
    size_t k = kRecordBlockSize;
    for_each_value(
        rec, [&](const auto& v) { answer::value<std::remove_cvref_t<decltype(v)>>(low[--k]) = v; });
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
