/*
 * Value checks and the numbering of the host's series: each check returns the value when it passes
 * or nothing, and hand_out also advances the series' largest number.
 */
#include "host/answers/answer_util.h"

#include <cmath>

namespace host::answer {

std::optional<double> finite_value(const double& v) {
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> positive_value(const double& v) {
    if (!std::isfinite(v) || !(v > 0)) return std::nullopt;
    return v;
}

Accept<int32_t> within(int32_t low, int32_t high) {
    return [low, high](const int32_t& v) -> std::optional<int32_t> {
        if (v < low || v > high) return std::nullopt;
        return v;
    };
}

// Examples with last 7: asked 0 gives 8 and last becomes 8; asked 3 gives 3 and last stays 7;
// asked 12 gives 12 and last becomes 12. The INT32_MAX test keeps last + 1 from overflowing.
std::optional<int32_t> hand_out(int32_t& last, int32_t asked) {
    int32_t number = asked;
    if (number <= 0) {
        if (last == INT32_MAX) return std::nullopt;
        number = last + 1;
    }
    if (number > last) last = number;
    return number;
}

}  // namespace host::answer
