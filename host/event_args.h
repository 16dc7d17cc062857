#pragma once
// The arguments of one request event as the host's answers read them: first parameter
// first, over the array the control sent (which stands last first), without copying it.
// Answers check the shape of an event before they touch it, so an event with the wrong
// number or kinds of arguments is ignored instead of misread.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/com/variant.h"

namespace host {

class EventArgs {
  public:
    explicit EventArgs(std::span<platform::com::Variant> last_first) : a_(last_first) {}

    size_t size() const { return a_.size(); }
    platform::com::Variant& operator[](size_t i) const { return a_[a_.size() - 1 - i]; }

    // True when there are exactly as many arguments as kinds and argument i holds a value
    // of kinds[i] (references followed).
    bool shaped(std::initializer_list<platform::com::VarType> kinds) const {
        if (kinds.size() != size()) return false;
        size_t i = 0;
        for (platform::com::VarType k : kinds) {
            if ((*this)[i++].type() != k) return false;
        }
        return true;
    }
    // The same with a run of `count` arguments of one kind starting at `first`.
    bool all_of(size_t first, size_t count, platform::com::VarType kind) const {
        if (first + count > size()) return false;
        for (size_t i = first; i < first + count; ++i) {
            if ((*this)[i].type() != kind) return false;
        }
        return true;
    }

    // Typed access; the caller has checked the shape.
    int16_t& i2(size_t i) const { return (*this)[i].i2_value(); }
    int32_t& i4(size_t i) const { return (*this)[i].i4_value(); }
    double& r8(size_t i) const { return (*this)[i].r8_value(); }
    std::string& str(size_t i) const { return (*this)[i].str_value(); }

    std::span<platform::com::Variant> last_first() const { return a_; }

  private:
    std::span<platform::com::Variant> a_;
};

}  // namespace host
