#pragma once
// Table tests of request families: each case names a request, the host version, the
// caller's arguments, what the host answers, and what must happen — the events with their
// arguments as they arrived, the result, the caller's variables afterwards and the number
// of version messages. Values are written as the variant describes itself:
// "I4& 5" (a 32-bit integer by reference holding 5), "R8& 1.5", "BSTR& \"名前\"", "I2& 1",
// "I4 7" (by value), "Bool -1", "Empty".
#include <string>
#include <vector>

#include "control_fixture.h"

namespace control_test {

struct HostAnswer {
    platform::com::DispId event;
    size_t param;                  // parameter index in natural order
    platform::com::Variant value;  // converted to the parameter's kind when written
};

struct FamilyCase {
    std::string request{};
    std::vector<platform::com::Variant> args{};  // by value; the harness passes its copies
    std::vector<std::string> events{};           // "49(R8& 0)"; empty: no event at all
    std::string result = "Empty";
    std::vector<std::string> args_after{};  // empty: not checked
    std::vector<HostAnswer> answers{};
    std::string version = "2, 0, 3, 4";
    bool silent = false;
    int messages = 0;  // version messages expected
};

// "49(R8& 0, I4& 2)" for a recorded event.
std::string show_event(const host::EventRecord& e);

class FamilyTest : public ControlTest {
  protected:
    // Runs one case and reports every difference (the case's request name in each message).
    void check(const FamilyCase& c);
    void check_all(const std::vector<FamilyCase>& cases) {
        for (const auto& c : cases)
            check(c);
    }
    // A plain pair HostGet<what> / HostSet<what> of one value of `value`'s kind: the getter
    // fires get_id with a local preset to 0 or "" and returns the host's answer (its preset
    // from a silent host); the setter fires set_id with the caller's own variable.
    void check_get_set(const std::string& what, platform::com::DispId get_id,
                       platform::com::DispId set_id, const platform::com::Variant& value);
};

}  // namespace control_test
