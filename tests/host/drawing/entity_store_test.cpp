// The compact entity store: whatever goes in comes out, value for value (doubles bit for
// bit, texts byte for byte), whatever is changed changes only there, copies stand alone,
// entities alike but for their place, group, stamp and text share one part, entities that
// differ in any other one field do not, and deleting entities keeps the parts shared.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "host/drawing/drawing.h"
#include "host/drawing/entity_store.h"
#include "host/drawing/field_list.h"

using host::Entity;
using host::Record;
using host::Store;

namespace {

// An entity whose every field differs from the others' and from entity to entity.
Entity distinct(int i) {
    Entity e;
    Record& r = e.rec;
    int32_t v = i * 100;
    for (int k = 0; k < Record::kAttributeCount; ++k)
        *r.attribute(k) = ++v;
    for (double* d : {&r.x1, &r.y1, &r.x2, &r.y2, &r.H, &r.t, &r.r, &r.sdeg, &r.edeg, &r.cx1,
                      &r.cy1, &r.cx2, &r.cy2, &r.Kaiten})
        *d = ++v + 0.25;
    r.fillcolor = ++v;
    r.fillrgb = ++v;
    for (double& d : r.dbl)
        d = ++v / 3.0;
    for (int16_t& s : r.ints)
        s = static_cast<int16_t>(++v);
    r.style = static_cast<int16_t>(++v);
    r.genten = static_cast<int16_t>(++v);
    r.text = "文字" + std::to_string(i);
    r.atr01 = "書体" + std::to_string(i);
    e.created = ++v;
    e.undo_step = ++v;
    e.draws = ++v;
    e.deleted = i % 2 == 0;
    e.deleted_step = ++v;
    e.deleted_at = ++v;
    e.undone = i % 3 == 0;
    return e;
}

std::vector<uint64_t> bits(const Entity& e) {
    const Record& r = e.rec;
    std::vector<uint64_t> out;
    for (int k = 0; k < Record::kAttributeCount; ++k)
        out.push_back(static_cast<uint32_t>(*r.attribute(k)));
    for (double d : {r.x1, r.y1, r.x2, r.y2, r.H, r.t, r.r, r.sdeg, r.edeg, r.cx1, r.cy1, r.cx2,
                     r.cy2, r.Kaiten})
        out.push_back(std::bit_cast<uint64_t>(d));
    for (double d : r.dbl)
        out.push_back(std::bit_cast<uint64_t>(d));
    for (int16_t s : r.ints)
        out.push_back(static_cast<uint16_t>(s));
    for (int32_t n :
         {r.fillcolor, r.fillrgb, int32_t{r.style}, int32_t{r.genten}, e.created, e.undo_step,
          e.draws, int32_t{e.deleted}, e.deleted_step, e.deleted_at, int32_t{e.undone}})
        out.push_back(static_cast<uint32_t>(n));
    return out;
}

void expect_same(const Entity& a, const Entity& b) {
    EXPECT_EQ(bits(a), bits(b));
    EXPECT_EQ(a.rec.text, b.rec.text);
    EXPECT_EQ(a.rec.atr01, b.rec.atr01);
}

// The records of a plot's point: a circle mark and two labels.
struct PlotRecords {
    Record mark, name, height;
};

PlotRecords plot_records() {
    PlotRecords p;
    p.mark.id = Record::kCircle;
    p.mark.r = 250;
    p.name.id = p.height.id = Record::kText;
    p.name.dbl[0] = 1.5;
    p.height.dbl[0] = 1.2;
    return p;
}

}  // namespace

TEST(EntityStore, WhatGoesInComesOutValueForValue) {
    Store s;
    std::vector<Entity> in;
    for (int i = 0; i < 50; ++i)
        in.push_back(distinct(i));
    // Values that compare equal but are not the same, and values that equal nothing.
    in[3].rec.H = -0.0;
    in[4].rec.H = 0.0;
    in[5].rec.r = std::numeric_limits<double>::quiet_NaN();
    in[6].rec.r = -std::numeric_limits<double>::quiet_NaN();
    in[7].rec.text = std::string("a\0b\xff", 4);
    in[8].rec.text.clear();
    in[9].rec.text = in[8].rec.text;
    for (const Entity& e : in)
        s.push_back(e);
    ASSERT_EQ(s.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        SCOPED_TRACE(i);
        expect_same(s[i], in[i]);
    }
    EXPECT_THROW(s.at(in.size()), std::out_of_range);
}

TEST(EntityStore, AChangeChangesOnlyItsEntity) {
    Store s;
    Entity a = distinct(1), b = a;
    b.rec.x1 = 7;  // b carries a's text, as the plot's marks carry the last label's
    s.push_back(a);
    s.push_back(b);
    s.push_back(a);
    s.update(1, [](Entity& e) {
        e.rec.text = "changed";
        e.rec.color = 99;
        e.rec.y2 = -1;
    });
    s.count_draw(2);
    s.set_created(0, 1234);
    EXPECT_EQ(s[0].rec.text, a.rec.text);
    EXPECT_EQ(s[0].created, 1234);
    EXPECT_EQ(s[0].draws, a.draws);
    EXPECT_EQ(s[1].rec.text, "changed");
    EXPECT_EQ(s[1].rec.color, 99);
    EXPECT_EQ(s[1].rec.y2, -1);
    EXPECT_EQ(s[1].rec.x1, 7);
    EXPECT_EQ(s[2].rec.color, a.rec.color);
    EXPECT_EQ(s[2].draws, a.draws + 1);
    EXPECT_EQ(s[2].rec.text, a.rec.text);
    // A drawing count at its end stays there.
    Entity most = a;
    most.draws = INT32_MAX;
    s.push_back(most);
    s.count_draw(3);
    EXPECT_EQ(s[3].draws, INT32_MAX);

    s.pop_back();
    s.erase_if([](const Entity& e) { return e.rec.color == 99; });
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].created, 1234);
    EXPECT_EQ(s[1].draws, a.draws + 1);
}

TEST(EntityStore, ACopyStandsAlone) {
    auto original = std::make_unique<Store>();
    for (int i = 0; i < 10; ++i)
        original->push_back(distinct(i % 3));
    Store copy = *original;
    original->update(0, [](Entity& e) { e.rec.text = "gone"; });
    original.reset();
    for (int i = 0; i < 10; ++i)
        expect_same(copy[static_cast<size_t>(i)], distinct(i % 3));
    // The copy finds its own parts again.
    const size_t parts = copy.shared_parts();
    copy.push_back(distinct(1));
    EXPECT_EQ(copy.shared_parts(), parts);
}

TEST(EntityStore, EntitiesAlikeButForPlaceAndTextShareOnePart) {
    // A plot's run: per point a circle and two labels in a new group, each drawn once.
    Store s;
    auto [mark, name, height] = plot_records();
    height.genten = 8;
    for (int i = 0; i < 10000; ++i) {
        for (Record* r : {&mark, &name, &height}) {
            r->group = i + 1;
            r->x1 = i * 1.5;
            r->y1 = -i * 0.5;
            // The mark carries the last label's text, as the plot's shared record does.
            r->text = r == &mark ? height.text : std::to_string(i * (r == &name ? 1 : 7));
            s.push_back(*r, 1);
            s.set_created(s.size() - 1, static_cast<int32_t>(s.size()));
            s.count_draw(s.size() - 1);
        }
    }
    EXPECT_EQ(s.size(), 30000u);
    EXPECT_LE(s.shared_parts(), 6u);  // each kind, before and after its drawing
    EXPECT_EQ(s[29999].rec.text, std::to_string(9999 * 7));
    EXPECT_EQ(s[29999].rec.group, 10000);
    EXPECT_EQ(s[29999].draws, 1);
    EXPECT_EQ(s[29999].created, 30000);
    EXPECT_EQ(s[3].rec.text, "0");
}

TEST(EntityStore, EntitiesThatDifferInAnyOneFieldReadBackTheirOwnValue) {
    // Every field of an entity, each changed alone from a plotted circle.
    using Change = void (*)(Entity&);
    const std::vector<std::pair<const char*, Change>> changes = {
        {"id", [](Entity& e) { e.rec.id = Record::kLine; }},
        {"flag", [](Entity& e) { e.rec.flag = 8; }},
        {"Layer", [](Entity& e) { e.rec.Layer = 13; }},
        {"segment", [](Entity& e) { e.rec.segment = 2; }},
        {"color", [](Entity& e) { e.rec.color = 7; }},
        {"ltype", [](Entity& e) { e.rec.ltype = 3; }},
        {"width", [](Entity& e) { e.rec.width = 4; }},
        {"page", [](Entity& e) { e.rec.page = 1; }},
        {"ndata", [](Entity& e) { e.rec.ndata = 5; }},
        {"group", [](Entity& e) { e.rec.group = 99; }},
        {"undo", [](Entity& e) { e.rec.undo = 1; }},
        {"dimension", [](Entity& e) { e.rec.dimension = 1; }},
        {"x1", [](Entity& e) { e.rec.x1 = 1.5; }},
        {"y1", [](Entity& e) { e.rec.y1 = 1.5; }},
        {"x2", [](Entity& e) { e.rec.x2 = 1.5; }},
        {"y2", [](Entity& e) { e.rec.y2 = 1.5; }},
        {"H", [](Entity& e) { e.rec.H = 10.25; }},
        {"t", [](Entity& e) { e.rec.t = 0.5; }},
        {"r", [](Entity& e) { e.rec.r = -0.0; }},
        {"sdeg", [](Entity& e) { e.rec.sdeg = 90; }},
        {"edeg", [](Entity& e) { e.rec.edeg = 180; }},
        {"fillcolor", [](Entity& e) { e.rec.fillcolor = 3; }},
        {"fillrgb", [](Entity& e) { e.rec.fillrgb = 0xFF; }},
        {"text", [](Entity& e) { e.rec.text = "P1"; }},
        {"style", [](Entity& e) { e.rec.style = 2; }},
        {"genten", [](Entity& e) { e.rec.genten = 8; }},
        {"cx1", [](Entity& e) { e.rec.cx1 = 1; }},
        {"cy1", [](Entity& e) { e.rec.cy1 = 1; }},
        {"cx2", [](Entity& e) { e.rec.cx2 = 1; }},
        {"cy2", [](Entity& e) { e.rec.cy2 = 1; }},
        {"Kaiten", [](Entity& e) { e.rec.Kaiten = 30; }},
        {"dbl[0]", [](Entity& e) { e.rec.dbl[0] = 2.5; }},
        {"dbl[4]", [](Entity& e) { e.rec.dbl[4] = 2.5; }},
        {"ints[0]", [](Entity& e) { e.rec.ints[0] = 1; }},
        {"ints[20]", [](Entity& e) { e.rec.ints[20] = 3; }},
        {"atr01", [](Entity& e) { e.rec.atr01 = "書体"; }},
        {"created", [](Entity& e) { e.created = 12; }},
        {"undo_step", [](Entity& e) { e.undo_step = 2; }},
        {"draws", [](Entity& e) { e.draws = 1; }},
        {"deleted", [](Entity& e) { e.deleted = true; }},
        {"deleted_step", [](Entity& e) { e.deleted_step = 3; }},
        {"deleted_at", [](Entity& e) { e.deleted_at = 44; }},
        {"undone", [](Entity& e) { e.undone = true; }},
    };
    Entity circle;
    circle.rec.id = Record::kCircle;
    circle.rec.r = 250;
    circle.undo_step = 1;
    for (const auto& [field, change] : changes) {
        SCOPED_TRACE(field);
        Entity changed = circle;
        change(changed);
        ASSERT_FALSE(bits(changed) == bits(circle) && changed.rec.text == circle.rec.text &&
                     changed.rec.atr01 == circle.rec.atr01)
            << "the change changes nothing";
        Store s;
        s.push_back(circle);
        s.push_back(changed);
        s.push_back(circle);
        expect_same(s[0], circle);
        expect_same(s[1], changed);
        expect_same(s[2], circle);
        // Changed in place, and back.
        s.set(0, changed);
        s.set(1, circle);
        expect_same(s[0], changed);
        expect_same(s[1], circle);
        expect_same(s[2], circle);
    }
}

namespace {
struct ThreeFields {
    int a = 0;
    std::array<int16_t, 3> b{};
    std::string c;
};
using host::fields::List;
using host::fields::names_every_field;
using AandB = List<&ThreeFields::a, &ThreeFields::b>;
}  // namespace

// The store's lists of fields are checked when it is built: a field the lists leave out,
// or name twice, fails the build. The same check, on a struct of three fields:
static_assert(host::fields::field_count<ThreeFields>() == 3);
static_assert(names_every_field<ThreeFields, AandB, List<&ThreeFields::c>>());
static_assert(!names_every_field<ThreeFields, AandB>());
static_assert(!names_every_field<ThreeFields, AandB, List<&ThreeFields::a>>());
static_assert(
    !names_every_field<ThreeFields, List<&ThreeFields::a, &ThreeFields::a, &ThreeFields::c>>());

TEST(EntityStore, DeletingManyEntitiesKeepsThePartsShared) {
    // A plot's run: per point a circle and two labels in a group of their own; then every
    // entity deleted, each with a stamp of its own, and the deletion taken back.
    host::Drawing d;
    auto [mark, name, height] = plot_records();
    constexpr int kPoints = 20000;
    for (int i = 0; i < kPoints; ++i) {
        for (Record* r : {&mark, &name, &height}) {
            r->group = i + 1;
            r->x1 = i * 1.5;
            r->text = r == &mark ? "" : std::to_string(i);
            d.stamp_created(d.entities, static_cast<size_t>(d.add(*r)));
        }
    }
    const size_t parts = d.entities.shared_parts(), bytes = d.entities.bytes();
    d.next_undo_step();
    for (size_t i = 0; i < d.entities.size(); ++i)
        d.erase(d.entities, i);
    EXPECT_TRUE(d.entities[0].deleted);
    EXPECT_EQ(d.entities.back().deleted_at, d.clock);
    EXPECT_LE(d.entities.shared_parts(), 2 * parts);  // each part, and its deleted copy
    // The deletion step and stamp cost 8 bytes an entity.
    EXPECT_LE(d.entities.bytes(), bytes + 10 * d.entities.size());
    ASSERT_TRUE(d.undo());
    EXPECT_FALSE(d.entities[0].deleted);
    EXPECT_LE(d.entities.shared_parts(), 2 * parts);
    EXPECT_LE(d.entities.bytes(), bytes + 10 * d.entities.size());
}
