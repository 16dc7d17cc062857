// The entity record: defaults, clearing, copying, field access by name and by dispatch id.
#include <gtest/gtest.h>

#include "control/module.h"
#include "control/mpz_class.h"
#include "platform/runtime/error.h"

using namespace control;
using platform::com::Variant;

namespace {

// True when every numeric field is 0 and both texts are empty.
bool is_clear(MPZ_Class& r) {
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
    int k = 1;
    for (const auto& f : MPZ_Class::fields()) {
        switch (f.kind) {
            case FieldKind::BSTR:
                r.put(f, Variant::bstr("文字" + std::to_string(k)));
                break;
            default:
                r.put(f, Variant::i4(k));
        }
        ++k;
    }
}

}  // namespace

TEST(MPZRecord, HasTheSixtyTwoFieldsInOrder) {
    auto f = MPZ_Class::fields();
    ASSERT_EQ(f.size(), 62u);
    EXPECT_STREQ(f[0].name, "id");
    EXPECT_STREQ(f[12].name, "x1");
    EXPECT_STREQ(f[27].name, "text");
    EXPECT_STREQ(f[54].name, "ts_Fontname");
    EXPECT_STREQ(f[61].name, "Kaiten");
    int texts = 0;
    for (const auto& x : f)
        texts += x.kind == FieldKind::BSTR;
    EXPECT_EQ(texts, 2);
}

TEST(MPZRecord, NewAndClearedRecordsAreEmpty) {
    auto r = MPZ_Class::create();
    EXPECT_TRUE(is_clear(*r));
    fill(*r);
    EXPECT_FALSE(is_clear(*r));
    r->ClearRecord();
    EXPECT_TRUE(is_clear(*r));
}

TEST(MPZRecord, CopyIsIndependentOfItsSource) {
    auto a = MPZ_Class::create();
    auto b = MPZ_Class::create();
    fill(*a);
    b->CopyRecord(*a);
    for (const auto& f : MPZ_Class::fields()) {
        EXPECT_EQ(a->get(f).describe(), b->get(f).describe()) << f.name;
    }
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
    a->CopyRecord(*a);
    EXPECT_EQ(a->text, "文字28");
    EXPECT_EQ(a->id, 1);
}

TEST(MPZRecord, AnyKindIsStoredUnchanged) {
    auto a = MPZ_Class::create();
    for (int32_t id : {0, 1, 5, 20, 254, 255, 999, -7}) {
        a->id = id;
        EXPECT_EQ(a->get(*MPZ_Class::field("id")).i4_value(), id);
    }
}

TEST(MPZRecord, DispatchIdsFollowTheFieldNumbers) {
    auto r = MPZ_Class::create();
    platform::com::DispId id = 0;
    ASSERT_EQ(r->GetIDOfName("id", &id), platform::com::S_OK);
    EXPECT_EQ(id, 0x40030000);
    ASSERT_EQ(r->GetIDOfName("Kaiten", &id), platform::com::S_OK);
    EXPECT_EQ(id, 0x4003003D);
    ASSERT_EQ(r->GetIDOfName("TS_FONTNAME", &id), platform::com::S_OK);
    EXPECT_EQ(id, 0x40030000 + 54);
    EXPECT_EQ(r->GetIDOfName("nosuch", &id), platform::com::DISP_E_UNKNOWNNAME);

    // Put through the interface converts by the run time's rules; get reads back.
    Variant v = Variant::bstr(" 2.5 ");
    ASSERT_EQ(
        r->Invoke(0x40030000 + 12, platform::com::DISPATCH_PROPERTYPUT, {&v, 1}, nullptr, nullptr),
        platform::com::S_OK);
    EXPECT_EQ(r->x1, 2.5);
    Variant too_big = Variant::i4(70000);
    platform::com::ExcepInfo err;
    EXPECT_EQ(r->Invoke(0x40030000 + 23, platform::com::DISPATCH_PROPERTYPUT, {&too_big, 1},
                        nullptr, &err),
              platform::com::DISP_E_EXCEPTION);
    EXPECT_EQ(err.number, 6);
    Variant out;
    ASSERT_EQ(r->Invoke(0x40030000 + 12, platform::com::DISPATCH_PROPERTYGET, {}, &out, nullptr),
              platform::com::S_OK);
    EXPECT_EQ(out.r8_value(), 2.5);
    EXPECT_EQ(r->Invoke(0x40030000 + 62, platform::com::DISPATCH_PROPERTYGET, {}, &out, nullptr),
              platform::com::DISP_E_MEMBERNOTFOUND);
}

TEST(SharedRecord, IsCreatedOnUseAndFreshAfterRelease) {
    auto& shared = ZolOptModule120::gSharedMPZ;
    shared.reset();
    EXPECT_FALSE(shared.exists());
    shared->id = 3;
    shared->text = "T";
    EXPECT_TRUE(shared.exists());
    shared.reset();
    EXPECT_EQ(shared->id, 0);
    EXPECT_EQ(shared->text, "");
    shared.reset();
}

TEST(RecordArray, SizesFromZeroAndReleasesEarlierElements) {
    RecordArray arr;
    EXPECT_FALSE(arr.sized());
    EXPECT_THROW(arr.ubound(), platform::runtime::RuntimeError);
    EXPECT_THROW(arr.at(0), platform::runtime::RuntimeError);
    arr.redim(3);
    EXPECT_EQ(arr.ubound(), 3);
    arr.at(2)->id = 9;
    auto held = arr.at(2).hold();
    arr.redim(0);
    EXPECT_EQ(arr.ubound(), 0);
    EXPECT_FALSE(arr.at(0).exists());
    // A record someone still holds outlives the array's release of it.
    EXPECT_EQ(held->id, 9);
    EXPECT_THROW(arr.at(1), platform::runtime::RuntimeError);
    EXPECT_THROW(arr.redim(-1), platform::runtime::RuntimeError);
    EXPECT_EQ(arr.ubound(), 0);
}
