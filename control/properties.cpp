/*
 * Builds the table behind properties() from the property macro, one entry per property, and finds
 * a property's position by name.
 */
#include "control/properties.h"

#include <array>

#include "control/dispatch_util.h"
#include "control/zol_opt_cmd.h"

namespace control {

namespace {

template <class T>
constexpr PropertyInfo make_property(const char* name, T ZolOptCmd120::*member, PropKind kind) {
    PropertyInfo p{name, kind};
    if constexpr (std::is_same_v<T, int32_t>) {
        p.i4 = member;
    } else if constexpr (std::is_same_v<T, double>) {
        p.r8 = member;
    } else if constexpr (std::is_same_v<T, std::string>) {
        p.str = member;
    } else {
        // Every type other than int32_t, double and string lands in the BOOL pointer, which is the
        // int16_t member.
        p.b = member;
    }
    return p;
}

const std::array<PropertyInfo, kPropertyCount> kProperties = {{
#define TESSARK_PROPERTY_INFO(name, kind) make_property(#name, &ZolOptCmd120::name, PropKind::kind),
    TESSARK_CONTROL_PROPERTIES(TESSARK_PROPERTY_INFO)
#undef TESSARK_PROPERTY_INFO
}};

}  // namespace

std::span<const PropertyInfo> properties() {
    return kProperties;
}

int property_position(std::string_view name) {
    for (size_t i = 0; i < kProperties.size(); ++i) {
        // The exact spelling is tried over the whole table before any case-insensitive match.
        if (name == kProperties[i].name) return static_cast<int>(i);
    }
    for (size_t i = 0; i < kProperties.size(); ++i) {
        if (same_name(name, kProperties[i].name)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace control
