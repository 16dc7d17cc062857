#pragma once
// Short names for the caller's values in family tables, and the cases shared by every
// request that reads a Boolean back from the host.
#include <string>
#include <vector>

#include "family_harness.h"
#include "platform/com/variant.h"
#include "tests/variant_values.h"

namespace control_test::values {

using test_values::B;
using test_values::I;
using test_values::L;
using test_values::R;
using test_values::S;

// How a request turns the host's flag into its Boolean result: true for exactly 1, or for
// any non-zero value.
enum class Rule { Eq1, Ne0 };

// A request whose Boolean result is the host's answer in parameter `at` of its one event:
// the answers 1, 2 and -1 and a silent host, each with the event as sent.
inline std::vector<FamilyCase> boolean_reads(const std::string& request,
                                             const std::vector<platform::com::Variant>& args,
                                             const std::string& event, size_t at, Rule rule,
                                             const std::string& version = "2, 0, 3, 4") {
    const auto id = static_cast<platform::com::DispId>(std::stoi(event));
    const bool nz = rule == Rule::Ne0;
    auto answered = [&](int16_t v, bool truth) {
        return FamilyCase{.request = request,
                          .args = args,
                          .events = {event},
                          .result = truth ? "Bool -1" : "Bool 0",
                          .answers = {{id, at, I(v)}},
                          .version = version};
    };
    std::vector<FamilyCase> cases = {answered(1, true), answered(2, nz), answered(-1, nz)};
    cases.push_back({.request = request,
                     .args = args,
                     .events = {event},
                     .result = "Bool 0",
                     .version = version,
                     .silent = true});
    return cases;
}

// A gated request as it runs on a silent host: its events once the gate passes, and the
// result, which a silent host mostly leaves at the empty value that a refused gate returns
// too; `refused` gives the refused gate's result where the two differ.
struct Gated {
    std::string request;
    std::vector<platform::com::Variant> args;
    std::string gate;
    std::vector<std::string> events;
    std::string result = "Empty";
    std::string refused = "";
};

// Every request on every host version given: the events and no message from its gate on,
// one message and no event below it.
std::vector<FamilyCase> gate_tiers(const std::vector<Gated>& requests,
                                   const std::vector<std::string>& versions);

}  // namespace control_test::values
