#pragma once
// The dispatch interface: members called by dispatch id with variant arguments. As on the
// original platform, the arguments stand last-first in the array: args[0] is the last
// parameter of the member. A failure inside a member comes back as DISP_E_EXCEPTION with
// the run-time error number and description in the ExcepInfo.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace platform::com {

using DispId = int32_t;

constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 4;

constexpr DispId DISPID_UNKNOWN = -1;

struct ExcepInfo {
    int32_t number = 0;       // the run-time error number (5, 6, 13 ...)
    std::string source;       // the component that failed
    std::string description;  // the run-time's text for the error
    HRESULT scode = 0;        // the HRESULT the error maps to
};

inline const Guid IID_IDispatch = Guid::from("{00020400-0000-0000-C000-000000000046}");

class IDispatch : public IUnknown {
  public:
    // Member name to dispatch id, compared without regard to ASCII case.
    virtual HRESULT GetIDOfName(std::string_view name, DispId* id) = 0;
    virtual HRESULT Invoke(DispId id, uint16_t flags, std::span<Variant> args, Variant* result,
                           ExcepInfo* excep) = 0;

  protected:
    ~IDispatch() = default;
};

}  // namespace platform::com
