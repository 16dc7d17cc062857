/*
 * Gives Variant its value semantics and its typed access. A copy duplicates a string and AddRefs a
 * dispatch pointer, a move takes the stored value and leaves the source Empty, and clear releases
 * whatever the type owns. A by-reference variant points at storage it does not own. target follows
 * VT_VARIANT|VT_BYREF chains, and the typed accessors and value read through it, throwing
 * std::logic_error on a type mismatch. describe renders a variant for those messages.
 */
#include "platform/com/variant.h"

#include <cstdio>
#include <stdexcept>

#include "platform/com/dispatch.h"

namespace platform::com {

Variant::Variant(const Variant& o) {
    copy_from(o);
}

Variant& Variant::operator=(const Variant& o) {
    if (this != &o) {
        // The copy is made before anything is cleared, so if copying a string throws, *this is
        // left unchanged.
        Variant tmp(o);
        *this = std::move(tmp);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& o) noexcept {
    if (this != &o) {
        clear();
        vt_ = o.vt_;
        // raw_ carries the stored value whatever the type. The source is reset to Empty so that
        // its clear releases nothing.
        raw_ = o.raw_;
        o.vt_ = VT_EMPTY;
        o.raw_ = 0;
    }
    return *this;
}

void Variant::clear() {
    if (vt_ == VT_DISPATCH && disp_) disp_->Release();
    // By-reference tags match neither test, so storage that a reference points to is never freed
    // here.
    if (vt_ == VT_BSTR) delete str_;
    vt_ = VT_EMPTY;
    raw_ = 0;
}

void Variant::copy_from(const Variant& o) {
    vt_ = o.vt_;
    // Copying raw_ first copies the pointer itself. A string then gets a fresh copy, so the two
    // variants never share one, and a dispatch pointer gets its own reference.
    raw_ = o.raw_;
    if (vt_ == VT_BSTR) str_ = new std::string(*o.str_);
    if (vt_ == VT_DISPATCH && disp_) disp_->AddRef();
}

Variant Variant::i2(int16_t v) {
    Variant r;
    r.vt_ = VT_I2;
    r.i2_ = v;
    return r;
}

Variant Variant::i4(int32_t v) {
    Variant r;
    r.vt_ = VT_I4;
    r.i4_ = v;
    return r;
}

Variant Variant::r8(double v) {
    Variant r;
    r.vt_ = VT_R8;
    r.r8_ = v;
    return r;
}

Variant Variant::bstr(std::string v) {
    Variant r;
    r.str_ = new std::string(std::move(v));
    r.vt_ = VT_BSTR;
    return r;
}

Variant Variant::boolean(bool v) {
    Variant r;
    r.vt_ = VT_BOOL;
    // A Boolean is stored as kTrue or kFalse in the I2 slot, which is why i2_slow accepts VT_BOOL.
    r.i2_ = v ? kTrue : kFalse;
    return r;
}

Variant Variant::dispatch(IDispatch* p) {
    Variant r;
    r.vt_ = VT_DISPATCH;
    r.disp_ = p;
    if (p) p->AddRef();
    return r;
}

Variant Variant::error(int32_t scode) {
    Variant r;
    r.vt_ = VT_ERROR;
    r.i4_ = scode;
    return r;
}

const Variant& Variant::target() const {
    const Variant* v = this;
    // A reference to a variant that refers to itself would loop; the depth is bounded.
    for (int depth = 0; v->vt_ == (VT_VARIANT | VT_BYREF) && v->ref_ && depth < 16; ++depth) {
        v = static_cast<const Variant*>(v->ref_);
    }
    return *v;
}

Variant& Variant::target() {
    return const_cast<Variant&>(std::as_const(*this).target());
}

VarType Variant::target_type() const {
    const Variant& t = target();
    // Only BYREF is stripped, so a chain cut off at the depth limit reports VT_VARIANT.
    return static_cast<VarType>(t.vt_ & ~VT_BYREF);
}

namespace {
[[noreturn]] void wrong_type(const char* wanted, const Variant& v) {
    throw std::logic_error(std::string("variant holds ") + v.describe() + ", not " + wanted);
}
}  // namespace

// Returns a writable reference. For a by-reference I2 or Bool it is the referenced storage itself,
// so assigning through it changes the caller's value.
int16_t& Variant::i2_slow() {
    Variant& t = target();
    switch (t.vt_) {
        case VT_I2:
        case VT_BOOL:
            return t.i2_;
        case VT_I2 | VT_BYREF:
        case VT_BOOL | VT_BYREF:
            return *static_cast<int16_t*>(t.ref_);
        default:
            wrong_type("I2", t);
    }
}

int32_t& Variant::i4_slow() {
    Variant& t = target();
    switch (t.vt_) {
        case VT_I4:
        // An error keeps its scode in the I4 slot, as error() stores it.
        case VT_ERROR:
            return t.i4_;
        case VT_I4 | VT_BYREF:
            return *static_cast<int32_t*>(t.ref_);
        default:
            wrong_type("I4", t);
    }
}

double& Variant::r8_slow() {
    Variant& t = target();
    switch (t.vt_) {
        case VT_R8:
            return t.r8_;
        case VT_R8 | VT_BYREF:
            return *static_cast<double*>(t.ref_);
        default:
            wrong_type("R8", t);
    }
}

std::string& Variant::str_slow() {
    Variant& t = target();
    switch (t.vt_) {
        case VT_BSTR:
            return *t.str_;
        case VT_BSTR | VT_BYREF:
            return *static_cast<std::string*>(t.ref_);
        default:
            wrong_type("BSTR", t);
    }
}

IDispatch* Variant::dispatch_value() const {
    const Variant& t = target();
    if (t.vt_ == VT_DISPATCH) return t.disp_;
    if (t.vt_ == (VT_DISPATCH | VT_BYREF)) return *static_cast<IDispatch* const*>(t.ref_);
    wrong_type("DISPATCH", t);
}

Variant Variant::value() const {
    const Variant& t = target();
    // A by-reference I2, Bool, I4, R8, BSTR or Dispatch comes back as a by-value copy that owns
    // its own string or reference. Empty and any unlisted tag give an Empty variant.
    switch (t.vt_ & ~VT_BYREF) {
        case VT_I2:
            return i2(t.i2_value());
        case VT_BOOL: {
            // i2() tags the result as I2, so the tag is set back to keep a Boolean a Boolean.
            Variant r = i2(t.i2_value());
            r.vt_ = VT_BOOL;
            return r;
        }
        case VT_I4:
            return i4(t.i4_value());
        case VT_R8:
            return r8(t.r8_value());
        case VT_BSTR:
            return bstr(t.str_value());
        case VT_DISPATCH:
            return dispatch(t.dispatch_value());
        case VT_ERROR:
            return error(t.i4_);
        case VT_NULL: {
            Variant r;
            r.vt_ = VT_NULL;
            return r;
        }
        default:
            return Variant();
    }
}

std::string Variant::describe() const {
    // By-reference variants get "&" after the type name, so a referenced I4 holding 7 prints as
    // "I4& 7".
    const char* ref = is_byref() ? "&" : "";
    char buf[64];
    switch (vt_ & ~VT_BYREF) {
        case VT_EMPTY:
            return "Empty";
        case VT_NULL:
            return "Null";
        case VT_I2:
            std::snprintf(buf, sizeof buf, "I2%s %d", ref, i2_value());
            return buf;
        case VT_BOOL:
            std::snprintf(buf, sizeof buf, "Bool%s %d", ref, i2_value());
            return buf;
        case VT_I4:
            std::snprintf(buf, sizeof buf, "I4%s %d", ref, i4_value());
            return buf;
        case VT_R8:
            std::snprintf(buf, sizeof buf, "R8%s %.17g", ref, r8_value());
            return buf;
        case VT_BSTR:
            return std::string("BSTR") + ref + " \"" + str_value() + "\"";
        case VT_DISPATCH:
            return std::string("Dispatch") + ref;
        case VT_ERROR:
            return "Error";
        case VT_VARIANT:
            if (is_byref()) {
                const Variant& t = target();
                if (&t == this) return "Variant& (loop)";
                return "Variant& -> " + t.describe();
            }
            return "Variant";
        default:
            // Any other tag prints as four hex digits, for example "vt 0x0008".
            std::snprintf(buf, sizeof buf, "vt 0x%04X", vt_);
            return buf;
    }
}

}  // namespace platform::com
