/*
 * Runs table cases against the control and renders events, results and variables as text such as
 * "I4& 5" for comparison. check prepares the host, calls the request with references to copies of
 * the caller's arguments, then removes its answer overrides and compares. write_answer converts
 * each host answer to the parameter's own kind, so a table may give an i4 for an I2 slot.
 * check_get_set builds three such cases for a getter and setter pair.
 */
#include "family_harness.h"

#include "platform/runtime/convert.h"

namespace control_test {

using platform::com::Variant;

namespace {

// Names the base type with VT_BYREF masked off; an unknown type is shown by its full number,
// by-reference bit included.
std::string kind_of(uint16_t vt) {
    switch (vt & ~platform::com::VT_BYREF) {
        case platform::com::VT_I2:
            return "I2";
        case platform::com::VT_I4:
            return "I4";
        case platform::com::VT_R8:
            return "R8";
        case platform::com::VT_BSTR:
            return "BSTR";
        case platform::com::VT_BOOL:
            return "Bool";
        case platform::com::VT_VARIANT:
            return "Variant";
        default:
            return "vt" + std::to_string(vt);
    }
}

// Booleans are shown through their 16-bit value, so true prints as -1; strings are quoted without
// escaping.
std::string show_value(const Variant& v) {
    switch (v.type()) {
        case platform::com::VT_EMPTY:
            return "Empty";
        case platform::com::VT_BSTR:
            return "\"" + v.str_value() + "\"";
        case platform::com::VT_R8:
            return platform::runtime::number_text(v.r8_value());
        default:
            return platform::runtime::variant_to_str(
                v.type() == platform::com::VT_BOOL ? Variant::i2(v.i2_value()) : v);
    }
}

std::string show(const Variant& v) {
    if (v.type() == platform::com::VT_EMPTY) return "Empty";
    return kind_of(v.type()) + " " + show_value(v);
}

// Writes an answer into a parameter, converted to the parameter's kind.
void write_answer(Variant& param, const Variant& value) {
    namespace rt = platform::runtime;
    // The answer is converted to the slot's kind before it is written; any other kind receives the
    // value through target() unconverted.
    switch (param.type()) {
        case platform::com::VT_I2:
            param.i2_value() = rt::variant_to_i2(value);
            break;
        case platform::com::VT_I4:
            param.i4_value() = rt::variant_to_i4(value);
            break;
        case platform::com::VT_R8:
            param.r8_value() = rt::variant_to_r8(value);
            break;
        case platform::com::VT_BSTR:
            param.str_value() = rt::variant_to_str(value);
            break;
        default:
            param.target() = value;
    }
}

}  // namespace

// The '&' follows the kind only when VT_BYREF is set on the recorded argument.
std::string show_event(const host::EventRecord& e) {
    std::string out = std::to_string(e.id) + "(";
    for (size_t i = 0; i < e.args.size(); ++i) {
        if (i) out += ", ";
        const auto& a = e.args[i];
        out +=
            kind_of(a.vt) + ((a.vt & platform::com::VT_BYREF) ? "& " : " ") + show_value(a.value);
    }
    return out + ")";
}

void FamilyTest::check(const FamilyCase& c) {
    SCOPED_TRACE(c.request);
    host_version(c.version);
    host.clear_events();
    boxes().clear();
    host.sink().silence_all(c.silent);
    std::vector<platform::com::DispId> answered;
    // Each override writes every answer listed for its event, not just its own, so several answers
    // to one event are all applied. A param beyond the event's argument count is skipped.
    for (const auto& a : c.answers) {
        answered.push_back(a.event);
        host.sink().override_answer(a.event, [a, all = c.answers](std::span<Variant> args) {
            for (const auto& x : all) {
                if (x.event == a.event && x.param < args.size())
                    write_answer(args[x.param], x.value);
            }
        });
    }
    // The request gets references to these copies, so its writes through the parameters show in
    // vars and are compared against args_after.
    std::vector<Variant> vars = c.args;  // the caller's variables
    std::vector<Variant> refs;
    for (auto& v : vars)
        refs.push_back(Variant::ref(v));
    Variant result;
    // A thrown exception is reported but does not end the case; the result stays Empty and the
    // remaining checks still run.
    try {
        result = ctl->CallRequest(c.request, refs);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "failed: " << e.what();
    }
    // Overrides and silence are removed before the checks, so the next case starts from the sink's
    // default answers.
    for (auto id : answered)
        host.sink().clear_override(id);
    host.sink().silence_all(false);

    std::vector<std::string> got;
    for (const auto& e : host.events())
        got.push_back(show_event(e));
    EXPECT_EQ(got, c.events);
    EXPECT_EQ(show(result), c.result);
    if (!c.args_after.empty()) {
        std::vector<std::string> after;
        for (const auto& v : vars)
            after.push_back(show(v));
        EXPECT_EQ(after, c.args_after);
    }
    EXPECT_EQ(static_cast<int>(boxes().size()), c.messages);
}

void FamilyTest::check_get_set(const std::string& what, platform::com::DispId get_id,
                               platform::com::DispId set_id, const Variant& value) {
    const std::string kind = kind_of(value.type());
    const std::string preset = kind + "& " + (kind == "BSTR" ? "\"\"" : "0");
    const std::string empty = kind + " " + (kind == "BSTR" ? "\"\"" : "0");
    const std::string id = std::to_string(get_id);
    // The setter's event is answered with an empty Variant, after which the caller's variable must
    // read 0 or "". This shows the setter passed that variable itself.
    check_all({
        {.request = "HostGet" + what,
         .events = {id + "(" + preset + ")"},
         .result = show(value),
         .answers = {{get_id, 0, value}}},
        {.request = "HostGet" + what,
         .events = {id + "(" + preset + ")"},
         .result = empty,
         .silent = true},
        {.request = "HostSet" + what,
         .args = {value},
         .events = {std::to_string(set_id) + "(" + kind + "& " + show_value(value) + ")"},
         .args_after = {empty},
         .answers = {{set_id, 0, Variant()}}},
    });
}

}  // namespace control_test
