/*
 * Expands gated requests into silent-host cases, one per request for each host version, ranking
 * both gate and version through ZolOptCmd120::VersionToNumber.
 */
#include "family_values.h"

#include "control/zol_opt_cmd.h"

namespace control_test::values {

std::vector<FamilyCase> gate_tiers(const std::vector<Gated>& requests,
                                   const std::vector<std::string>& versions) {
    std::vector<FamilyCase> cases;
    for (const auto& v : versions) {
        const int32_t host = control::ZolOptCmd120::VersionToNumber(v);
        for (const auto& r : requests) {
            // A request runs when its gate number is at or below the host's; otherwise it expects
            // no event, one message, and `refused` if set, else the same result.
            const bool runs = control::ZolOptCmd120::VersionToNumber(r.gate) <= host;
            cases.push_back({.request = r.request,
                             .args = r.args,
                             .events = runs ? r.events : std::vector<std::string>{},
                             .result = runs || r.refused.empty() ? r.result : r.refused,
                             .version = v,
                             .silent = true,
                             .messages = runs ? 0 : 1});
        }
    }
    return cases;
}

}  // namespace control_test::values
