/*
 * Helpers for family tables that treat the shared record as a whole. set_record clears the record,
 * then puts each named value. texts_of turns expected values into text. record_differences reads
 * every field back and lists those that do not match. Both sides go through text_of, so a string
 * compares as its own text and any other value as the run time's string conversion.
 */
#include "record_values.h"

#include "platform/runtime/convert.h"

namespace control_test {

using control::MPZ_Class;
using platform::com::Variant;

namespace {

std::string text_of(const Variant& v) {
    return v.type() == platform::com::VT_BSTR ? v.str_value()
                                              : platform::runtime::variant_to_str(v);
}

}  // namespace

void set_record(const FieldValues& values) {
    MPZ_Class& rec = *control::ZolOptModule120::gSharedMPZ;
    rec.ClearRecord();
    for (const auto& [name, value] : values)
        rec.put(*MPZ_Class::field(name), value);
}

FieldTexts texts_of(const FieldValues& values) {
    FieldTexts out;
    for (const auto& [name, value] : values)
        out[name] = text_of(value);
    return out;
}

std::vector<std::string> record_differences(const FieldTexts& want) {
    std::vector<std::string> diffs;
    MPZ_Class& rec = *control::ZolOptModule120::gSharedMPZ;
    for (const auto& f : MPZ_Class::fields()) {
        const std::string got = text_of(rec.get(f));
        auto it = want.find(f.name);
        const std::string expected =
            it != want.end() ? it->second : (f.kind == control::FieldKind::BSTR ? "" : "0");
        if (got != expected) diffs.push_back(std::string(f.name) + "=" + got);
    }
    return diffs;
}

}  // namespace control_test
