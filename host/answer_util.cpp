/*
 * Value checks the host's answers apply before keeping a value: each returns the value unchanged
 * when it passes, and nothing otherwise.
 */
#include "host/answer_util.h"

#include <cmath>

namespace host::answer {

std::optional<double> finite_value(const double& v) {
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> positive_value(const double& v) {
    // NaN fails `v > 0`, so the negated test rejects it along with zero and negatives.
    if (!std::isfinite(v) || !(v > 0)) return std::nullopt;
    return v;
}

// Both bounds are inclusive; with low above high no value passes.
Accept<int32_t> within(int32_t low, int32_t high) {
    return [low, high](const int32_t& v) -> std::optional<int32_t> {
        if (v < low || v > high) return std::nullopt;
        return v;
    };
}

}  // namespace host::answer
