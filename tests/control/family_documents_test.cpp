// Documents, titles and the host's profile.
#include "family_harness.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using platform::com::Variant;

namespace {
// Both title variables are overwritten with this run of 27 spaces before event 255 fires. The
// expected event text and the silent host's leftovers are therefore built from it, not from the
// caller's old titles.
const std::string kBlanks(27, ' ');
}

// Save's result comes from the trailing I2 slot of event 253: answers 2 and -1 both read back as
// Bool -1, and a silent host leaves the preset 0, giving Bool 0. The title read takes its result
// from slot 2 of event 255 and its strings from slots 0 and 1. HostSetActiveZolwinTitle takes its
// result from slot 3, answered 5 here.
TEST_F(FamilyTest, DocumentsAndTitles) {
    // Requests without a result field expect Empty, and their event carries only what the caller
    // passed.
    check_all({
        {.request = "HostCloseZolwinDoc", .events = {"252()"}},
        // Any non-zero result is success.
        {.request = "HostSaveZolwinDoc",
         .args = {Variant::bstr("図面.zol")},
         .events = {"253(BSTR& \"図面.zol\", I2& 0)"},
         .result = "Bool -1",
         .answers = {{253, 1, Variant::i2(2)}}},
        {.request = "HostSaveZolwinDoc",
         .args = {Variant::bstr("a")},
         .events = {"253(BSTR& \"a\", I2& 0)"},
         .result = "Bool -1",
         .answers = {{253, 1, Variant::i2(-1)}}},
        {.request = "HostSaveZolwinDoc",
         .args = {Variant::bstr("a")},
         .events = {"253(BSTR& \"a\", I2& 0)"},
         .result = "Bool 0",
         .silent = true},
        // The caller's titles are blanked before the event: a silent host leaves blanks.
        {.request = "HostGetActiveZolwinTitle",
         .args = {Variant::bstr("古い図面"), Variant::bstr("古いビュー")},
         .events = {"255(BSTR& \"" + kBlanks + "\", BSTR& \"" + kBlanks + "\", I2& 0)"},
         .result = "Bool 0",
         .args_after = {"BSTR \"" + kBlanks + "\"", "BSTR \"" + kBlanks + "\""},
         .silent = true},
        {.request = "HostGetActiveZolwinTitle",
         .args = {Variant::bstr(""), Variant::bstr("")},
         .events = {"255(BSTR& \"" + kBlanks + "\", BSTR& \"" + kBlanks + "\", I2& 0)"},
         .result = "Bool -1",
         .args_after = {"BSTR \"図面1\"", "BSTR \"ビュー1\""},
         .answers = {{255, 0, Variant::bstr("図面1")},
                     {255, 1, Variant::bstr("ビュー1")},
                     {255, 2, Variant::i2(2)}}},
        // vShow goes out as 1 for any non-zero value.
        {.request = "HostSetActiveZolwinTitle",
         .args = {Variant::bstr("d"), Variant::bstr("v"), Variant::i2(1)},
         .events = {"256(BSTR& \"d\", BSTR& \"v\", I2& 1, I2& 0)"},
         .result = "Bool -1",
         .answers = {{256, 3, Variant::i2(5)}}},
        {.request = "HostSetActiveZolwinTitle",
         .args = {Variant::bstr("d"), Variant::bstr("v"), Variant::boolean(true)},
         .events = {"256(BSTR& \"d\", BSTR& \"v\", I2& 1, I2& 0)"},
         .result = "Bool 0",
         .silent = true},
        {.request = "HostSetActiveZolwinTitle",
         .args = {Variant::bstr("d"), Variant::bstr("v"), Variant::i2(0)},
         .events = {"256(BSTR& \"d\", BSTR& \"v\", I2& 0, I2& 0)"},
         .result = "Bool 0",
         .silent = true},
    });
}

// The profile getters return the host's answer from their last, preset slot, not the caller's
// default. Event 240 carries "既定" in slot 2, yet a silent host yields an empty string; event 242
// carries 9, yet a silent host yields I4 0.
TEST_F(FamilyTest, HostProfile) {
    // The setters only forward their three arguments by reference, and nothing is answered, so
    // their result stays Empty.
    check_all({
        {.request = "HostSetProfileString",
         .args = {Variant::bstr("設定"), Variant::bstr("キー"), Variant::bstr("値")},
         .events = {"239(BSTR& \"設定\", BSTR& \"キー\", BSTR& \"値\")"}},
        {.request = "HostGetProfileString",
         .args = {Variant::bstr("s"), Variant::bstr("k"), Variant::bstr("既定")},
         .events = {"240(BSTR& \"s\", BSTR& \"k\", BSTR& \"既定\", BSTR& \"\")"},
         .result = "BSTR \"答\"",
         .answers = {{240, 3, Variant::bstr("答")}}},
        // The caller's default is not what a silent host gives back.
        {.request = "HostGetProfileString",
         .args = {Variant::bstr("s"), Variant::bstr("k"), Variant::bstr("既定")},
         .events = {"240(BSTR& \"s\", BSTR& \"k\", BSTR& \"既定\", BSTR& \"\")"},
         .result = "BSTR \"\"",
         .silent = true},
        {.request = "HostSetProfileInt",
         .args = {Variant::bstr("s"), Variant::bstr("k"), Variant::i4(-5)},
         .events = {"241(BSTR& \"s\", BSTR& \"k\", I4& -5)"}},
        {.request = "HostGetProfileInt",
         .args = {Variant::bstr("s"), Variant::bstr("k"), Variant::i4(9)},
         .events = {"242(BSTR& \"s\", BSTR& \"k\", I4& 9, I4& 0)"},
         .result = "I4 0",
         .silent = true},
        {.request = "HostGetProfileInt",
         .args = {Variant::bstr("s"), Variant::bstr("k"), Variant::i4(9)},
         .events = {"242(BSTR& \"s\", BSTR& \"k\", I4& 9, I4& 0)"},
         .result = "I4 31",
         .answers = {{242, 3, Variant::i4(31)}}},
    });
}
