#pragma once
// The host request mechanism. Every request method of the control has one shape: an
// optional host-version gate; the caller's variables passed to the host by reference;
// locals for converted or preset values; one or more events fired by dispatch id; then
// answers converted and copied back or returned. So each request is declared once, as a
// row of this table, and one executor runs every row. Requests whose steps do not fit the
// shape (several dependent events, record blocks, a choice by host version) are small
// hand-written functions registered in the same table.
//
// A row is written as one line:
//
//   Name(arg:KIND, ...) [-> KIND] [gate "a, b, c, d"] : Event#id(param, ...) [; Event#id(...)]
//       [| post, ...]
//
//   KIND of an argument or result: I2 I4 R8 BSTR, BOOL (the command's 16-bit Boolean,
//   true -1), VAR (a variant); an argument may also be R8[] (the caller's array of
//   doubles, indexed from 0), which only a hand-written body reads: no event parameter,
//   flag, copy or answer takes it. Called with variants, an R8[] argument is a text of
//   numbers separated by commas ("0, 10.5, 10"; empty text or an empty variant: no
//   element), converted into an array of the call's own.
//   param := name:PKIND [= source]      PKIND: I2 I4 R8 BSTR, or I4val (a 32-bit integer by
//                                        value, the one parameter not passed by reference)
//   source := ident              the caller's argument of that name, else an earlier local
//           | local.ident        an earlier local, even where an argument has the same name
//           | prop.ident         the control's state property, by reference
//           | rec.ident          a new local holding the shared record's field (the record
//                                is read when the method starts; answers do not reach it)
//           | t1(x) | nz(x) | z(x)  a new flag local: 1 when x is true (-1) / non-zero / zero
//           | widen(x)           a new 32-bit local holding the caller's 16-bit value
//           | copy(x)            a new local holding a copy of x (answers do not reach x)
//           | mask(x)            the caller's x cut to 24 bits in place, then by reference
//           | number | "text"   a new local preset to that value
//   An omitted source is the parameter's own name. Every new local starts when the method
//   starts: flag, copy and widened locals are computed from their sources before the first
//   event, so a change the host makes during one event does not reach them.
//   post := return r | out arg = r | mask arg | doevents | rec.field = r
//       (rec.field = r stores the answer into the shared record, created when absent)
//   r := true | ident | eqN(ident) | ne0(ident) | mask(ident) | var(ident)
//       (eqN: a Boolean true when the value is exactly N, e.g. eq1, eq0, eq2;
//        ne0: true when it is not zero)
//
// When the gate refuses, nothing is fired, no argument is touched and the result is the
// empty value of its kind (0, 0.0, "", false, an empty variant).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/dispatch.h"

namespace control {
class ZolOptCmd120;
}

namespace control::requests {

enum class Kind : uint8_t { None, I2, I4, R8, Bstr, Bool, Var, R8Array };

const char* kind_name(Kind k);

// A reference to the caller's variable of an argument: int16_t (I2, Bool), int32_t, double,
// std::string, platform::com::Variant or std::vector<double> (R8[]).
struct ArgRef {
    Kind kind;
    void* ptr;
};

inline ArgRef arg(int16_t& v) {
    return {Kind::I2, &v};
}
inline ArgRef arg_bool(int16_t& v) {
    return {Kind::Bool, &v};
}
inline ArgRef arg(int32_t& v) {
    return {Kind::I4, &v};
}
inline ArgRef arg(double& v) {
    return {Kind::R8, &v};
}
inline ArgRef arg(std::string& v) {
    return {Kind::Bstr, &v};
}
inline ArgRef arg(platform::com::Variant& v) {
    return {Kind::Var, &v};
}
inline ArgRef arg(std::vector<double>& v) {
    return {Kind::R8Array, &v};
}

enum class Conv : uint8_t { None, T1, NZ, Z, Widen, Copy, Mask, EQ, NE0, Var };

// Where an event parameter or a local's starting value comes from.
struct Ref {
    enum Type : uint8_t { Arg, Local, Prop, Rec } type = Arg;
    int16_t index = 0;  // argument index, local index, property position or field index
};

struct LocalDef {
    std::string name;
    Kind kind = Kind::I4;
    bool from_ref = false;  // computed from `ref` by `conv`; otherwise the preset below
    Ref ref;
    Conv conv = Conv::None;
    double number = 0;
    std::string text;
};

struct ParamDef {
    std::string name;
    Kind kind = Kind::I4;
    bool by_value = false;
    Ref ref;                  // Arg (caller's variable), Local, or Prop
    bool mask_first = false;  // an argument masked in place before the event
};

struct EventDef {
    std::string name;
    platform::com::DispId id = 0;
    std::vector<ParamDef> params;
};

struct PostDef {
    enum Type : uint8_t { Return, ReturnTrue, Out, MaskArg, DoEvents, StoreRec } type = Return;
    Conv conv = Conv::None;
    Ref from;            // Local or Arg
    int32_t equals = 0;  // EQ: the value that reads as true
    int16_t arg = 0;     // Out and MaskArg: the argument; StoreRec: the record field
};

struct ArgDef {
    std::string name;
    Kind kind;
};

// A hand-written request body: gets the control and the caller's arguments (the gate has
// already passed) and returns the result as a variant of the row's result kind.
using CustomBody = std::function<platform::com::Variant(ZolOptCmd120&, std::span<const ArgRef>)>;

struct Row {
    std::string name;
    std::string gate;  // minimum host version, empty when ungated
    std::vector<ArgDef> args;
    Kind result = Kind::None;
    std::vector<LocalDef> locals;
    std::vector<EventDef> events;
    std::vector<PostDef> post;
    CustomBody custom;        // set for hand-written requests
    std::string declaration;  // the line the row was made from
    std::string events_text;  // hand-written requests: their events, for the listing

    int arg_index(std::string_view n) const;
    int local_index(std::string_view n) const;
};

class RequestTable {
  public:
    // Parses a declaration line and adds its row; a malformed line is a programming error
    // (std::logic_error naming the line).
    const Row& add(std::string_view declaration);
    // Adds a hand-written request. The declaration gives its name, arguments, result and
    // gate the same way; after the ":" it describes the events for the listing only.
    const Row& add_custom(std::string_view declaration, CustomBody body);

    const Row* find(std::string_view name) const;  // ASCII case-insensitive
    const Row& get(std::string_view name) const;   // std::logic_error when absent
    const std::vector<std::unique_ptr<Row>>& rows() const { return rows_; }

  private:
    const Row& insert(std::unique_ptr<Row> row);

    std::vector<std::unique_ptr<Row>> rows_;
    std::unordered_map<std::string, const Row*> by_name_;  // lower-case keys
};

// The control's full table, built on first use from every request family.
const RequestTable& table();

// Parses one declaration into a row (exposed for the mechanism's own tests).
std::unique_ptr<Row> parse_row(std::string_view declaration, bool custom);

// Runs a row: gate, locals, events, answers. `args` must match the row's argument kinds.
platform::com::Variant execute(ZolOptCmd120& ctl, const Row& row, std::span<const ArgRef> args);

// Variant arguments resolved to references of given kinds: a variant whose value (followed
// through references) is of the kind is referred to directly, so answers land in it; any
// other variant is converted into a temporary held here.
class ResolvedArgs {
  public:
    ResolvedArgs(std::span<const Kind> kinds, std::span<platform::com::Variant> args);
    std::span<const ArgRef> refs() const { return refs_; }

  private:
    struct Temp {
        int16_t i2 = 0;
        int32_t i4 = 0;
        double r8 = 0;
        std::string s;
        std::vector<double> array;
    };
    std::vector<Temp> temps_;
    std::vector<ArgRef> refs_;
};

// Calls a row with variant arguments in natural order (first argument first). A variant that
// refers to a variable of the argument's kind is passed through, so the host's answers land
// there; any other variant is converted into a temporary (answers then stay in it).
platform::com::Variant call_with_variants(ZolOptCmd120& ctl, const Row& row,
                                          std::span<platform::com::Variant> args);

// The empty result of a kind: what a refused gate returns.
platform::com::Variant empty_result(Kind k);

// One line per request: name, gate, events with their dispatch ids.
std::string describe(const Row& row);

}  // namespace control::requests
