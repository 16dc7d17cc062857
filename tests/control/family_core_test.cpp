// The control's own requests, as family tables.
#include "family_harness.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using platform::com::Variant;

TEST_F(FamilyTest, CoreRequests) {
    check_all({
        {.request = "HostGetZolVersion",
         .args = {Variant::bstr("")},
         .events = {"224(BSTR& \"\")"},
         .args_after = {"BSTR \"2, 0, 2, 6\""},
         .answers = {{224, 0, Variant::bstr("2, 0, 2, 6")}}},
        // A silent host leaves the caller's variable as it was.
        {.request = "HostGetZolVersion",
         .args = {Variant::bstr("old")},
         .events = {"224(BSTR& \"old\")"},
         .args_after = {"BSTR \"old\""},
         .silent = true},
        {.request = "HostInitGCINVal", .events = {"4()"}},
        {.request = "HostExitCommand", .events = {"1()"}},
    });
}
