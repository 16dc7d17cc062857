// The drawing as its writers and windows read it: every entity a drawing shows, with its
// layer, colour, line type and width resolved through the tables and a text's style, and
// nothing that cannot be drawn.
#include <cmath>

#include "tests/host/host_fixture.h"

using host::EntityView;
using host::Record;
using host_test::HostTest;

namespace {

std::vector<EntityView> views(const host::Drawing& d, std::optional<int32_t> layer = {}) {
    std::vector<EntityView> out;
    d.for_each_entity([&](const EntityView& v) { out.push_back(v); }, layer);
    return out;
}

}  // namespace

TEST_F(HostTest, EntityViewsResolveTheTablesAndTheTextStyle) {
    int32_t layer = 4;
    std::string name = "境界点";
    ctl->HostSetLayerName(layer, name);
    rec().Layer = 4;
    rec().color = 2;  // red, its table entry carries a flag byte
    rec().ltype = 2;
    rec().width = 3;
    rec().group = 9;
    rec().id = Record::kCircle;
    rec().x1 = 10;
    rec().y1 = 20;
    rec().r = -3;
    add_and_draw();
    ctl->HostGetCurrentTextAtr();
    rec().id = Record::kText;
    rec().text = "境界1";
    rec().ts_takasa = 2;
    rec().ts_haba = 1.5;
    rec().ts_Fontname = "IPAexGothic";
    rec().Kaiten = 30;
    rec().genten = 8;
    rec().color = 99;   // outside the colour table
    rec().Layer = 777;  // outside the layer table
    add_and_draw();

    const auto all = views(drawing());
    ASSERT_EQ(all.size(), 2u);
    const EntityView& c = all[0];
    EXPECT_EQ(c.position, 0);
    EXPECT_EQ(c.kind, Record::kCircle);
    EXPECT_EQ(c.x1, 10);
    EXPECT_EQ(c.y1, 20);
    EXPECT_EQ(c.r, 3);
    EXPECT_EQ(c.layer, 4);
    EXPECT_EQ(c.layer_name, "境界点");
    EXPECT_TRUE(c.shown);
    EXPECT_EQ(c.group, 9);
    EXPECT_EQ(c.rgb, 0x0000FF);  // the flag byte dropped
    EXPECT_EQ(c.red(), 255);
    EXPECT_EQ(c.green(), 0);
    ASSERT_NE(c.line_type, nullptr);
    EXPECT_EQ(c.line_type->Name, "破線");
    EXPECT_DOUBLE_EQ(c.line_width, 0.25);
    EXPECT_FALSE(c.is_text());

    const EntityView& t = all[1];
    EXPECT_TRUE(t.is_text());
    EXPECT_EQ(t.text, "境界1");
    EXPECT_EQ(t.height, 2);
    EXPECT_DOUBLE_EQ(t.width_factor, 0.75);
    EXPECT_EQ(t.angle, 30);
    EXPECT_EQ(t.font, "IPAexGothic");
    EXPECT_EQ(t.genten, 8);
    EXPECT_EQ(t.layer, 777);
    EXPECT_EQ(t.layer_name, "");
    EXPECT_EQ(t.color, 99);
    EXPECT_EQ(t.rgb, drawing().colors[99].rgb & 0xFFFFFF);

    // Only the layer asked for.
    const auto on_4 = views(drawing(), 4);
    ASSERT_EQ(on_4.size(), 1u);
    EXPECT_EQ(on_4[0].kind, Record::kCircle);
    EXPECT_TRUE(views(drawing(), 5).empty());
}

TEST_F(HostTest, EntityViewsLeaveOutWhatCannotBeDrawn) {
    const double nan = std::nan("");
    struct Case {
        int32_t id;
        double x1, x2, r, sdeg, height, angle;
        bool drawn;
    };
    const Case cases[] = {
        {Record::kPoint, 1, 0, 0, 0, 0, 0, true},
        {Record::kPoint, nan, 0, 0, 0, 0, 0, false},
        {Record::kLine, 1, nan, 0, 0, 0, 0, false},
        {Record::kSegment, 1, 2, 0, 0, 0, 0, true},
        {Record::kCircle, 1, 0, INFINITY, 0, 0, 0, false},
        {Record::kArc, 1, 0, 2, nan, 0, 0, false},
        {Record::kArc, 1, 0, 2, 90, 0, 0, true},  // and its continuation slot is no entity
        {Record::kText, 1, 0, 0, 0, 2.5, 0, true},
        {Record::kText2, 1, 0, 0, 0, nan, 0, false},
        {Record::kText, 1, 0, 0, 0, 2.5, INFINITY, false},
        {7, 1, 0, 0, 0, 0, 0, false},  // a kind the host does not draw
    };
    std::vector<int32_t> expected;
    for (const Case& c : cases) {
        rec().ClearRecord();
        rec().id = c.id;
        rec().x1 = c.x1;
        rec().x2 = c.x2;
        rec().r = c.r;
        rec().sdeg = c.sdeg;
        rec().ts_takasa = c.height;
        rec().Kaiten = c.angle;
        rec().text = "T";
        const int32_t at = add_and_draw();
        if (c.drawn) expected.push_back(at);
    }
    // A deleted entity is gone.
    rec().ClearRecord();
    rec().id = Record::kPoint;
    const int32_t deleted = add_and_draw();
    request("HostDeleteData", {host_test::L(deleted)});

    std::vector<int32_t> got;
    for (const EntityView& v : views(drawing()))
        got.push_back(v.position);
    EXPECT_EQ(got, expected);
}
