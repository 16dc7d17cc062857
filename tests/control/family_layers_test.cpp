// Current attributes, layers and numbering.
#include "family_harness.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using platform::com::Variant;

// Each call gives a property name, an odd event number and the next even one, and one sample
// value; only CHeight and CThickness use R8, the rest I4.
TEST_F(FamilyTest, CurrentAttributes) {
    check_get_set("CLayer", 71, 72, Variant::i4(12));
    check_get_set("CColor", 73, 74, Variant::i4(3));
    check_get_set("CLType", 75, 76, Variant::i4(2));
    check_get_set("CWidth", 77, 78, Variant::i4(4));
    check_get_set("CGroup", 79, 80, Variant::i4(100));
    check_get_set("CSegment", 81, 82, Variant::i4(7));
    check_get_set("CHeight", 83, 84, Variant::r8(3.5));
    check_get_set("CThickness", 85, 86, Variant::r8(0.25));
    check_get_set("CFillColor", 87, 88, Variant::i4(9));
    // The fill RGB is not masked.
    check_get_set("CFillRGB", 89, 90, Variant::i4(-1));
}

// HostLayerOn and HostLayerLock take their answer from slot 3, which goes out preset 0; an answer
// of 1 gives Bool -1 and -1 gives Bool 0, so only 1 counts as true here too.
TEST_F(FamilyTest, LayerSwitchesAndQuestions) {
    std::vector<FamilyCase> cases = {
        // Disp goes out as 1 for true (-1) only; OnOff passes unconverted.
        {.request = "HostAllLayer",
         .args = {Variant::i4(2), Variant::boolean(true)},
         .events = {"91(I4& 2, I2& 1)"}},
        {.request = "HostAllLayer",
         .args = {Variant::i4(-1), Variant::i2(1)},
         .events = {"91(I4& -1, I2& 0)"}},
        {.request = "HostAllLayerLock",
         .args = {Variant::i4(1), Variant::boolean(true)},
         .events = {"92(I4& 1, I2& 1)"}},
        {.request = "HostLayerOn",
         .args = {Variant::i4(5), Variant::i4(1), Variant::i2(1)},
         .events = {"95(I4& 5, I4& 1, I2& 0, I2& 0)"},
         .result = "Bool -1",
         .answers = {{95, 3, Variant::i2(1)}}},
        {.request = "HostLayerLock",
         .args = {Variant::i4(5), Variant::i4(0), Variant::boolean(true)},
         .events = {"96(I4& 5, I4& 0, I2& 1, I2& 0)"},
         .result = "Bool 0",
         .answers = {{96, 3, Variant::i2(-1)}}},
    };
    // The Boolean answers are true for exactly 1.
    const std::pair<Variant, const char*> answers[] = {{Variant::i2(1), "Bool -1"},
                                                       {Variant::i2(-1), "Bool 0"},
                                                       {Variant::i2(2), "Bool 0"},
                                                       {Variant::i2(0), "Bool 0"}};
    // Four answers times four requests add 16 cases, so check_all runs 21 in all; 1 is the only
    // answer expected to give Bool -1, while -1, 2 and 0 all give Bool 0.
    for (const auto& [value, result] : answers) {
        // The ask requests put the answer in slot 1, after the layer number 8; push and pop have
        // the one I2 slot only, so their answer goes to slot 0.
        cases.push_back({.request = "HostAskLayer",
                         .args = {Variant::i4(8)},
                         .events = {"93(I4& 8, I2& 0)"},
                         .result = result,
                         .answers = {{93, 1, value}}});
        cases.push_back({.request = "HostAskLayerLock",
                         .args = {Variant::i4(8)},
                         .events = {"94(I4& 8, I2& 0)"},
                         .result = result,
                         .answers = {{94, 1, value}}});
        cases.push_back({.request = "HostPushLayer",
                         .events = {"97(I2& 0)"},
                         .result = result,
                         .answers = {{97, 0, value}}});
        cases.push_back({.request = "HostPopLayer",
                         .events = {"98(I2& 0)"},
                         .result = result,
                         .answers = {{98, 0, value}}});
    }
    check_all(cases);
}

// HostNewLayer answered with 9 in slot 0 and 4 in slot 1 returns 4 and leaves the caller's No at
// 9; from a silent host it returns 0 and No stays 3.
TEST_F(FamilyTest, NewNumbersAndEndPosition) {
    // HostNewSegment takes its result from slot 1 only; HostGetiendp reads slot 0, giving 0 from a
    // silent host and 5000 when answered.
    check_all({
        // The caller's No is its own variable: the host may change it.
        {.request = "HostNewLayer",
         .args = {Variant::i4(3)},
         .events = {"99(I4& 3, I4& 0)"},
         .result = "I4 4",
         .args_after = {"I4 9"},
         .answers = {{99, 0, Variant::i4(9)}, {99, 1, Variant::i4(4)}}},
        {.request = "HostNewLayer",
         .args = {Variant::i4(3)},
         .events = {"99(I4& 3, I4& 0)"},
         .result = "I4 0",
         .args_after = {"I4 3"},
         .silent = true},
        {.request = "HostNewSegment",
         .args = {Variant::i4(1)},
         .events = {"101(I4& 1, I4& 0)"},
         .result = "I4 2",
         .answers = {{101, 1, Variant::i4(2)}}},
        {.request = "HostGetiendp", .events = {"102(I4& 0)"}, .result = "I4 0", .silent = true},
        {.request = "HostGetiendp",
         .events = {"102(I4& 0)"},
         .result = "I4 5000",
         .answers = {{102, 0, Variant::i4(5000)}}},
    });
}
