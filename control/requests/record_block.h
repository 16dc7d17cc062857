#pragma once
// The record block: the 58 parameters in which the six record events carry one entity
// record, and the rules that map them to the fields of MPZ_Class. Text kinds (id 5 and 20)
// carry their text style in the shared double, integer and text slots; every other kind
// carries its four further attributes in the first integer slots. One definition serves
// sending and receiving, so the two can never drift apart.
//
// The text-style block: the 28 parameters in which the text-attribute events carry a
// style (style, ts_takasa .. ts_nodec, ts_Fontname).
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <tuple>

#include "control/mpz_class.h"
#include "platform/com/dispatch.h"

namespace control {
class ZolOptCmd120;
}

namespace control::requests {

inline bool is_text_kind(int32_t id) {
    return id == 5 || id == 20;
}

// The arguments of one event, built in place last parameter first, as the dispatch
// interface takes them. Each slot is constructed once, straight from its reference, so a
// record event costs no default construction, move or second array per parameter: these
// events carry every entity of a plot.
class EventArgsBuffer {
  public:
    static constexpr size_t kCapacity = 64;

    // An event of `count` parameters (at most kCapacity).
    explicit EventArgsBuffer(size_t count) : count_(count < kCapacity ? count : kCapacity) {}
    ~EventArgsBuffer() {
        for (platform::com::Variant& v : last_first())
            v.~Variant();
    }
    EventArgsBuffer(const EventArgsBuffer&) = delete;
    EventArgsBuffer& operator=(const EventArgsBuffer&) = delete;

    // The next parameters, in natural order, refer to v... (those beyond the event's count
    // are left out). Placed through a local index, so that a long run of them costs two
    // stores each.
    template <class... T>
    void ref(T&... v) {
        using platform::com::Variant;
        size_t free = count_ - filled_;  // slots 0 .. free - 1 are still empty
        if (free >= sizeof...(T)) {
            ((new (slot(--free)) Variant(Variant::ref(v))), ...);
        } else {
            ((free > 0 ? (void)new (slot(--free)) Variant(Variant::ref(v)) : (void)0), ...);
        }
        filled_ = count_ - free;
    }
    // The same for each element of an array.
    template <class T, size_t N>
    void ref_each(std::array<T, N>& a) {
        std::apply([this](auto&... e) { this->ref(e...); }, a);
    }
    // The arguments, last first; only the parameters placed so far (the last ones) count.
    std::span<platform::com::Variant> last_first() { return {slot(count_ - filled_), filled_}; }

  private:
    platform::com::Variant* slot(size_t i) {
        return std::launder(reinterpret_cast<platform::com::Variant*>(raw_) + i);
    }

    alignas(platform::com::Variant) std::byte raw_[kCapacity * sizeof(platform::com::Variant)];
    size_t count_;
    size_t filled_ = 0;
};

struct RecordBlock {
    static constexpr size_t kSize = 58;

    int32_t id = 0, flag = 0, Layer = 0, segment = 0, color = 0, ltype = 0, width = 0, page = 0,
            ndata = 0, group = 0, undo = 0, dimension = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, H = 0, t = 0, r = 0, sdeg = 0, edeg = 0;
    int32_t fillcolor = 0, fillrgb = 0;
    std::string text;
    int16_t style = 0, genten = 0;
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0, Kaiten = 0;
    std::array<double, 5> dbl{};     // dbl01 .. dbl05
    std::array<int16_t, 21> ints{};  // int01 .. int21
    std::string atr01;

    // What travels in dbl01..dbl05 for kinds that are not texts: the record's text height
    // and spacing values (the drawing and change events), or zeros (the work buffer).
    enum class Doubles { FromRecord, ZeroForOtherKinds };

    // The sending rule: the block from a record.
    void send_from(const MPZ_Class& rec, Doubles doubles);
    // The receiving rule: every one of the 62 fields of rec from the block; the text-style
    // slots are read for a text kind (or always, for a read "as text").
    void receive_into(MPZ_Class& rec, bool as_text) const;

    // By-reference variants of the 58 parameters, placed in natural order.
    void refs(EventArgsBuffer& out);
};

// Fires a record event: `lead` (n) stands before the block, `trail` (position) after it;
// either may be null. Nothing the host writes into the block is read back here.
void fire_record_event(ZolOptCmd120& ctl, platform::com::DispId id, RecordBlock& block,
                       int32_t* lead, int32_t* trail);

struct TextStyleBlock {
    static constexpr size_t kSize = 28;

    int16_t style = 0;
    std::array<double, 5> dbl{};     // ts_takasa .. ts_pitch
    std::array<int16_t, 21> ints{};  // ts_fonttype .. ts_nodec
    std::string ts_Fontname;

    // The style number and the 27 text-style fields of a record.
    void send_from(const MPZ_Class& rec);
    // Makes the record a text with this style: id 5, empty text, reference point 0, no
    // rotation, the further coordinates 0; attributes and position keep their values.
    void make_text(MPZ_Class& rec) const;
    void refs(EventArgsBuffer& out);
};

}  // namespace control::requests
