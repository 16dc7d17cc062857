#pragma once
// Variant: a type word plus a value, the one argument and result type of the dispatch
// interfaces. The by-reference kinds hold a pointer to the caller's variable, so that an
// answer written through the variant lands in that variable: this is how the host answers
// a request. Strings are UTF-8 inside the process.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::com {

class IDispatch;

enum VarType : uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_BYREF = 0x4000,
};

// 16-bit Booleans of the object model: true is -1.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

class Variant {
  public:
    Variant() = default;
    Variant(const Variant& o);
    Variant(Variant&& o) noexcept : vt_(o.vt_), raw_(o.raw_) {
        o.vt_ = VT_EMPTY;
        o.raw_ = 0;
    }
    Variant& operator=(const Variant& o);
    Variant& operator=(Variant&& o) noexcept;
    ~Variant() {
        if (vt_ == VT_DISPATCH || vt_ == VT_BSTR) clear();
    }

    // By value.
    static Variant i2(int16_t v);
    static Variant i4(int32_t v);
    static Variant r8(double v);
    static Variant bstr(std::string v);
    static Variant boolean(bool v);         // VT_BOOL, -1 or 0
    static Variant dispatch(IDispatch* p);  // holds a reference
    static Variant error(int32_t scode);    // VT_ERROR: an omitted optional argument

    // By reference: the variant points at the caller's variable.
    static Variant ref(int16_t& v) { return make_ref(VT_I2, &v); }
    static Variant ref(int32_t& v) { return make_ref(VT_I4, &v); }
    static Variant ref(double& v) { return make_ref(VT_R8, &v); }
    static Variant ref(std::string& v) { return make_ref(VT_BSTR, &v); }
    static Variant ref(Variant& v) { return make_ref(VT_VARIANT, &v); }
    static Variant ref_bool(int16_t& v) { return make_ref(VT_BOOL, &v); }

    uint16_t vt() const { return vt_; }
    bool is_byref() const { return (vt_ & VT_BYREF) != 0; }
    // The value's type with the reference bit removed; a reference to a variant is followed.
    VarType type() const {
        if (vt_ != (VT_VARIANT | VT_BYREF)) return static_cast<VarType>(vt_ & ~VT_BYREF);
        return target_type();
    }
    bool is_empty() const { return type() == VT_EMPTY; }

    // The variant that actually holds the value: this one, or the one a VT_VARIANT
    // reference points at (followed to the end).
    const Variant& target() const;
    Variant& target();

    // Typed access to the value, by value or through the reference. The variant must be of
    // that type (VT_BOOL reads through i2); anything else is a programming error and throws
    // std::logic_error. Coercion between types is the run time's job, not the variant's.
    // The by-reference kinds the host protocol uses are read inline; everything else takes
    // the general path.
    int16_t& i2_value() {
        if (vt_ == (VT_I2 | VT_BYREF)) return *static_cast<int16_t*>(ref_);
        return i2_slow();
    }
    int32_t& i4_value() {
        if (vt_ == (VT_I4 | VT_BYREF)) return *static_cast<int32_t*>(ref_);
        return i4_slow();
    }
    double& r8_value() {
        if (vt_ == (VT_R8 | VT_BYREF)) return *static_cast<double*>(ref_);
        return r8_slow();
    }
    std::string& str_value() {
        if (vt_ == (VT_BSTR | VT_BYREF)) return *static_cast<std::string*>(ref_);
        return str_slow();
    }
    int16_t i2_value() const { return const_cast<Variant*>(this)->i2_value(); }
    int32_t i4_value() const { return const_cast<Variant*>(this)->i4_value(); }
    double r8_value() const { return const_cast<Variant*>(this)->r8_value(); }
    const std::string& str_value() const { return const_cast<Variant*>(this)->str_value(); }
    IDispatch* dispatch_value() const;  // borrowed; the variant keeps its reference

    // A by-value copy of what the variant holds (references followed).
    Variant value() const;

    // For diagnostics and the runner: "I4 5", "BSTR \"abc\"", "R8& 1.5" ...
    std::string describe() const;

  private:
    static Variant make_ref(uint16_t base, void* p) {
        Variant r;
        r.vt_ = static_cast<uint16_t>(base | VT_BYREF);
        r.ref_ = p;
        return r;
    }
    VarType target_type() const;
    int16_t& i2_slow();
    int32_t& i4_slow();
    double& r8_slow();
    std::string& str_slow();
    void clear();
    void copy_from(const Variant& o);

    uint16_t vt_ = VT_EMPTY;
    union {
        int64_t raw_ = 0;
        int16_t i2_;
        int32_t i4_;
        double r8_;
        IDispatch* disp_;
        void* ref_;
        std::string* str_;  // VT_BSTR by value: owned, so other kinds stay small and cheap
    };
};

}  // namespace platform::com
