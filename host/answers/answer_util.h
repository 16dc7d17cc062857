#pragma once
// Helpers the answer files share: typed access to an event's arguments by the C++ type of
// the value, plain settings answered by a get event and kept by a set event, and the
// checks the host applies to values it keeps.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/drawing/drawing.h"
#include "host/event_args.h"
#include "host/event_sink.h"

namespace host {

// The argument kinds the answers check, by their short names.
using platform::com::VT_BSTR;
using platform::com::VT_I2;
using platform::com::VT_I4;
using platform::com::VT_R8;

}  // namespace host

namespace host::answer {

template <class T>
constexpr platform::com::VarType kind_of() {
    if constexpr (std::is_same_v<T, int16_t>) return platform::com::VT_I2;
    if constexpr (std::is_same_v<T, int32_t>) return platform::com::VT_I4;
    if constexpr (std::is_same_v<T, double>) return platform::com::VT_R8;
    if constexpr (std::is_same_v<T, std::string>) return platform::com::VT_BSTR;
}

// The value a variant holds or refers to, by its C++ type.
template <class T>
T& value(platform::com::Variant& v) {
    if constexpr (std::is_same_v<T, int16_t>) return v.i2_value();
    if constexpr (std::is_same_v<T, int32_t>) return v.i4_value();
    if constexpr (std::is_same_v<T, double>) return v.r8_value();
    if constexpr (std::is_same_v<T, std::string>) return v.str_value();
}

template <class T>
T& value(const EventArgs& a, size_t i) {
    return value<T>(a[i]);
}

// What the host keeps of a value set by a command: the value, adjusted, or nothing (the
// old value stays).
template <class T>
using Accept = std::function<std::optional<T>(const T&)>;

// Answers get_id (one argument of T's kind) with `field` and keeps what set_id sends, as
// `accept` allows (everything when it is empty). A dispatch id of 0 leaves that side out.
template <class T>
void setting(EventSink& sink, platform::com::DispId get_id, platform::com::DispId set_id, T& field,
             Accept<T> accept = {}) {
    if (get_id != 0) {
        sink.set_default(get_id, [&field](EventArgs a) {
            if (a.shaped({kind_of<T>()})) value<T>(a, 0) = field;
        });
    }
    if (set_id != 0) {
        sink.set_default(set_id, [&field, accept = std::move(accept)](EventArgs a) {
            if (!a.shaped({kind_of<T>()})) return;
            const std::optional<T> kept = accept ? accept(value<T>(a, 0)) : value<T>(a, 0);
            if (kept) field = *kept;
        });
    }
}

// A host switch: any value other than 0 switches it on, kept as 1.
inline std::optional<int16_t> switch_value(const int16_t& v) {
    return static_cast<int16_t>(v != 0 ? 1 : 0);
}
// A text the host keeps: refused when longer than the host keeps.
inline std::optional<std::string> bounded_text(const std::string& s) {
    if (s.size() > Drawing::kTextLimit) return std::nullopt;
    return s;
}
std::optional<double> finite_value(const double& v);
std::optional<double> positive_value(const double& v);
// A value within [low, high].
Accept<int32_t> within(int32_t low, int32_t high);

// A number handed out from a series whose largest so far is `last`: the one asked for, or
// for asked <= 0 the next after the largest; none when the series has run out.
std::optional<int32_t> hand_out(int32_t& last, int32_t asked);

// A 16-bit answer of 1 or 0.
inline int16_t flag(bool on) {
    return on ? 1 : 0;
}

// The stacks the host keeps for commands (layer states, current attributes) hold
// Drawing::kStackDepth entries at most. A push answers whether there was room; a pop
// whether there was an entry, taken into `top`.
template <class T>
bool push(std::vector<T>& stack, const T& entry) {
    if (stack.size() >= Drawing::kStackDepth) return false;
    stack.push_back(entry);
    return true;
}
template <class T>
bool pop(std::vector<T>& stack, T& top) {
    if (stack.empty()) return false;
    top = std::move(stack.back());
    stack.pop_back();
    return true;
}

// Flag bits switched on or off.
inline void switch_bits(int32_t& flag, int32_t bits, bool on) {
    flag = on ? (flag | bits) : (flag & ~bits);
}

// Writes a box into six doubles from `first` on: xmin, ymin, zmin, xmax, ymax, zmax, the z
// values 0.
inline void box(const EventArgs& a, size_t first, double x1, double y1, double x2, double y2) {
    const double values[] = {x1, y1, 0, x2, y2, 0};
    for (size_t i = 0; i < 6; ++i)
        a.r8(first + i) = values[i];
}

// The Draw (Disp) argument of an event that changed what is shown: 1 asks for a redraw,
// which the host counts.
inline void redraw(Drawing& d, int32_t draw) {
    if (draw == 1 && d.refreshes < INT32_MAX) ++d.refreshes;
}

}  // namespace host::answer
