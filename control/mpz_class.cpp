/*
 * Builds the record's field table from the field macro and serves its dispatch interface from it.
 * Each entry holds a member pointer of the field's kind, so clearing, copying, name lookup, get
 * and put walk or index the table instead of naming members. A dispatch id is kFirstDispId plus
 * the table position, so GetIDOfName and Invoke agree as long as the table keeps the macro order.
 * Each record reports its creation and destruction to the server and deletes itself on its last
 * Release.
 */
#include "control/mpz_class.h"

#include <array>

#include "control/dispatch_util.h"
#include "control/server.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"

namespace control {

using namespace platform::com;
namespace rt = platform::runtime;

namespace {

// The kind comes from the member's C++ type at compile time, not from the macro's kind argument.
// int16_t, int32_t and double map to their own kinds, and any other type falls to BSTR.
template <class T>
constexpr FieldInfo make_field(const char* name, T MPZ_Class::*member) {
    FieldInfo f{name, FieldKind::I4};
    if constexpr (std::is_same_v<T, int16_t>) {
        f.kind = FieldKind::I2;
        f.i2 = member;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        f.kind = FieldKind::I4;
        f.i4 = member;
    } else if constexpr (std::is_same_v<T, double>) {
        f.kind = FieldKind::R8;
        f.r8 = member;
    } else {
        f.kind = FieldKind::BSTR;
        f.str = member;
    }
    return f;
}

// There is one entry per field, in macro order; an entry's index is the field number minus one
// that dispatch ids are built from.
const std::array<FieldInfo, MPZ_Class::kFieldCount> kFields = {{
#define TESSARK_MPZ_INFO(name, kind) make_field(#name, &MPZ_Class::name),
    TESSARK_MPZ_FIELDS(TESSARK_MPZ_INFO)
#undef TESSARK_MPZ_INFO
}};

}  // namespace

MPZ_Class::MPZ_Class() {
    server::object_created();
}
MPZ_Class::~MPZ_Class() {
    server::object_destroyed();
}

ComPtr<MPZ_Class> MPZ_Class::create() {
    return ComPtr<MPZ_Class>(new MPZ_Class());
}

void MPZ_Class::ClearRecord() {
    for (const auto& f : kFields) {
        switch (f.kind) {
            case FieldKind::I2:
                this->*f.i2 = 0;
                break;
            case FieldKind::I4:
                this->*f.i4 = 0;
                break;
            case FieldKind::R8:
                this->*f.r8 = 0.0;
                break;
            case FieldKind::BSTR:
                (this->*f.str).clear();
                break;
        }
    }
}

void MPZ_Class::CopyRecord(MPZ_Class& source) {
    // The extra reference keeps source alive until the copy finishes.
    ComPtr<MPZ_Class> hold(&source);
    CopyRecordFields(source);
}

void MPZ_Class::CopyRecordFields(MPZ_Class& source) {
    // A self-copy returns at once and changes nothing.
    if (&source == this) return;
    for (const auto& f : kFields) {
        switch (f.kind) {
            case FieldKind::I2:
                this->*f.i2 = source.*f.i2;
                break;
            case FieldKind::I4:
                this->*f.i4 = source.*f.i4;
                break;
            case FieldKind::R8:
                this->*f.r8 = source.*f.r8;
                break;
            case FieldKind::BSTR:
                this->*f.str = source.*f.str;
                break;
        }
    }
}

std::span<const FieldInfo> MPZ_Class::fields() {
    return kFields;
}

const FieldInfo* MPZ_Class::field(std::string_view name) {
    for (const auto& f : kFields) {
        // The exact spelling is tried across the whole table before any case-insensitive match, so
        // the exact name always wins.
        if (name == f.name) return &f;
    }
    for (const auto& f : kFields) {
        if (same_name(name, f.name)) return &f;
    }
    return nullptr;
}

Variant MPZ_Class::get(const FieldInfo& f) const {
    auto& self = const_cast<MPZ_Class&>(*this);
    switch (f.kind) {
        case FieldKind::I2:
            return Variant::i2(self.*f.i2);
        case FieldKind::I4:
            return Variant::i4(self.*f.i4);
        case FieldKind::R8:
            return Variant::r8(self.*f.r8);
        case FieldKind::BSTR:
            return Variant::bstr(self.*f.str);
    }
    return {};
}

void MPZ_Class::put(const FieldInfo& f, const Variant& v) {
    switch (f.kind) {
        case FieldKind::I2:
            this->*f.i2 = rt::variant_to_i2(v);
            break;
        case FieldKind::I4:
            this->*f.i4 = rt::variant_to_i4(v);
            break;
        case FieldKind::R8:
            this->*f.r8 = rt::variant_to_r8(v);
            break;
        case FieldKind::BSTR:
            this->*f.str = rt::variant_to_str(v);
            break;
    }
}

HRESULT MPZ_Class::QueryInterface(const Guid& iid, void** out) {
    // A null out is refused before anything is written. The three accepted interface ids all
    // return the same IDispatch pointer.
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__MPZ_Class) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t MPZ_Class::AddRef() {
    return refs_.add();
}

uint32_t MPZ_Class::Release() {
    uint32_t n = refs_.release();
    // Once the count reaches zero the object is deleted, so it must not be touched after that.
    if (n == 0) delete this;
    return n;
}

HRESULT MPZ_Class::GetIDOfName(std::string_view name, DispId* id) {
    if (!id) return E_POINTER;
    const FieldInfo* f = field(name);
    if (!f) return DISP_E_UNKNOWNNAME;
    *id = kFirstDispId + static_cast<DispId>(f - kFields.data());
    return S_OK;
}

HRESULT MPZ_Class::Invoke(DispId id, uint16_t flags, std::span<Variant> args, Variant* result,
                          ExcepInfo* excep) {
    // An id below kFirstDispId gives a negative k and is rejected like one past the table.
    const DispId k = id - kFirstDispId;
    if (k < 0 || k >= kFieldCount) return DISP_E_MEMBERNOTFOUND;
    const FieldInfo& f = kFields[static_cast<size_t>(k)];
    ComPtr<MPZ_Class> hold(this);
    return guarded_invoke("MPZ_Class", excep, [&]() -> HRESULT {
        // Put is tested first, so flags that carry both put and get act as a put. A put needs
        // exactly one argument, and a get or a method call needs none.
        if (flags & DISPATCH_PROPERTYPUT) {
            if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
            put(f, args[0]);
            return S_OK;
        }
        if (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) {
            if (!args.empty()) return DISP_E_BADPARAMCOUNT;
            if (result) *result = get(f);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    });
}

}  // namespace control
