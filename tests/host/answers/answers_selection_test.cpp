// Selection by rectangle, line and attributes, attribute searches and changes, the snap,
// dumps, dimension texts and the last point.
#include <cmath>

#include "tests/host/host_fixture.h"

using namespace host_test;
using host::Record;
using platform::com::Variant;

namespace {

// Every test starts from the same five entities in creation order, so an entity's index is its
// identity in the expected selections below.
class SelectionTest : public HostTest {
  protected:
    // 0: a short line inside 0..10, 1: a long line leaving it, 2: a circle outside,
    // 3: a point inside, 4: a text outside.
    void SetUp() override {
        HostTest::SetUp();
        request("HostCreateLine", {R(1), R(1), R(4), R(4)});
        request("HostCreateLine", {R(5), R(5), R(50), R(5)});
        // The colour applies to entities created after it: entities 2, 3 and 4 take colour 3,
        // while entity 0 keeps colour 1, as the attribute test shows.
        request("HostSetCColor", {L(3)});
        request("HostCreateCircle", {R(30), R(30), R(2)});
        request("HostCreatePoint", {R(8), R(2)});
        request("HostCreateText", {S("外"), R(40), R(0), R(1), R(0), I(0)});
    }
    // Walks the entities in index order, so the list comes out ascending and compares directly
    // with the cases' want lists.
    std::vector<int32_t> selected() {
        std::vector<int32_t> out;
        for (size_t i = 0; i < drawing().entities.size(); ++i) {
            if (drawing().entities[i].rec.selected()) out.push_back(static_cast<int32_t>(i));
        }
        return out;
    }
    // Called before each case so that a selection left by the previous case cannot pass for the
    // next one's.
    void clear() { request("HostAllSelect", {B(false), B(false)}); }
};

}  // namespace

TEST_F(SelectionTest, RectanglesAndLinesSelectByTheirRule) {
    struct Case {
        const char* request;
        std::vector<double> corners;
        std::vector<int32_t> want;
    };
    // The cross-line segment from (20,0) to (35,40) meets the long line at y=5, x≈21.9, and passes
    // about 1.2 units from the circle's centre (30,30), inside its radius 2. The endpoint window
    // 45..60 holds only the long line's end (50,5).
    const std::vector<Case> cases = {
        {"HostSelectWindow", {0, 0, 10, 10}, {0, 3}},
        {"HostSelectWindow", {10, 10, 0, 0}, {0, 3}},  // corners in any order
        {"HostSelectCross", {0, 0, 10, 10}, {0, 1, 3}},
        {"HostSelectCrossLine", {20, 0, 35, 40}, {1, 2}},
        {"HostSelectWindowEndPoint", {45, 0, 60, 10}, {1}},
        {"HostSelectWindowEndPoint", {25, 25, 35, 35}, {2}},  // a circle's centre
        {"HostSelectWindow", {100, 100, 200, 200}, {}},
    };
    for (const auto& c : cases) {
        clear();
        // Each case sends its four corners, then mode 0 to select and false for no refresh. The
        // answer is true exactly when something was selected.
        std::vector<Variant> args;
        for (double v : c.corners)
            args.push_back(R(v));
        args.push_back(L(0));
        args.push_back(B(false));
        EXPECT_EQ(ask(c.request, args), !c.want.empty()) << c.request;
        EXPECT_EQ(selected(), c.want) << c.request;
    }
    // Deselect (1), toggle (2), an unknown mode (3) changes nothing.
    request("HostSelectObject", {R(0), R(0), R(10), R(10), L(0)});
    // HostSelectObject has just selected 0 and 3; the unknown mode 3 answers false and leaves them
    // selected.
    EXPECT_FALSE(ask("HostSelectWindow", {R(0), R(0), R(100), R(100), L(3), B(false)}));
    EXPECT_EQ(selected(), (std::vector<int32_t>{0, 3}));
    // Toggling what crosses 0..10 flips entities 0, 1 and 3, so 0 and 3 go off and 1 comes on. The
    // true last argument raises the refresh count to 1, since every earlier call passed false.
    EXPECT_TRUE(ask("HostSelectCross", {R(0), R(0), R(10), R(10), L(2), B(true)}));
    EXPECT_EQ(selected(), (std::vector<int32_t>{1}));
    EXPECT_EQ(drawing().refreshes, 1);
    // The long line lies wholly inside 0..100, so deselecting that window clears the only selected
    // entity.
    EXPECT_TRUE(ask("HostSelectWindow", {R(0), R(0), R(100), R(100), L(1), B(false)}));
    EXPECT_TRUE(selected().empty());
}

TEST_F(SelectionTest, AttributesSelectSearchAndChange) {
    // Attributes by their place: 5 is the colour, 3 the layer, 12 the dimension.
    request("HostSetSelectFlagByAttrib", {L(5), L(3), L(0), B(false)});
    EXPECT_EQ(selected(), (std::vector<int32_t>{2, 3, 4}));
    // The start index is inclusive: from 0 the first colour-3 entity is 2, and from 4 it is 4
    // itself.
    EXPECT_EQ(request("HostSearchByAttrib", {L(5), L(3), L(0)}).i4_value(), 2);
    EXPECT_EQ(request("HostSearchByAttrib", {L(5), L(3), L(4)}).i4_value(), 4);
    EXPECT_EQ(request("HostSearchByAttrib", {L(5), L(9), L(0)}).i4_value(), -1);
    EXPECT_EQ(request("HostSearchByAttrib", {L(13), L(0), L(0)}).i4_value(), -1);
    // A bad mode neither selects nor clears; the selection stays as colour 3 left it.
    for (int32_t mode : {0, -1, INT32_MIN, INT32_MAX}) {  // modes that name no attribute
        EXPECT_EQ(request("HostSearchByAttrib", {L(mode), L(0), L(0)}).i4_value(), -1) << mode;
        request("HostSetSelectFlagByAttrib", {L(mode), L(0), L(0), B(false)});
        EXPECT_EQ(selected(), (std::vector<int32_t>{2, 3, 4})) << mode;
    }

    // Several at once, 0 for any; the flag matches by its bits.
    const auto multi = [&](int32_t start, int32_t id, int32_t layer, int32_t color) {
        // The four trailing zeros leave those criteria open, so only kind, layer and colour narrow
        // the search.
        return request("HostSearchByMultiAttrib",
                       {L(start), L(id), L(layer), L(color), L(0), L(0), L(0), L(0), L(0)})
            .i4_value();
    };
    // Entity 2 also has colour 3 but fails another criterion, so the first full match is the point
    // at index 3.
    EXPECT_EQ(multi(0, 1, 1, 3), 3);
    EXPECT_EQ(multi(0, 2, 0, 0), 0);
    // No entity from index 1 on matches both kind 2 and colour 3.
    EXPECT_EQ(multi(1, 2, 0, 3), -1);

    // The selection's colour changes; a colour outside the table does not.
    request("HostChangeSelectedAtr", {L(5), L(6)});
    // A refused change leaves colour 6 from the call before, as the checks below confirm.
    request("HostChangeSelectedAtr", {L(5), L(300)});
    request("HostChangeSelectedAtr", {L(1), L(3)});     // the kind is not an attribute to change
    for (int32_t mode : {0, -1, INT32_MIN, INT32_MAX})  // modes that name no attribute
        request("HostChangeSelectedAtr", {L(mode), L(7)});
    // Only the selected entities 2, 3 and 4 changed. The point kept its kind, and the unselected
    // first line kept colour 1.
    for (int32_t n : {2, 3, 4})
        EXPECT_EQ(drawing().entities[static_cast<size_t>(n)].rec.color, 6) << n;
    EXPECT_EQ(drawing().entities[3].rec.id, Record::kPoint);
    EXPECT_EQ(drawing().entities[0].rec.color, 1);

    // The dimension text and line land at indices 5 and 6, after the five entities of SetUp, and
    // both carry dimension attribute 7.
    request("HostCreateDimText", {L(7), R(1), R(0), R(0), R(1), R(0), I(0), I(0)});
    request("HostCreateDimLine", {L(7), R(0), R(0), R(1), R(0)});
    // Each search finds only its own sort: the text search answers 5, while the entity search
    // skips the text and answers 6.
    EXPECT_EQ(request("HostSearchTextDimAtr", {L(7), L(0)}).i4_value(), 5);
    EXPECT_EQ(request("HostSearchEntityDimAtr", {L(7), L(0)}).i4_value(), 6);
    // A start of 7 lies past the last index 6, so nothing is found.
    EXPECT_EQ(request("HostSearchEntityDimAtr", {L(7), L(7)}).i4_value(), -1);
}

TEST_F(SelectionTest, SnapTakesTheNearestCharacteristicPoint) {
    struct Case {
        double x, y;
        bool ignore_frame;
        double want_x, want_y;
    };
    // The search distance is 8 pixels at 700 / 297 pixels a unit: about 3.4 units.
    const Case cases[] = {
        {4.2, 4.1, true, 4, 4},                                  // the short line's end
        {31, 29, true, 30, 30},                                  // the circle's centre
        {0.4, 296.7, false, 0, 297},                             // the paper's upper-left corner
        {0.4, 296.7, true, 0.4, 296.7}, {15, 15, true, 15, 15},  // nothing near: the point itself
    };
    // The line's end (4,4) is about 0.22 units from (4.2,4.1), and the circle's centre is 1.41
    // units from (31,29). With the frame ignored, (0.4,296.7) has nothing within 3.4 units and
    // comes back unchanged.
    for (const auto& c : cases) {
        double px = 0, py = 0;
        // The snapped point comes back through the two references; the frame flag travels as a
        // short.
        request("HostSearchSnap",
                {R(c.x), R(c.y), Variant::ref(px), Variant::ref(py), I(c.ignore_frame ? 1 : 0)});
        EXPECT_EQ(std::make_pair(px, py), std::make_pair(c.want_x, c.want_y)) << c.x << ", " << c.y;
    }
    // With the grid shown, (16,14) snaps to (20,10) although that lies about 5.7 units away,
    // beyond the 3.4-unit search distance of the other cases.
    request("HostSetGridDisp", {B(true)});
    double px = 0, py = 0;
    request("HostSearchSnap", {R(16), R(14), Variant::ref(px), Variant::ref(py), I(1)});
    EXPECT_EQ(std::make_pair(px, py), std::make_pair(20.0, 10.0));
}

TEST_F(SelectionTest, DimensionTexts) {
    struct Case {
        double value;
        bool round, comma, hide_zero;
        int32_t decimals, unit;
        const char* want;
    };
    // Without rounding, 1234.567 is cut to 1234.56. Hiding zeros turns 2.500 into 2.5 and 2.000
    // into 2. Unit 1 appends mm, unit 2 divides by 1000 and appends m, and unit 3 appends a degree
    // sign. -0.004 becomes 0.00 with no minus sign, and -1234567.5 rounds away from zero.
    const Case cases[] = {
        {1234.567, true, false, false, 2, 0, "1234.57"},
        {1234.567, false, true, false, 2, 1, "1,234.56mm"},
        {-1234567.5, true, true, false, 0, 0, "-1,234,568"},
        {2.5, true, false, true, 3, 0, "2.5"},
        {2, true, false, true, 3, 0, "2"},
        {1500, true, false, false, 3, 2, "1.500m"},
        {0.004, true, false, false, 2, 3, "0.00°"},
        {-0.004, true, false, false, 2, 0, "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(request("HostSetDimentionText", {R(c.value), B(c.round), B(c.comma),
                                                   B(c.hide_zero), L(c.decimals), L(c.unit)})
                      .str_value(),
                  c.want)
            << c.value;
    }
    // Nothing to write: the preset blanks come back.
    for (auto [value, decimals] :
         {std::pair{1.0, 11}, std::pair{std::nan(""), 2}, std::pair{1e300, 2}}) {
        // Eleven decimals, NaN and 1e300 each produce the same 79 spaces and never partial digits.
        EXPECT_EQ(request("HostSetDimentionText",
                          {R(value), B(true), B(false), B(false), L(decimals), L(0)})
                      .str_value(),
                  std::string(79, ' '));
    }
}

TEST_F(SelectionTest, DumpsAndTheLastPoint) {
    // Flag 1 set on entity 0 is what the drawing dump counts as its one selected entity.
    request("HostSetFlag", {L(0), L(1), B(true)});
    // Each dump appends one line to the debug list: first the drawing, then the work buffer.
    request("HostDumpData0");
    request("HostDumpData1");
    ASSERT_EQ(drawing().host.debug.size(), 2u);
    EXPECT_EQ(drawing().host.debug[0], "drawing: 5 slots, 5 primitives, 1 selected");
    EXPECT_EQ(drawing().host.debug[1], "work buffer: 0 slots, 0 primitives, 0 selected");
    // The NaN x refuses the whole second call, so the last point stays (3,4).
    request("HostSetLP", {R(3), R(4), R(5)});
    request("HostSetLP", {R(NAN), R(4), R(5)});
    EXPECT_EQ(std::make_pair(drawing().input.last_x, drawing().input.last_y),
              std::make_pair(3.0, 4.0));
}
