#pragma once
// Short names for argument values of requests in tests: R(1.5) a double, L(7) a 32-bit
// integer, I(-1) a 16-bit integer, B(true) a Boolean, S("名前") a string.
#include <string>

#include "platform/com/variant.h"

namespace test_values {

inline platform::com::Variant R(double v) {
    return platform::com::Variant::r8(v);
}
inline platform::com::Variant L(int32_t v) {
    return platform::com::Variant::i4(v);
}
inline platform::com::Variant I(int16_t v) {
    return platform::com::Variant::i2(v);
}
inline platform::com::Variant B(bool v) {
    return platform::com::Variant::boolean(v);
}
inline platform::com::Variant S(std::string v) {
    return platform::com::Variant::bstr(std::move(v));
}

}  // namespace test_values
