#pragma once
// The shared record in family tables, compared as a whole: set its fields by name, list
// the fields that differ from what a case expects.
#include <map>
#include <string>
#include <vector>

#include "control/module.h"
#include "family_harness.h"
#include "family_values.h"
#include "platform/com/variant.h"

namespace control_test {

// Field values by name, as values to set and as texts to expect ("1.5", "明朝").
using FieldValues = std::map<std::string, platform::com::Variant>;
using FieldTexts = std::map<std::string, std::string>;

// Clears the shared record and sets the given fields.
void set_record(const FieldValues& values);
// The texts of the given values, as record_differences compares them.
FieldTexts texts_of(const FieldValues& values);
// "field=value" for each field of the shared record that differs from `want` (fields not
// listed are expected at 0 or "").
std::vector<std::string> record_differences(const FieldTexts& want);

// Family tables whose requests read or write the shared record.
class RecordFamilyTest : public FamilyTest {
  protected:
    // Runs a case on a shared record set up first, then compares the whole record.
    void check_record(const FieldValues& before, const FamilyCase& c, const FieldTexts& after) {
        SCOPED_TRACE(c.request);
        set_record(before);
        check(c);
        EXPECT_EQ(record_differences(after), std::vector<std::string>{});
    }
};

}  // namespace control_test
