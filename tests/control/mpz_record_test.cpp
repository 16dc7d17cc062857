// The entity record: defaults, clearing, copying, field access by name and by dispatch id.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "control/module.h"
#include "control/mpz_class.h"
#include "platform/runtime/error.h"

using namespace control;
using platform::com::Variant;

namespace {

// True when every numeric field is 0 and both texts are empty.
bool is_clear(MPZ_Class& r) {
    // Reads every field back through get, so the check covers the same field table that put and
    // ClearRecord use; each kind is compared against its own zero.
    for (const auto& f : MPZ_Class::fields()) {
        Variant v = r.get(f);
        switch (f.kind) {
            case FieldKind::BSTR:
                if (!v.str_value().empty()) return false;
                break;
            case FieldKind::R8:
                if (v.r8_value() != 0.0) return false;
                break;
            case FieldKind::I4:
                if (v.i4_value() != 0) return false;
                break;
            case FieldKind::I2:
                if (v.i2_value() != 0) return false;
                break;
        }
    }
    return true;
}

// Fills every field with a value derived from its position.
void fill(MPZ_Class& r) {
    // k counts from 1, so no field is left at 0 and is_clear turns false. Field i (from 0) gets i
    // + 1: text at index 27 gets "文字28", ts_Fontname at 54 gets "文字55" and Kaiten at 61 gets 62.
    int k = 1;
    for (const auto& f : MPZ_Class::fields()) {
        switch (f.kind) {
            case FieldKind::BSTR:
                r.put(f, Variant::bstr("文字" + std::to_string(k)));
                break;
            default:
                // Numeric fields of every kind are put as I4, so this relies on put converting to
                // R8 and I2; the largest value, 62, fits an I2.
                r.put(f, Variant::i4(k));
        }
        ++k;
    }
}

// The 62 fields in order, written out here on their own: name, kind and the member that
// holds it.
using Member = std::variant<int32_t MPZ_Class::*, double MPZ_Class::*, std::string MPZ_Class::*,
                            int16_t MPZ_Class::*>;
// One row of the independent table. member is a pointer to member, so members() reads the record's
// storage directly instead of going through get.
struct Field {
    const char* name;
    const char* kind;
    Member member;
};
// Must stay in the same order as MPZ_Class::fields(), since the first test compares names by index
// and derives each dispatch id from the index.
const Field kFields[] = {
    {"id", "I4", &MPZ_Class::id},
    {"flag", "I4", &MPZ_Class::flag},
    {"Layer", "I4", &MPZ_Class::Layer},
    {"segment", "I4", &MPZ_Class::segment},
    {"color", "I4", &MPZ_Class::color},
    {"ltype", "I4", &MPZ_Class::ltype},
    {"width", "I4", &MPZ_Class::width},
    {"page", "I4", &MPZ_Class::page},
    {"ndata", "I4", &MPZ_Class::ndata},
    {"group", "I4", &MPZ_Class::group},
    {"undo", "I4", &MPZ_Class::undo},
    {"dimension", "I4", &MPZ_Class::dimension},
    {"x1", "R8", &MPZ_Class::x1},
    {"y1", "R8", &MPZ_Class::y1},
    {"x2", "R8", &MPZ_Class::x2},
    {"y2", "R8", &MPZ_Class::y2},
    {"H", "R8", &MPZ_Class::H},
    {"t", "R8", &MPZ_Class::t},
    {"r", "R8", &MPZ_Class::r},
    {"sdeg", "R8", &MPZ_Class::sdeg},
    {"edeg", "R8", &MPZ_Class::edeg},
    {"fillcolor", "I4", &MPZ_Class::fillcolor},
    {"fillrgb", "I4", &MPZ_Class::fillrgb},
    {"atrid", "I2", &MPZ_Class::atrid},
    {"atrflag", "I2", &MPZ_Class::atrflag},
    {"ndivide", "I2", &MPZ_Class::ndivide},
    {"refno", "I2", &MPZ_Class::refno},
    {"text", "BSTR", &MPZ_Class::text},
    {"ts_takasa", "R8", &MPZ_Class::ts_takasa},
    {"ts_haba", "R8", &MPZ_Class::ts_haba},
    {"ts_kankaku", "R8", &MPZ_Class::ts_kankaku},
    {"ts_katamuki", "R8", &MPZ_Class::ts_katamuki},
    {"ts_pitch", "R8", &MPZ_Class::ts_pitch},
    {"ts_fonttype", "I2", &MPZ_Class::ts_fonttype},
    {"ts_rectflag", "I2", &MPZ_Class::ts_rectflag},
    {"ts_pitchflag", "I2", &MPZ_Class::ts_pitchflag},
    {"ts_pointflag", "I2", &MPZ_Class::ts_pointflag},
    {"ts_scaleflag", "I2", &MPZ_Class::ts_scaleflag},
    {"ts_tateflag", "I2", &MPZ_Class::ts_tateflag},
    {"ts_charset", "I2", &MPZ_Class::ts_charset},
    {"ts_family", "I2", &MPZ_Class::ts_family},
    {"ts_italic", "I2", &MPZ_Class::ts_italic},
    {"ts_bold", "I2", &MPZ_Class::ts_bold},
    {"ts_underline", "I2", &MPZ_Class::ts_underline},
    {"ts_strikeout", "I2", &MPZ_Class::ts_strikeout},
    {"ts_unit", "I2", &MPZ_Class::ts_unit},
    {"ts_unitdisp", "I2", &MPZ_Class::ts_unitdisp},
    {"ts_item", "I2", &MPZ_Class::ts_item},
    {"ts_hi5", "I2", &MPZ_Class::ts_hi5},
    {"ts_textflag", "I2", &MPZ_Class::ts_textflag},
    {"ts_dgsymbol", "I2", &MPZ_Class::ts_dgsymbol},
    {"ts_decsymbol", "I2", &MPZ_Class::ts_decsymbol},
    {"ts_nodg", "I2", &MPZ_Class::ts_nodg},
    {"ts_nodec", "I2", &MPZ_Class::ts_nodec},
    {"ts_Fontname", "BSTR", &MPZ_Class::ts_Fontname},
    {"style", "I2", &MPZ_Class::style},
    {"genten", "I2", &MPZ_Class::genten},
    {"cx1", "R8", &MPZ_Class::cx1},
    {"cy1", "R8", &MPZ_Class::cy1},
    {"cx2", "R8", &MPZ_Class::cx2},
    {"cy2", "R8", &MPZ_Class::cy2},
    {"Kaiten", "R8", &MPZ_Class::Kaiten},
};

std::string kind_of(const Member& m) {
    // Indexed by the Member variant's alternative, so this order must match the variant's:
    // int32_t, double, std::string, int16_t.
    static const char* const names[] = {"I4", "R8", "BSTR", "I2"};
    return names[m.index()];
}

// Every member's value as text, in the table's order.
std::vector<std::string> members(const MPZ_Class& r) {
    std::vector<std::string> out;
    for (const Field& f : kFields) {
        // Numbers are widened to double and described as R8, whose text starts with "R8 ";
        // substr(3) drops that prefix, so 105 gives "105". A text member is returned as it stands.
        out.push_back(std::visit(
            [&](auto p) {
                if constexpr (std::is_same_v<decltype(p), std::string MPZ_Class::*>)
                    return r.*p;
                else
                    return Variant::r8(static_cast<double>(r.*p)).describe().substr(3);
            },
            f.member));
    }
    return out;
}

}  // namespace

// Every field: its place in the record's table, its dispatch id from its number, its kind
// and its member; a value put by dispatch id reaches that member and no other, and reads
// back through the interface.
TEST(MPZRecord, EveryFieldHasItsNumberKindAndMember) {
    // Both tables must have 62 rows before kFields can be matched against fields() by index.
    ASSERT_EQ(std::size(kFields), 62u);
    ASSERT_EQ(MPZ_Class::fields().size(), 62u);
    for (size_t k = 0; k < std::size(kFields); ++k) {
        const Field& f = kFields[k];
        SCOPED_TRACE(f.name);
        EXPECT_EQ(kind_of(f.member), f.kind);
        EXPECT_STREQ(MPZ_Class::fields()[k].name, f.name);
        // A fresh record for each field, so the put below makes the only non-empty value and
        // members() can show that no other member moved.
        auto r = MPZ_Class::create();
        platform::com::DispId id = 0;
        ASSERT_EQ(r->GetIDOfName(f.name, &id), platform::com::S_OK);
        // Dispatch ids are a fixed base plus the field's index, so x1 at index 12 gets base + 12.
        EXPECT_EQ(id, 0x40030000 + static_cast<platform::com::DispId>(k));
        const std::string kind = f.kind;
        Variant v;
        ASSERT_EQ(r->Invoke(id, platform::com::DISPATCH_PROPERTYGET, {}, &v, nullptr),
                  platform::com::S_OK);
        // An unset field describes as its kind followed by 0, or by an empty quoted text for BSTR.
        EXPECT_EQ(v.describe(), kind + (kind == "BSTR" ? " \"\"" : " 0"));
        // Each numeric field gets an I4 of 100 + k, at most 161, which fits even the I2 fields;
        // each text field gets a string of its own.
        Variant put = kind == "BSTR" ? Variant::bstr("字" + std::to_string(k))
                                     : Variant::i4(static_cast<int32_t>(100 + k));
        ASSERT_EQ(r->Invoke(id, platform::com::DISPATCH_PROPERTYPUT, {&put, 1}, nullptr, nullptr),
                  platform::com::S_OK);
        // Expected member texts: every other field still at its empty value, and only index k
        // changed.
        std::vector<std::string> want(std::size(kFields), "0");
        for (size_t j = 0; j < std::size(kFields); ++j)
            if (std::string(kFields[j].kind) == "BSTR") want[j] = "";
        want[k] = kind == "BSTR" ? "字" + std::to_string(k) : std::to_string(100 + k);
        EXPECT_EQ(members(*r), want);
        ASSERT_EQ(r->Invoke(id, platform::com::DISPATCH_PROPERTYGET, {}, &v, nullptr),
                  platform::com::S_OK);
        // Reading back through Invoke gives the value in the field's own kind, e.g. "I2 123" for
        // atrid at index 23.
        EXPECT_EQ(v.describe(), kind + (kind == "BSTR" ? " \"" + want[k] + "\"" : " " + want[k]));
    }
}

TEST(MPZRecord, NewAndClearedRecordsAreEmpty) {
    auto r = MPZ_Class::create();
    EXPECT_TRUE(is_clear(*r));
    // fill leaves no field at zero, which is what gives the middle check its meaning.
    fill(*r);
    EXPECT_FALSE(is_clear(*r));
    // ClearRecord resets every field on the same object.
    r->ClearRecord();
    EXPECT_TRUE(is_clear(*r));
}

TEST(MPZRecord, CopyIsIndependentOfItsSource) {
    auto a = MPZ_Class::create();
    auto b = MPZ_Class::create();
    fill(*a);
    // CopyRecord copies a into b field by field; comparing describe() checks value and kind
    // together.
    b->CopyRecord(*a);
    for (const auto& f : MPZ_Class::fields()) {
        EXPECT_EQ(a->get(f).describe(), b->get(f).describe()) << f.name;
    }
    // Changing the copy's two texts and one number must leave the source alone; the expected
    // source values are the ones fill gave indices 27, 54 and 61.
    b->text += "変更";
    b->ts_Fontname = "x";
    b->Kaiten = -1;
    EXPECT_EQ(a->text, "文字28");
    EXPECT_EQ(a->ts_Fontname, "文字55");
    EXPECT_EQ(a->Kaiten, 62);
}

TEST(MPZRecord, CopyFromItselfChangesNothing) {
    auto a = MPZ_Class::create();
    fill(*a);
    // Copying a record onto itself must keep its values, texts included.
    a->CopyRecord(*a);
    EXPECT_EQ(a->text, "文字28");
    EXPECT_EQ(a->id, 1);
}

TEST(MPZRecord, DispatchNamesWithoutCaseAndPutsConvert) {
    auto r = MPZ_Class::create();
    platform::com::DispId id = 0;
    // Name lookup ignores case: "TS_FONTNAME" finds ts_Fontname at index 54.
    ASSERT_EQ(r->GetIDOfName("TS_FONTNAME", &id), platform::com::S_OK);
    EXPECT_EQ(id, 0x40030000 + 54);
    // An unknown name is refused with DISP_E_UNKNOWNNAME and no id.
    EXPECT_EQ(r->GetIDOfName("nosuch", &id), platform::com::DISP_E_UNKNOWNNAME);

    // Put through the interface converts by the run time's rules; get reads back.
    Variant v = Variant::bstr(" 2.5 ");
    // Base + 12 is x1, an R8 field; the text " 2.5 " is converted with its spaces dropped.
    ASSERT_EQ(
        r->Invoke(0x40030000 + 12, platform::com::DISPATCH_PROPERTYPUT, {&v, 1}, nullptr, nullptr),
        platform::com::S_OK);
    EXPECT_EQ(r->x1, 2.5);
    // Base + 23 is atrid, an I2 field; 70000 is above 32767, so the put fails with an exception
    // whose number the run time gives as 6.
    Variant too_big = Variant::i4(70000);
    platform::com::ExcepInfo err;
    EXPECT_EQ(r->Invoke(0x40030000 + 23, platform::com::DISPATCH_PROPERTYPUT, {&too_big, 1},
                        nullptr, &err),
              platform::com::DISP_E_EXCEPTION);
    EXPECT_EQ(err.number, 6);
    // x1 read back through get keeps its converted value after the failed put to another field.
    Variant out;
    ASSERT_EQ(r->Invoke(0x40030000 + 12, platform::com::DISPATCH_PROPERTYGET, {}, &out, nullptr),
              platform::com::S_OK);
    EXPECT_EQ(out.r8_value(), 2.5);
    // Base + 62 is one past the last field (index 61), so no member answers.
    EXPECT_EQ(r->Invoke(0x40030000 + 62, platform::com::DISPATCH_PROPERTYGET, {}, &out, nullptr),
              platform::com::DISP_E_MEMBERNOTFOUND);
}

TEST(SharedRecord, IsCreatedOnUseAndFreshAfterRelease) {
    // gSharedMPZ is module-wide state that other tests use too, so this test starts and ends with
    // reset.
    auto& shared = ZolOptModule120::gSharedMPZ;
    shared.reset();
    EXPECT_FALSE(shared.exists());
    // Access through -> creates the record on first use.
    shared->id = 3;
    shared->text = "T";
    EXPECT_TRUE(shared.exists());
    // After reset, the next access gives a new record with default values.
    shared.reset();
    EXPECT_EQ(shared->id, 0);
    EXPECT_EQ(shared->text, "");
    // Released again so later tests start with no record.
    shared.reset();
}

TEST(RecordArray, SizesFromZeroAndReleasesEarlierElements) {
    // Before redim the array has no bounds, so ubound and at both raise run-time errors.
    RecordArray arr;
    EXPECT_FALSE(arr.sized());
    EXPECT_THROW(arr.ubound(), platform::runtime::RuntimeError);
    EXPECT_THROW(arr.at(0), platform::runtime::RuntimeError);
    // redim(3) gives indices 0 to 3, so at(2) is valid.
    arr.redim(3);
    EXPECT_EQ(arr.ubound(), 3);
    arr.at(2)->id = 9;
    // hold() takes a reference of its own to the element's record.
    auto held = arr.at(2).hold();
    // Shrinking to ubound 0 releases the earlier elements; the slot at 0 holds no record until it
    // is used.
    arr.redim(0);
    EXPECT_EQ(arr.ubound(), 0);
    EXPECT_FALSE(arr.at(0).exists());
    // A record someone still holds outlives the array's release of it.
    EXPECT_EQ(held->id, 9);
    // Index 1 is past the new bound. A negative bound is refused and the bound stays at 0.
    EXPECT_THROW(arr.at(1), platform::runtime::RuntimeError);
    EXPECT_THROW(arr.redim(-1), platform::runtime::RuntimeError);
    EXPECT_EQ(arr.ubound(), 0);
}
