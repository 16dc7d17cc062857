#pragma once
// MPZ_Class: one drawing primitive as the host exchanges it with option commands — its
// attributes, geometry, text and text style in 62 fields of fixed order. The fields are
// plain members so the command sets them by name; the same fields are reachable through the
// record's dispatch interface (dispatch id 0x40030000 + field number - 1) for clients that
// only hold the object.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/com/dispatch.h"

namespace control {

// The 62 fields in storage and dispatch order: X(name, kind).
#define TESSARK_MPZ_FIELDS(X)                                                                      \
    X(id, I4)                                                                                      \
    X(flag, I4)                                                                                    \
    X(Layer, I4)                                                                                   \
    X(segment, I4) X(color, I4) X(ltype, I4) X(width, I4) X(page, I4) X(ndata, I4) X(group, I4)    \
        X(undo, I4) X(dimension, I4) X(x1, R8) X(y1, R8) X(x2, R8) X(y2, R8) X(H, R8) X(t, R8)     \
            X(r, R8) X(sdeg, R8) X(edeg, R8) X(fillcolor, I4) X(fillrgb, I4) X(atrid, I2)          \
                X(atrflag, I2) X(ndivide, I2) X(refno, I2) X(text, BSTR) X(ts_takasa, R8)          \
                    X(ts_haba, R8) X(ts_kankaku, R8) X(ts_katamuki, R8) X(ts_pitch, R8)            \
                        X(ts_fonttype, I2) X(ts_rectflag, I2) X(ts_pitchflag, I2)                  \
                            X(ts_pointflag, I2) X(ts_scaleflag, I2) X(ts_tateflag, I2)             \
                                X(ts_charset, I2) X(ts_family, I2) X(ts_italic, I2) X(ts_bold, I2) \
                                    X(ts_underline, I2) X(ts_strikeout, I2) X(ts_unit, I2)         \
                                        X(ts_unitdisp, I2) X(ts_item, I2) X(ts_hi5, I2)            \
                                            X(ts_textflag, I2) X(ts_dgsymbol, I2)                  \
                                                X(ts_decsymbol, I2) X(ts_nodg, I2) X(ts_nodec, I2) \
                                                    X(ts_Fontname, BSTR) X(style, I2)              \
                                                        X(genten, I2) X(cx1, R8) X(cy1, R8)        \
                                                            X(cx2, R8) X(cy2, R8) X(Kaiten, R8)

using I4 = int32_t;
using I2 = int16_t;
using R8 = double;
using BSTR = std::string;

inline const platform::com::Guid IID__MPZ_Class =
    platform::com::Guid::from("{846133AE-BECA-4A70-8929-004DCD235C76}");
inline const platform::com::Guid CLSID_MPZ_Class =
    platform::com::Guid::from("{3CCBF258-CCC3-46C4-BCF0-503BEBF02DAE}");

enum class FieldKind : uint8_t { I2, I4, R8, BSTR };

class MPZ_Class;

// One field of the record: its name, kind and the member that holds it (exactly one of
// the member pointers is set, the one of its kind).
struct FieldInfo {
    const char* name;
    FieldKind kind;
    int16_t MPZ_Class::*i2 = nullptr;
    int32_t MPZ_Class::*i4 = nullptr;
    double MPZ_Class::*r8 = nullptr;
    std::string MPZ_Class::*str = nullptr;
};

class MPZ_Class final : public platform::com::IDispatch {
  public:
    static constexpr platform::com::DispId kFirstDispId = 0x40030000;
    static constexpr int kFieldCount = 62;

#define TESSARK_MPZ_MEMBER(name, kind) kind name{};
    TESSARK_MPZ_FIELDS(TESSARK_MPZ_MEMBER)
#undef TESSARK_MPZ_MEMBER

    // A new record, cleared, held by the returned pointer.
    static platform::com::ComPtr<MPZ_Class> create();

    // Every number 0, both texts empty; nothing is released.
    void ClearRecord();
    // Copies every field of source into this record; source is held for the copy.
    void CopyRecord(MPZ_Class& source);
    // Reads the 62 fields of source and stores each into the same field of this record.
    void CopyRecordFields(MPZ_Class& source);

    // The field table, in order, and lookup by name (exact case first, then ASCII case).
    static std::span<const FieldInfo> fields();
    static const FieldInfo* field(std::string_view name);

    // Reads or writes a field as a variant of its kind; writing converts by the run time's
    // rules (RuntimeError 13 or 6 when the value does not fit).
    platform::com::Variant get(const FieldInfo& f) const;
    void put(const FieldInfo& f, const platform::com::Variant& v);

    // IUnknown
    platform::com::HRESULT QueryInterface(const platform::com::Guid& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    // IDispatch
    platform::com::HRESULT GetIDOfName(std::string_view name, platform::com::DispId* id) override;
    platform::com::HRESULT Invoke(platform::com::DispId id, uint16_t flags,
                                  std::span<platform::com::Variant> args,
                                  platform::com::Variant* result,
                                  platform::com::ExcepInfo* excep) override;

    MPZ_Class(const MPZ_Class&) = delete;
    MPZ_Class& operator=(const MPZ_Class&) = delete;

  private:
    MPZ_Class();
    ~MPZ_Class();

    platform::com::RefCount refs_;
};

}  // namespace control
