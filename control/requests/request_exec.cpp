// Running a request row: gate, locals, events, answers.
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "control/module.h"
#include "control/requests/request_table.h"
#include "control/zol_opt_cmd.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/screen/screen.h"

namespace control::requests {

using platform::com::Variant;
namespace rt = platform::runtime;

namespace {

// Keeps the low 24 bits: 0x12ABCDEF becomes 0xABCDEF.
constexpr int32_t kColourMask = 0xFFFFFF;

// A local of a request method; only the member of its kind is used.
struct Slot {
    // init_local sets every numeric member together, so the member of the local's kind always
    // holds the value.
    int16_t i2 = 0;
    int32_t i4 = 0;
    double r8 = 0;
    std::string s;
};

// Room for n elements: inside the object for the usual case, on the heap beyond it. Only
// the n elements in use are constructed, so a request with two parameters pays for two.
template <class T, size_t N>
class Buffer {
  public:
    // With N = 16 and n = 3, the inline bytes are used; with n = 40, room for 40 elements is taken
    // from the heap.
    explicit Buffer(size_t n) : n_(n) {
        data_ =
            n <= N ? reinterpret_cast<T*>(inline_) : static_cast<T*>(::operator new(n * sizeof(T)));
        for (size_t i = 0; i < n; ++i)
            new (data_ + i) T();
    }
    ~Buffer() {
        for (size_t i = 0; i < n_; ++i)
            data_[i].~T();
        // The heap case is recognised by the same test as in the constructor, n > N.
        if (n_ > N) ::operator delete(data_);
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    T& operator[](size_t i) { return data_[i]; }
    T* data() { return data_; }

  private:
    size_t n_;
    T* data_;
    alignas(T) unsigned char inline_[N * sizeof(T)];
};

// The integer value of a flag source (argument, local or property) for the conversions.
double numeric(Kind kind, const void* p) {
    // A Bool is read as its 16-bit value, so a true of -1 gives -1. Bstr and every other kind give
    // 0.
    switch (kind) {
        case Kind::I2:
        case Kind::Bool:
            return *static_cast<const int16_t*>(p);
        case Kind::I4:
            return *static_cast<const int32_t*>(p);
        case Kind::R8:
            return *static_cast<const double*>(p);
        default:
            return 0;
    }
}

class Run {
  public:
    // One Run serves one execution of a row. The slots hold its locals, and record_ holds the
    // shared record from its first use until the Run ends.
    Run(ZolOptCmd120& ctl, const Row& row, std::span<const ArgRef> args)
        : ctl_(ctl), row_(row), args_(args), slots_(row.locals.size()) {}

    // Locals are computed before any event fires, so conversions use the values at entry. The
    // result starts as the kind's empty value, so a row without a return answers 0, an empty text
    // or false.
    Variant go() {
        for (size_t i = 0; i < row_.locals.size(); ++i)
            init_local(i);
        for (const auto& e : row_.events)
            fire(e);
        Variant result = empty_result(row_.result);
        for (const auto& d : row_.post)
            post(d, result);
        return result;
    }

  private:
    // Kind and address of what a reference names.
    std::pair<Kind, void*> where(const Ref& r) {
        switch (r.type) {
            case Ref::Arg:
                // An argument refers to the caller's own variable, so a reference handed to the
                // host writes back to the caller.
                return {args_[static_cast<size_t>(r.index)].kind,
                        args_[static_cast<size_t>(r.index)].ptr};
            case Ref::Local: {
                const LocalDef& l = row_.locals[static_cast<size_t>(r.index)];
                Slot& s = slots_[static_cast<size_t>(r.index)];
                switch (l.kind) {
                    case Kind::I2:
                    case Kind::Bool:
                        return {l.kind, &s.i2};
                    case Kind::I4:
                        return {l.kind, &s.i4};
                    case Kind::R8:
                        return {l.kind, &s.r8};
                    default:
                        // Every other local kind uses the text member.
                        return {l.kind, &s.s};
                }
            }
            case Ref::Prop: {
                const PropertyInfo& p = properties()[static_cast<size_t>(r.index)];
                switch (p.kind) {
                    case PropKind::I4:
                        return {Kind::I4, &(ctl_.*p.i4)};
                    case PropKind::R8:
                        return {Kind::R8, &(ctl_.*p.r8)};
                    case PropKind::BSTR:
                        return {Kind::Bstr, &(ctl_.*p.str)};
                    case PropKind::BOOL:
                        return {Kind::Bool, &(ctl_.*p.b)};
                }
                break;
            }
            case Ref::Rec: {
                MPZ_Class& rec = record();
                const FieldInfo& f = MPZ_Class::fields()[static_cast<size_t>(r.index)];
                switch (f.kind) {
                    case FieldKind::I2:
                        return {Kind::I2, &(rec.*f.i2)};
                    case FieldKind::I4:
                        return {Kind::I4, &(rec.*f.i4)};
                    case FieldKind::R8:
                        return {Kind::R8, &(rec.*f.r8)};
                    case FieldKind::BSTR:
                        return {Kind::Bstr, &(rec.*f.str)};
                }
                break;
            }
        }
        // A property or field kind not handled above gives Kind::None and a null pointer.
        return {Kind::None, nullptr};
    }

    // The shared record, created when absent and held while the request uses it.
    MPZ_Class& record() {
        // The first record reference takes the hold; later ones reuse it until StoreRec resets it.
        if (!record_) record_ = ZolOptModule120::gSharedMPZ.hold();
        return *record_;
    }

    void init_local(size_t i) {
        const LocalDef& l = row_.locals[i];
        Slot& s = slots_[i];
        // A literal fills every member from its number and text, so it reads the same whatever its
        // kind.
        if (!l.from_ref) {
            s.i2 = static_cast<int16_t>(l.number);
            s.i4 = static_cast<int32_t>(l.number);
            s.r8 = l.number;
            s.s = l.text;
            return;
        }
        auto [kind, p] = where(l.ref);
        double v = 0;
        switch (l.conv) {
            case Conv::T1:
                // T1 turns -1 into 1 and anything else into 0: a BOOL argument of -1 goes to the
                // host as 1, and one of 0 goes as 0.
                v = numeric(kind, p) == -1 ? 1 : 0;
                break;
            case Conv::NZ:
                v = numeric(kind, p) != 0 ? 1 : 0;
                break;
            case Conv::Z:
                v = numeric(kind, p) == 0 ? 1 : 0;
                break;
            case Conv::Widen:
            case Conv::Copy:
                // Copying a text sets only the text member; the numeric members stay at 0.
                if (kind == Kind::Bstr) {
                    s.s = *static_cast<const std::string*>(p);
                    return;
                }
                v = numeric(kind, p);
                break;
            default:
                break;
        }
        s.i2 = static_cast<int16_t>(v);
        s.i4 = static_cast<int32_t>(v);
        s.r8 = v;
    }

    static Variant by_ref(Kind kind, void* p) {
        switch (kind) {
            case Kind::I2:
                return Variant::ref(*static_cast<int16_t*>(p));
            case Kind::I4:
                return Variant::ref(*static_cast<int32_t*>(p));
            case Kind::R8:
                return Variant::ref(*static_cast<double*>(p));
            case Kind::Bstr:
                return Variant::ref(*static_cast<std::string*>(p));
            default:
                return Variant();
        }
    }

    void fire(const EventDef& e) {
        const size_t n = e.params.size();
        Buffer<Variant, 32> argv(n);
        for (size_t i = 0; i < n; ++i) {
            const ParamDef& p = e.params[i];
            auto [kind, ptr] = where(p.ref);
            // The mask changes the referenced variable itself, so the caller's or local's value is
            // masked before the host sees it.
            if (p.mask_first) *static_cast<int32_t*>(ptr) &= kColourMask;
            // Last parameter first, as the dispatch interface takes them.
            Variant& slot = argv[n - 1 - i];
            // By value, the host gets a 32-bit copy and its changes reach nothing. Otherwise the
            // reference is typed by the parameter's declared kind, not by the source's kind.
            slot = p.by_value ? Variant::i4(static_cast<int32_t>(numeric(kind, ptr)))
                              : by_ref(p.kind, ptr);
        }
        ctl_.fire(e.id, std::span<Variant>(argv.data(), n));
    }

    Variant answer(const PostDef& d, Kind* kind_out) {
        auto [kind, p] = where(d.from);
        *kind_out = kind;
        switch (d.conv) {
            case Conv::EQ:
                // eq1 compares with 1: an answer of 1 gives true, and 0, 2 or -1 give false.
                return Variant::boolean(numeric(kind, p) == d.equals);
            case Conv::NE0:
                return Variant::boolean(numeric(kind, p) != 0);
            case Conv::Mask:
                return Variant::i4(*static_cast<int32_t*>(p) & kColourMask);
            default:
                break;
        }
        switch (kind) {
            case Kind::I2:
                return Variant::i2(*static_cast<int16_t*>(p));
            case Kind::Bool:
                // A Bool answers true for any non-zero value, not just -1.
                return Variant::boolean(*static_cast<int16_t*>(p) != 0);
            case Kind::I4:
                return Variant::i4(*static_cast<int32_t*>(p));
            case Kind::R8:
                return Variant::r8(*static_cast<double*>(p));
            case Kind::Bstr:
                return Variant::bstr(*static_cast<std::string*>(p));
            case Kind::Var:
                return static_cast<Variant*>(p)->value();
            default:
                return Variant();
        }
    }

    void post(const PostDef& d, Variant& result) {
        switch (d.type) {
            case PostDef::Return: {
                Kind k{};
                result = answer(d, &k);
                break;
            }
            case PostDef::ReturnTrue:
                result = Variant::boolean(true);
                break;
            case PostDef::Out: {
                Kind k{};
                Variant v = answer(d, &k);
                const ArgRef& a = args_[static_cast<size_t>(d.arg)];
                store(a, v);
                break;
            }
            case PostDef::MaskArg:
                *static_cast<int32_t*>(args_[static_cast<size_t>(d.arg)].ptr) &= kColourMask;
                break;
            case PostDef::DoEvents:
                platform::screen::current().do_events();
                break;
            case PostDef::StoreRec: {
                Kind k{};
                Variant v = answer(d, &k);
                // The record is taken afresh: the host may have ended the command meanwhile.
                record_.reset();
                MPZ_Class& rec = record();
                rec.put(MPZ_Class::fields()[static_cast<size_t>(d.arg)], v);
                break;
            }
        }
    }

    // Converts the answer to the caller's declared kind through the runtime conversions; a Var
    // takes the variant as it is, and None and R8Array arguments are left alone.
    static void store(const ArgRef& a, const Variant& v) {
        switch (a.kind) {
            case Kind::I2:
                *static_cast<int16_t*>(a.ptr) = rt::variant_to_i2(v);
                break;
            case Kind::Bool:
                *static_cast<int16_t*>(a.ptr) = rt::variant_to_bool(v);
                break;
            case Kind::I4:
                *static_cast<int32_t*>(a.ptr) = rt::variant_to_i4(v);
                break;
            case Kind::R8:
                *static_cast<double*>(a.ptr) = rt::variant_to_r8(v);
                break;
            case Kind::Bstr:
                *static_cast<std::string*>(a.ptr) = rt::variant_to_str(v);
                break;
            case Kind::Var:
                *static_cast<Variant*>(a.ptr) = v;
                break;
            case Kind::None:
            case Kind::R8Array:
                break;
        }
    }

    ZolOptCmd120& ctl_;
    const Row& row_;
    std::span<const ArgRef> args_;
    Buffer<Slot, 16> slots_;
    platform::com::ComPtr<MPZ_Class> record_;
};

[[noreturn]] void wrong_argument_count() {
    // Error 450 is raised both by execute and by ResolvedArgs when the count of arguments differs
    // from the row's.
    throw rt::RuntimeError(450);
}

// "0, 10.5, 10": the numbers of an array argument given as text; error 13 on anything that
// is not a number, an empty text is no element.
std::vector<double> number_list(const std::string& text) {
    std::vector<double> out;
    // Empty text and text of spaces alone give no element. Otherwise each comma-separated piece is
    // one element: "0, 10.5, 10" gives three.
    if (text.find_first_not_of(' ') == std::string::npos) return out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        out.push_back(rt::to_double(std::string_view(text).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

}  // namespace

Variant empty_result(Kind k) {
    switch (k) {
        case Kind::I2:
            return Variant::i2(0);
        case Kind::I4:
            return Variant::i4(0);
        case Kind::R8:
            return Variant::r8(0);
        case Kind::Bstr:
            return Variant::bstr("");
        case Kind::Bool:
            return Variant::boolean(false);
        default:
            return Variant();
    }
}

Variant execute(ZolOptCmd120& ctl, const Row& row, std::span<const ArgRef> args) {
    // The count is checked first, so a mismatch raises error 450 before ensure_running or any
    // event.
    if (args.size() != row.args.size()) wrong_argument_count();
    ctl.ensure_running();
    // The control lives to the end of the request, even when the host lets go of its last
    // reference while it answers one of the events.
    const ZolOptCmd120::Hold hold(ctl);
    // A gated row whose host-version check fails answers the empty result of its kind and fires
    // nothing.
    if (!row.gate.empty() && !ZolOptCmd120::CheckHostVersion(row.gate)) {
        return empty_result(row.result);
    }
    // Custom rows bypass Run; they get the same arguments after the count, running and gate
    // checks.
    if (row.custom) return row.custom(ctl, args);
    return Run(ctl, row, args).go();
}

// An argument whose variant already has the matching type is referenced in place, so the host's
// answers reach the caller's variant. Any other type is converted into a temporary in temps_, and
// the answers written there stay in the temporary: an R8 parameter given VT_I4 is handed over as a
// temporary double.
ResolvedArgs::ResolvedArgs(std::span<const Kind> kinds, std::span<Variant> args)
    : temps_(args.size()), refs_(args.size()) {
    if (args.size() != kinds.size()) wrong_argument_count();
    for (size_t i = 0; i < args.size(); ++i) {
        Variant& v = args[i];
        const Kind k = kinds[i];
        const auto t = v.type();
        Temp& tmp = temps_[i];
        switch (k) {
            case Kind::I2:
            case Kind::Bool:
                // VT_I2 and VT_BOOL are both read through i2_value, so either is referenced in
                // place for an I2 or Bool parameter.
                if (t == platform::com::VT_I2 || t == platform::com::VT_BOOL) {
                    refs_[i] = {k, &v.i2_value()};
                } else {
                    tmp.i2 = k == Kind::Bool ? rt::variant_to_bool(v) : rt::variant_to_i2(v);
                    refs_[i] = {k, &tmp.i2};
                }
                break;
            case Kind::I4:
                if (t == platform::com::VT_I4) {
                    refs_[i] = {k, &v.i4_value()};
                } else {
                    tmp.i4 = rt::variant_to_i4(v);
                    refs_[i] = {k, &tmp.i4};
                }
                break;
            case Kind::R8:
                if (t == platform::com::VT_R8) {
                    refs_[i] = {k, &v.r8_value()};
                } else {
                    tmp.r8 = rt::variant_to_r8(v);
                    refs_[i] = {k, &tmp.r8};
                }
                break;
            case Kind::Bstr:
                if (t == platform::com::VT_BSTR) {
                    refs_[i] = {k, &v.str_value()};
                } else {
                    tmp.s = rt::variant_to_str(v);
                    refs_[i] = {k, &tmp.s};
                }
                break;
            case Kind::Var:
                refs_[i] = {k, &v.target()};
                break;
            case Kind::R8Array:
                // An empty variant gives an empty array; any other value is read as text through
                // number_list.
                if (t != platform::com::VT_EMPTY) tmp.array = number_list(rt::variant_to_str(v));
                refs_[i] = {k, &tmp.array};
                break;
            case Kind::None:
                refs_[i] = {k, nullptr};
                break;
        }
    }
}

Variant call_with_variants(ZolOptCmd120& ctl, const Row& row, std::span<Variant> args) {
    // The parameter kinds come from the row's own argument definitions, in order.
    std::vector<Kind> kinds;
    kinds.reserve(row.args.size());
    for (const auto& a : row.args)
        kinds.push_back(a.kind);
    ResolvedArgs resolved(kinds, args);
    return execute(ctl, row, resolved.refs());
}

std::string describe(const Row& row) {
    std::string out = row.name;
    out += " | ";
    // An ungated row shows "-"; a gated one shows its gate text in quotes.
    out += row.gate.empty() ? "-" : "\"" + row.gate + "\"";
    out += " | ";
    // Custom rows show their events_text; other rows list each event as name (id), joined by "; ".
    if (row.custom) return out + row.events_text;
    bool first = true;
    for (const auto& e : row.events) {
        if (!first) out += "; ";
        first = false;
        out += e.name + " (" + std::to_string(e.id) + ")";
    }
    return out;
}

}  // namespace control::requests
