// The record events, as family tables against the recording host: the record block in
// both directions (text kinds 5 and 20 against every other kind), what HostAddData adds
// (the creation stamp) and what it never copies back, the work buffer's zeros, deletion and
// the active attributes.
#include <map>
#include <stdexcept>

#include "family_harness.h"
#include "record_values.h"

using control::MPZ_Class;
using control_test::FamilyCase;
using control_test::FamilyTest;
using control_test::HostAnswer;
using platform::com::Variant;
using namespace control_test;
using namespace control_test::values;

namespace {

// The 58 parameters of the record block in order, with their kinds, written out here
// independently of the control's own definition.
struct Param {
    const char* name;
    const char* kind;
};
const std::vector<Param>& block_params() {
    static const std::vector<Param> params = [] {
        std::vector<Param> p;
        for (const char* n : {"id", "flag", "Layer", "segment", "color", "ltype", "width", "page",
                              "ndata", "group", "undo", "dimension"})
            p.push_back({n, "I4"});
        for (const char* n : {"x1", "y1", "x2", "y2", "H", "t", "r", "sdeg", "edeg"})
            p.push_back({n, "R8"});
        p.push_back({"fillcolor", "I4"});
        p.push_back({"fillrgb", "I4"});
        p.push_back({"text", "BSTR"});
        p.push_back({"style", "I2"});
        p.push_back({"genten", "I2"});
        for (const char* n : {"cx1", "cy1", "cx2", "cy2", "Kaiten"})
            p.push_back({n, "R8"});
        static const char* const dbl[] = {"dbl01", "dbl02", "dbl03", "dbl04", "dbl05"};
        for (const char* n : dbl)
            p.push_back({n, "R8"});
        static std::vector<std::string> ints;
        for (int i = 1; i <= 21; ++i)
            ints.push_back((i < 10 ? "int0" : "int") + std::to_string(i));
        for (const auto& n : ints)
            p.push_back({n.c_str(), "I2"});
        p.push_back({"atr01", "BSTR"});
        return p;
    }();
    return params;
}

size_t param_index(const std::string& name) {
    const auto& p = block_params();
    for (size_t i = 0; i < p.size(); ++i) {
        if (name == p[i].name) return i;
    }
    throw std::logic_error("no parameter " + name);
}

using Values = control_test::FieldTexts;

// "I4& 2, I4& 0, ..." for a block whose named parameters hold the given texts and every
// other parameter 0 or "".
std::string block(const Values& v) {
    std::string out;
    for (const auto& p : block_params()) {
        if (!out.empty()) out += ", ";
        auto it = v.find(p.name);
        const bool text = std::string(p.kind) == "BSTR";
        std::string value = it != v.end() ? it->second : (text ? "" : "0");
        if (text) value = "\"" + value + "\"";
        out += std::string(p.kind) + "& " + value;
    }
    return out;
}

// Host answers filling block parameters by name; `lead` parameters stand before the block.
std::vector<HostAnswer> block_answers(platform::com::DispId event, size_t lead,
                                      const control_test::FieldValues& values) {
    std::vector<HostAnswer> out;
    for (const auto& [name, value] : values)
        out.push_back({event, lead + param_index(name), value});
    return out;
}

// A record with values in every slot the kinds share: geometry, the four further
// attributes and the whole text style.
control_test::FieldValues full_record(int32_t id) {
    return {{"id", L(id)},          {"Layer", L(12)},
            {"color", L(4)},        {"x1", R(10)},
            {"y1", R(-20)},         {"r", R(5)},
            {"text", S("No.1")},    {"style", I(3)},
            {"genten", I(8)},       {"Kaiten", R(90)},
            {"atrid", I(7)},        {"atrflag", I(8)},
            {"ndivide", I(9)},      {"refno", I(10)},
            {"ts_takasa", R(1)},    {"ts_haba", R(2)},
            {"ts_kankaku", R(3)},   {"ts_katamuki", R(4)},
            {"ts_pitch", R(5)},     {"ts_fonttype", I(1)},
            {"ts_rectflag", I(2)},  {"ts_pitchflag", I(3)},
            {"ts_pointflag", I(4)}, {"ts_scaleflag", I(5)},
            {"ts_nodec", I(21)},    {"ts_Fontname", S("明朝")}};
}

// The block those records send: the named slots, then what the kind puts in the shared
// ones.
Values sent_common(int32_t id) {
    return {{"id", std::to_string(id)},
            {"Layer", "12"},
            {"color", "4"},
            {"x1", "10"},
            {"y1", "-20"},
            {"r", "5"},
            {"text", "No.1"},
            {"style", "3"},
            {"genten", "8"},
            {"Kaiten", "90"}};
}
Values sent_as_text(int32_t id) {
    Values v = sent_common(id);
    v.insert({{"dbl01", "1"},
              {"dbl02", "2"},
              {"dbl03", "3"},
              {"dbl04", "4"},
              {"dbl05", "5"},
              {"int01", "1"},
              {"int02", "2"},
              {"int03", "3"},
              {"int04", "4"},
              {"int05", "5"},
              {"int21", "21"},
              {"atr01", "明朝"}});
    return v;
}
Values sent_as_other(int32_t id, bool doubles) {
    Values v = sent_common(id);
    v.insert({{"int01", "7"}, {"int02", "8"}, {"int03", "9"}, {"int04", "10"}});
    if (doubles) {
        v.insert({{"dbl01", "1"}, {"dbl02", "2"}, {"dbl03", "3"}, {"dbl04", "4"}, {"dbl05", "5"}});
    }
    return v;
}

std::string add_event(const Values& v) {
    return "104(" + block(v) + ", I4& 0)";
}

}  // namespace

TEST_F(RecordFamilyTest, AddDataSendsTheBlockByKind) {
    // A line sends its text heights in dbl01..dbl05 and its four further attributes in
    // int01..int04; texts (5 and 20) send their style there instead.
    const struct {
        int32_t id;
        Values sent;
    } kinds[] = {{2, sent_as_other(2, true)},
                 {3, sent_as_other(3, true)},
                 {5, sent_as_text(5)},
                 {20, sent_as_text(20)},
                 {-7, sent_as_other(-7, true)},
                 // Kinds no request treats specially (254 and 255 only matter to the
                 // complex-entity reader) travel unchanged.
                 {254, sent_as_other(254, true)},
                 {999, sent_as_other(999, true)}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.id);
        const auto rec = full_record(k.id);
        check_record(rec,
                     {.request = "HostAddData",
                      .events = {add_event(k.sent), "127(I4& 4, I4& 1)"},
                      .result = "I4 4",
                      .answers = {{104, 58, L(4)}}},
                     texts_of(rec));
    }
}

TEST_F(RecordFamilyTest, AddDataStampsEveryPositionFromZeroAndKeepsTheRecord) {
    const auto rec = full_record(2);
    const std::string sent = add_event(sent_as_other(2, true));
    // Position 0 is a position: stamped. A negative one is returned without a stamp.
    check_record(rec,
                 {.request = "HostAddData",
                  .events = {sent, "127(I4& 0, I4& 1)"},
                  .result = "I4 0",
                  .answers = {{104, 58, L(0)}}},
                 texts_of(rec));
    check_record(rec,
                 {.request = "HostAddData",
                  .events = {sent},
                  .result = "I4 -1",
                  .answers = {{104, 58, L(-1)}}},
                 texts_of(rec));
    // A silent host leaves position at its preset 0: stamped at 0 and returned.
    check_record(rec,
                 {.request = "HostAddData",
                  .events = {sent, "127(I4& 0, I4& 1)"},
                  .result = "I4 0",
                  .silent = true},
                 texts_of(rec));
    // Whatever the host writes into the block stays out of the record.
    auto rewrite = block_answers(104, 0,
                                 {{"id", L(99)},
                                  {"x1", R(99)},
                                  {"text", S("host")},
                                  {"int01", I(99)},
                                  {"dbl01", R(99)},
                                  {"atr01", S("host")}});
    rewrite.push_back({104, 58, L(6)});
    check_record(rec,
                 {.request = "HostAddData",
                  .events = {sent, "127(I4& 6, I4& 1)"},
                  .result = "I4 6",
                  .answers = rewrite},
                 texts_of(rec));
}

TEST_F(RecordFamilyTest, AddDataWBZSendsZerosForOtherKindsAndNoStamp) {
    const auto line = full_record(2);
    check_record(line,
                 {.request = "HostAddDataWBZ",
                  .events = {"142(" + block(sent_as_other(2, false)) + ", I4& 0)"},
                  .result = "I4 3",
                  .answers = {{142, 58, L(3)}}},
                 texts_of(line));
    const auto text = full_record(5);
    check_record(text,
                 {.request = "HostAddDataWBZ",
                  .events = {"142(" + block(sent_as_text(5)) + ", I4& 0)"},
                  .result = "I4 0",
                  .silent = true},
                 texts_of(text));
}

TEST_F(RecordFamilyTest, GetDataReceivesTheBlockByKind) {
    // The host answers every shared slot; what the record keeps depends on the kind.
    const control_test::FieldValues answered = {
        {"x1", R(1.5)},       {"text", S("A")},  {"style", I(2)},  {"genten", I(4)},
        {"dbl01", R(2.5)},    {"dbl05", R(0.5)}, {"int01", I(7)},  {"int02", I(8)},
        {"int03", I(9)},      {"int04", I(10)},  {"int05", I(11)}, {"int21", I(31)},
        {"atr01", S("明朝")}, {"fillrgb", L(-1)}};
    const Values common = {
        {"x1", "1.5"}, {"text", "A"}, {"style", "2"}, {"genten", "4"}, {"fillrgb", "-1"}};
    Values text_style = common;
    text_style.insert({{"ts_takasa", "2.5"},
                       {"ts_pitch", "0.5"},
                       {"ts_fonttype", "7"},
                       {"ts_rectflag", "8"},
                       {"ts_pitchflag", "9"},
                       {"ts_pointflag", "10"},
                       {"ts_scaleflag", "11"},
                       {"ts_nodec", "31"},
                       {"ts_Fontname", "明朝"}});
    Values attributes = common;
    attributes.insert({{"atrid", "7"}, {"atrflag", "8"}, {"ndivide", "9"}, {"refno", "10"}});

    const struct {
        const char* request;
        platform::com::DispId event;
        int32_t id;
        Values after;
    } cases[] = {
        {"HostGetData", 103, 5, text_style},
        {"HostGetData", 103, 20, text_style},
        {"HostGetData", 103, 2, attributes},
        {"HostGetData", 103, 0, attributes},
        {"HostGetData", 103, 255, attributes},
        {"HostGetData", 103, -7, attributes},
        {"HostGetDataWBZ", 141, 20, text_style},
        {"HostGetDataWBZ", 141, 3, attributes},
        // Read as a text whatever the kind.
        {"HostGetDataAsText", 103, 2, text_style},
        {"HostGetDataAsText", 103, 5, text_style},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto answers = block_answers(c.event, 1, answered);
        answers.push_back({c.event, 1, L(c.id)});
        Values after = c.after;
        after["id"] = std::to_string(c.id);
        // Every field is written: what the record held before does not survive.
        check_record(full_record(3),
                     {.request = c.request,
                      .args = {L(6)},
                      .events = {std::to_string(c.event) + "(I4& 6, " + block({}) + ")"},
                      .args_after = {"I4 6"},
                      .answers = answers},
                     after);
    }
}

TEST_F(RecordFamilyTest, GetDataFromASilentHostClearsTheRecord) {
    for (const char* request : {"HostGetData", "HostGetDataWBZ", "HostGetDataAsText"}) {
        check_record(
            full_record(5),
            {.request = request,
             .args = {L(2)},
             .events = {std::to_string(std::string(request) == "HostGetDataWBZ" ? 141 : 103) +
                        "(I4& 2, " + block({}) + ")"},
             .silent = true},
            {});
    }
}

TEST_F(RecordFamilyTest, DeleteDataIsTrueForAnyNonZeroResult) {
    for (int16_t answer : {1, -1, 2}) {
        check({.request = "HostDeleteData",
               .args = {L(4)},
               .events = {"219(I4& 4, I2& 0)"},
               .result = "Bool -1",
               .answers = {{219, 1, I(answer)}}});
    }
    check({.request = "HostDeleteData",
           .args = {L(4)},
           .events = {"219(I4& 4, I2& 0)"},
           .result = "Bool 0",
           .answers = {{219, 1, I(0)}}});
    check({.request = "HostDeleteData",
           .args = {L(4)},
           .events = {"219(I4& 4, I2& 0)"},
           .result = "Bool 0",
           .silent = true});
}

TEST_F(RecordFamilyTest, ActiveAttributesTouchOnlyTheirSevenFields) {
    auto rec = full_record(5);
    rec.insert(
        {{"segment", L(2)}, {"ltype", L(3)}, {"width", L(4)}, {"page", L(5)}, {"group", L(6)}});
    Values after = texts_of(rec);
    for (const auto& [name, value] : std::map<std::string, std::string>{{"Layer", "21"},
                                                                        {"segment", "22"},
                                                                        {"color", "23"},
                                                                        {"ltype", "24"},
                                                                        {"width", "25"},
                                                                        {"page", "26"},
                                                                        {"group", "27"}})
        after[name] = value;
    std::vector<HostAnswer> answers;
    for (size_t i = 0; i < 7; ++i)
        answers.push_back({105, i, L(static_cast<int32_t>(21 + i))});
    check_record(rec,
                 {.request = "HostGetActiveAtr",
                  .events = {"105(I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0)"},
                  .answers = answers},
                 after);
    // Sent from the record; what the host writes back stays with the host.
    check_record(rec,
                 {.request = "HostSetActiveAtr",
                  .events = {"220(I4& 12, I4& 2, I4& 4, I4& 3, I4& 4, I4& 5, I4& 6)"},
                  .answers = answers},
                 texts_of(rec));
    // A silent host makes the get store its preset zeros.
    Values zeroed = texts_of(rec);
    for (const char* f : {"Layer", "segment", "color", "ltype", "width", "page", "group"})
        zeroed.erase(f);
    check_record(rec,
                 {.request = "HostGetActiveAtr",
                  .events = {"105(I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0)"},
                  .silent = true},
                 zeroed);
}
