// The text-style requests, as family tables against the recording host: the 28-parameter
// style block in both directions, the style number the dialog always receives as 0, and the
// record made an empty text that keeps its attributes and position.
#include "record_values.h"

using namespace control_test;
using namespace control_test::values;

namespace {

// "I2& 3, R8& 1, ..., BSTR& \"明朝\"": a style block with the given style number, five
// doubles, the first and last of the 21 integers (the others 0) and the font name.
std::string style_block(int style, const std::vector<std::string>& doubles, int first_int,
                        int last_int, const std::string& font) {
    std::string out = "I2& " + std::to_string(style);
    for (const auto& d : doubles)
        out += ", R8& " + d;
    for (int i = 0; i < 21; ++i)
        out += ", I2& " + std::to_string(i == 0 ? first_int : i == 20 ? last_int : 0);
    return out + ", BSTR& \"" + font + "\"";
}

const std::vector<std::string> kZeros = {"0", "0", "0", "0", "0"};

// A circle with attributes, further coordinates and a style of its own.
FieldValues circle() {
    return {
        {"id", L(3)},        {"r", R(5)},           {"Layer", L(12)},   {"color", L(4)},
        {"group", L(9)},     {"x1", R(100)},        {"y1", R(200)},     {"text", S("x")},
        {"genten", I(8)},    {"cx1", R(1)},         {"cy1", R(2)},      {"cx2", R(3)},
        {"cy2", R(4)},       {"Kaiten", R(30)},     {"style", I(3)},    {"atrid", I(7)},
        {"ts_takasa", R(9)}, {"ts_fonttype", I(1)}, {"ts_nodec", I(6)}, {"ts_Fontname", S("旧")}};
}

// The style the host answers: style 4, height 2.5, width 2, font kind 1, ts_nodec 9.
std::vector<HostAnswer> answered_style(platform::com::DispId event) {
    return {{event, 0, I(4)}, {event, 1, R(2.5)}, {event, 2, R(2)},
            {event, 6, I(1)}, {event, 26, I(9)},  {event, 27, S("明朝")}};
}

// The circle made a text of the answered style: attributes, position, radius and the
// further attributes stay; text, reference point, further coordinates and rotation go.
FieldTexts circle_as_text() {
    return {{"id", "5"},       {"r", "5"},
            {"Layer", "12"},   {"color", "4"},
            {"group", "9"},    {"x1", "100"},
            {"y1", "200"},     {"style", "4"},
            {"atrid", "7"},    {"ts_takasa", "2.5"},
            {"ts_haba", "2"},  {"ts_fonttype", "1"},
            {"ts_nodec", "9"}, {"ts_Fontname", "明朝"}};
}

}  // namespace

TEST_F(RecordFamilyTest, CurrentTextStyleMakesTheRecordAText) {
    // The block goes out as zeros, whatever the record holds.
    const std::string zeros = "237(" + style_block(0, kZeros, 0, 0, "") + ")";
    check_record(
        circle(),
        {.request = "HostGetCurrentTextAtr", .events = {zeros}, .answers = answered_style(237)},
        circle_as_text());
    // A silent host leaves the zeros: an unstyled text.
    check_record(circle(), {.request = "HostGetCurrentTextAtr", .events = {zeros}, .silent = true},
                 {{"id", "5"},
                  {"r", "5"},
                  {"Layer", "12"},
                  {"color", "4"},
                  {"group", "9"},
                  {"x1", "100"},
                  {"y1", "200"},
                  {"atrid", "7"}});
}

TEST_F(RecordFamilyTest, SetCurrentTextStyleSendsTheRecordsStyle) {
    const FieldValues rec = circle();
    check_record(rec,
                 {.request = "HostSetCurrentTextAtr",
                  .events = {"238(" + style_block(3, {"9", "0", "0", "0", "0"}, 1, 6, "旧") + ")"},
                  .answers = answered_style(238)},
                 texts_of(rec));
}

TEST_F(RecordFamilyTest, TextStyleDialogSendsStyleZeroAndReadsTheAnswer) {
    // The record's own style number (3) never reaches the dialog.
    const std::string sent =
        "236(" + style_block(0, {"9", "0", "0", "0", "0"}, 1, 6, "旧") + ", I4& 0)";
    for (int32_t result : {1, 0, -1, 2}) {
        SCOPED_TRACE(result);
        auto answers = answered_style(236);
        answers.push_back({236, 28, L(result)});
        check_record(circle(),
                     {.request = "HostTextAtrFromDialog",
                      .events = {sent},
                      .result = result == 1 ? "Bool -1" : "Bool 0",
                      .answers = answers},
                     circle_as_text());
    }
    // A silent host: False, and the record a text of the style it sent, with style 0.
    check_record(
        circle(),
        {.request = "HostTextAtrFromDialog", .events = {sent}, .result = "Bool 0", .silent = true},
        {{"id", "5"},
         {"r", "5"},
         {"Layer", "12"},
         {"color", "4"},
         {"group", "9"},
         {"x1", "100"},
         {"y1", "200"},
         {"atrid", "7"},
         {"ts_takasa", "9"},
         {"ts_fonttype", "1"},
         {"ts_nodec", "6"},
         {"ts_Fontname", "旧"}});
}
