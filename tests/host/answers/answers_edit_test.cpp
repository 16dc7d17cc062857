// The host's answers to the drawing-data requests: primitives created from coordinates with
// the current attributes, edits of one primitive and of the selection, flags, boxes,
// deletion dates, packing, the current-attribute stack, and undo.
#include <cmath>
#include <functional>

#include "tests/host/host_fixture.h"

using namespace host_test;
using host::Record;
using platform::com::Variant;

namespace {

// Helpers for the edit tests; each creation helper returns the new entity's index.
class EditTest : public HostTest {
  protected:
    int32_t line(double x1, double y1, double x2, double y2) {
        return request("HostCreateLine", {R(x1), R(y1), R(x2), R(y2)}).i4_value();
    }
    int32_t arc(double x, double y, double r, double s, double e) {
        return request("HostCreateArc", {R(x), R(y), R(r), R(s), R(e)}).i4_value();
    }
    // Copies the record at index n; at() throws on an index outside the entities.
    Record at(int32_t n) { return drawing().entities.at(static_cast<size_t>(n)).rec; }
    // Sets the current text style's number of decimals.
    void decimals(int16_t n) {
        // The current text attributes are read into rec first, so writing them back changes only
        // the number of decimals.
        ctl->HostGetCurrentTextAtr();
        rec().ts_nodec = n;
        request("HostSetCurrentTextAtr");
    }
};

// Compares within 1e-9, so values reached through trigonometry still match exactly computed ones.
void expect_near(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-9) << what;
}

}  // namespace

// Layer 7, colour 3, line type 2, width 4, group 9 and two decimals are set as current; every kind
// created below must carry all of them.
TEST_F(EditTest, CreationBuildsEachKindWithTheCurrentAttributes) {
    request("HostSetCLayer", {L(7)});
    request("HostSetCColor", {L(3)});
    request("HostSetCLType", {L(2)});
    request("HostSetCWidth", {L(4)});
    request("HostSetCGroup", {L(9)});
    decimals(2);
    struct Case {
        const char* request;
        std::vector<Variant> args;
        int32_t kind;
        std::function<void(const Record&)> check;
    };
    // Each case is a request, its arguments, the kind expected (1 point, 2 line, 3 circle, 4 arc,
    // 5 text) and checks of its own.
    const std::vector<Case> cases = {
        {"HostCreatePoint",
         {R(1), R(2)},
         1,
         [](const Record& r) {
             EXPECT_EQ(r.x1, 1);
             EXPECT_EQ(r.y1, 2);
         }},
        {"HostCreateLine",
         {R(1), R(2), R(3), R(4)},
         2,
         [](const Record& r) {
             EXPECT_EQ(r.x2, 3);
             EXPECT_EQ(r.y2, 4);
         }},
        {"HostCreateCircle", {R(5), R(6), R(7)}, 3, [](const Record& r) { EXPECT_EQ(r.r, 7); }},
        // Angles are kept folded into a turn.
        {"HostCreateArc",
         {R(0), R(0), R(2), R(-90), R(450)},
         4,
         [](const Record& r) {
             // Folding into one turn: -90 becomes 270 and 450 becomes 90.
             EXPECT_EQ(r.sdeg, 270);
             EXPECT_EQ(r.edeg, 90);
         }},
        // A height of 0 keeps the text style's; the style comes along.
        {"HostCreateText",
         {S("境界"), R(1), R(1), R(0), R(30), I(-1)},
         5,
         [](const Record& r) {
             EXPECT_EQ(r.text, "境界");
             EXPECT_EQ(r.text_height(), 2.5);
             EXPECT_EQ(r.atr01, "ゴシック");
             EXPECT_EQ(r.Kaiten, 30);
             EXPECT_EQ(r.genten, -1);
         }},
        {"HostCreateNumText",
         {R(12.3456), R(1), R(1), R(3.5), R(0), I(4)},
         5,
         [](const Record& r) {
             // With two decimals, 12.3456 is rounded to 12.35; the given height of 3.5 replaces
             // the style's.
             EXPECT_EQ(r.text, "12.35");
             EXPECT_EQ(r.text_height(), 3.5);
         }},
        {"HostCreateDimLine",
         {L(4), R(0), R(0), R(9), R(0)},
         2,
         [](const Record& r) { EXPECT_EQ(r.dimension, 4); }},
        {"HostCreateDimArc",
         {L(4), R(0), R(0), R(9), R(0), R(45)},
         4,
         [](const Record& r) { EXPECT_EQ(r.dimension, 4); }},
        {"HostCreateDimText",
         {L(4), R(-1234.5), R(4.5), R(1), R(0), R(0), I(1), I(3)},
         5,
         [](const Record& r) {
             // Again two decimals, so -1234.5 is written as -1234.50; the last argument, 3, lands
             // in the item slot.
             EXPECT_EQ(r.text, "-1234.50");
             EXPECT_EQ(r.dimension, 4);
             EXPECT_EQ(r.ints[Record::kItem], 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const size_t before = drawing().entities.size();
        // A new primitive's number is its index: the count of entities before it was added.
        const int32_t n = request(c.request, c.args).i4_value();
        ASSERT_EQ(n, static_cast<int32_t>(before));
        const host::Entity& e = drawing().entities[before];
        EXPECT_EQ(e.rec.id, c.kind);
        EXPECT_EQ(e.rec.Layer, 7);
        EXPECT_EQ(e.rec.color, 3);
        EXPECT_EQ(e.rec.ltype, 2);
        EXPECT_EQ(e.rec.width, 4);
        EXPECT_EQ(e.rec.group, 9);
        // The control stamps and draws what the host accepted.
        EXPECT_GT(e.created, 0);
        EXPECT_EQ(e.draws, 1);
        // An arc fills two slots: the next primitive comes after its continuation.
        const size_t slots = c.kind == Record::kArc ? 2 : 1;
        ASSERT_EQ(drawing().entities.size(), before + slots);
        if (slots == 2) {
            EXPECT_EQ(drawing().entities[before + 1].rec.id, Record::kContinuation);
        }
        c.check(e.rec);
    }
}

// Each case is refused: a zero or negative radius, a NaN angle, an infinite coordinate, an empty
// or 5000-character text, a negative height, a number too large to write, a dimension type of -1.
TEST_F(EditTest, CreationRefusesWhatItCannotDraw) {
    const std::vector<std::pair<const char*, std::vector<Variant>>> cases = {
        {"HostCreateCircle", {R(0), R(0), R(0)}},
        {"HostCreateCircle", {R(0), R(0), R(-2)}},
        {"HostCreateArc", {R(0), R(0), R(1), R(NAN), R(90)}},
        {"HostCreateLine", {R(0), R(INFINITY), R(1), R(1)}},
        {"HostCreateText", {S(""), R(0), R(0), R(1), R(0), I(0)}},
        {"HostCreateText", {S("t"), R(0), R(0), R(-1), R(0), I(0)}},
        {"HostCreateText", {S(std::string(5000, 'x')), R(0), R(0), R(1), R(0), I(0)}},
        {"HostCreateNumText", {R(1e300), R(0), R(0), R(1), R(0), I(0)}},
        {"HostCreateDimPoint", {L(-1), R(0), R(0)}},
    };
    for (const auto& [name, args] : cases) {
        SCOPED_TRACE(name);
        // Events are cleared before each request, so the one event counted afterwards is the
        // request itself.
        host.clear_events();
        EXPECT_EQ(request(name, args).i4_value(), -1);
        // Refused: the control stamps and draws nothing.
        EXPECT_EQ(host.events().size(), 1u);
    }
    EXPECT_TRUE(drawing().entities.empty());
}

TEST_F(EditTest, MovesScalesAndRotatesOnePrimitive) {
    struct Case {
        const char* what;
        std::function<int32_t()> make;
        const char* request;
        std::vector<double> values;  // after n
        std::vector<double> want;    // x1, y1, then x2, y2 / r, sdeg, edeg / height, Kaiten
    };
    auto text = [this] {
        return request("HostCreateText", {S("T"), R(1), R(0), R(2), R(0), I(0)}).i4_value();
    };
    // Worked cases: the line scaled about (1,1) by 2 and 3 moves its end (11,1) to (1+2*10, 1+3*0)
    // = (21,1); turned 90 degrees about the origin, (10,0) goes to (0,10); an arc centred at
    // (10,0) spanning 0 to 90 degrees moves to (0,10) spanning 90 to 180; the text at (1,0) scaled
    // by 3 lands at (3,0) with height 6; a factor of 0 is refused and the line stays.
    const std::vector<Case> cases = {
        {"line moved",
         [&] { return line(0, 0, 10, 0); },
         "HostMovePrimitive",
         {5, 5},
         {5, 5, 15, 5}},
        {"line scaled",
         [&] { return line(1, 1, 11, 1); },
         "HostScalePrimitive",
         {1, 1, 2, 3},
         {1, 1, 21, 1}},
        {"line turned",
         [&] { return line(0, 0, 10, 0); },
         "HostRotatePrimitive",
         {0, 0, 90, 0, 1},
         {0, 0, 0, 10}},
        // cos and sin of no angle: the angle decides.
        {"line turned by angle",
         [&] { return line(0, 0, 10, 0); },
         "HostRotatePrimitive",
         {0, 0, 180, 2, 0},
         {0, 0, -10, 0}},
        {"arc turned",
         [&] { return arc(10, 0, 5, 0, 90); },
         "HostRotatePrimitive",
         {0, 0, 90, 0, 1},
         {0, 10, 5, 90, 180}},
        {"arc mirrored",
         [&] { return arc(10, 0, 5, 0, 90); },
         "HostScalePrimitive",
         {0, 0, -1, 1},
         {-10, 0, 5, 90, 180}},
        {"arc scaled evenly",
         [&] { return arc(10, 0, 5, 0, 90); },
         "HostScalePrimitive",
         {0, 0, 2, 2},
         {20, 0, 10, 0, 90}},
        // A circle or arc scaled unevenly would be no circle: refused.
        {"arc scaled unevenly",
         [&] { return arc(10, 0, 5, 0, 90); },
         "HostScalePrimitive",
         {0, 0, 2, 3},
         {10, 0, 5, 0, 90}},
        {"text turned", text, "HostRotatePrimitive", {0, 0, 90, 0, 1}, {0, 1, 2, 90}},
        {"text scaled", text, "HostScalePrimitive", {0, 0, 3, 3}, {3, 0, 6, 0}},
        {"scaled by zero",
         [&] { return line(1, 1, 2, 2); },
         "HostScalePrimitive",
         {0, 0, 0, 1},
         {1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t n = c.make();
        std::vector<Variant> args = {L(n)};
        for (double v : c.values)
            args.push_back(R(v));
        request(c.request, args);
        const Record& r = at(n);
        // The values read depend on the kind: both ends of a line, centre, radius and angles of an
        // arc, insertion point, height and turn of a text.
        std::vector<double> got = {r.x1, r.y1};
        if (r.id == Record::kLine) got.insert(got.end(), {r.x2, r.y2});
        if (r.id == Record::kArc) got.insert(got.end(), {r.r, r.sdeg, r.edeg});
        if (r.is_text()) got.insert(got.end(), {r.text_height(), r.Kaiten});
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i)
            expect_near(got[i], c.want[i], "value " + std::to_string(i));
    }
}

// Records added through HostAddData with flag 8 belong to the head before them, so moving the head
// by 10 moves all three but not the separate line.
TEST_F(EditTest, AComplexEntityMovesAndDeletesAsOne) {
    // A head and two sub-records (flag bit 8), then an independent line.
    for (int i = 0; i < 3; ++i) {
        rec().ClearRecord();
        rec().id = 2;
        rec().x2 = 1;
        rec().flag = i == 0 ? 0 : 8;
        ctl->HostAddData();
    }
    const int32_t other = line(0, 0, 1, 0);
    request("HostMovePrimitive", {L(0), R(10), R(0)});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(at(i).x1, 10) << i;
    EXPECT_EQ(at(other).x1, 0);

    int16_t draw = -1;
    int32_t head = 0;
    // Drawing head 0 draws each of its three records once.
    ctl->HostDrawObject(head, draw);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(drawing().entities[static_cast<size_t>(i)].draws, 1) << i;

    // Deleting the head deletes all three records, leaving only the separate line live.
    EXPECT_TRUE(ask("HostDeleteData", {L(0)}));
    EXPECT_EQ(live(drawing().entities).size(), 1u);
}

TEST_F(EditTest, EntitiesOnLockedLayersStayPut) {
    request("HostSetCLayer", {L(3)});
    const int32_t n = line(0, 0, 1, 1);
    // With layer 3 locked, the move, the deletion date and the deletion are all refused and the
    // line keeps its start at 0.
    EXPECT_TRUE(ask("HostLayerLock", {L(3), L(1), B(false)}));
    request("HostMovePrimitive", {L(n), R(5), R(5)});
    request("HostSetDeleteDate", {L(n)});
    EXPECT_FALSE(ask("HostDeleteData", {L(n)}));
    EXPECT_EQ(at(n).x1, 0);
    EXPECT_FALSE(drawing().entities[0].deleted);

    // A lock value of 0 unlocks the layer, and the same move now goes through.
    EXPECT_TRUE(ask("HostLayerLock", {L(3), L(0), B(false)}));
    request("HostMovePrimitive", {L(n), R(5), R(5)});
    EXPECT_EQ(at(n).x1, 5);
}

TEST_F(EditTest, FlagsAndTheSelection) {
    // Four lines with starts at x 0, 10, 20 and 30, each running 5 right and 5 up.
    for (int i = 0; i < 4; ++i)
        line(i * 10, 0, i * 10 + 5, 5);
    request("HostSetFlag", {L(1), L(4 | 16), B(true)});
    // A check is true only when every bit asked for is set; an empty mask or an index beyond the
    // entities gives false.
    EXPECT_TRUE(ask("HostCheckFlag", {L(1), L(4)}));
    EXPECT_TRUE(ask("HostCheckFlag", {L(1), L(4 | 16)}));
    EXPECT_FALSE(ask("HostCheckFlag", {L(1), L(4 | 2)}));
    EXPECT_FALSE(ask("HostCheckFlag", {L(1), L(0)}));
    EXPECT_FALSE(ask("HostCheckFlag", {L(9), L(4)}));
    request("HostSetFlag", {L(1), L(16), B(false)});
    EXPECT_EQ(at(1).flag, 4);

    // Bit 1 is the selection.
    EXPECT_EQ(request("HostSetFlagAfter", {L(2), L(1), B(true)}).i4_value(), 2);
    EXPECT_EQ(request("HostGetnSelect").i4_value(), 2);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    request("HostGetMinmaxSelected",
            {Variant::ref(x1), Variant::ref(y1), Variant::ref(x2), Variant::ref(y2)});
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({20, 0, 35, 5}));

    request("HostAllSelect", {B(true), B(false)});
    EXPECT_EQ(request("HostGetnSelect").i4_value(), 4);
    request("HostAllSelect", {B(false), B(false)});
    EXPECT_EQ(request("HostGetnSelect").i4_value(), 0);
    // Nothing selected: the caller's box stays.
    x1 = -7;
    request("HostGetMinmaxSelected",
            {Variant::ref(x1), Variant::ref(y1), Variant::ref(x2), Variant::ref(y2)});
    EXPECT_EQ(x1, -7);

    // Entities 0 and 3 selected: drawing the selection draws entity 3 a second time after its
    // drawing at creation.
    request("HostSetFlag", {L(0), L(1), B(true)});
    request("HostSetFlag", {L(3), L(1), B(true)});
    request("HostDrawSelectedData", {B(false), B(true)});
    EXPECT_EQ(drawing().entities[3].draws, 2);
    request("HostDeleteSelectedData");
    EXPECT_EQ(live(drawing().entities).size(), 2u);
    // Deleted entities keep their slots until packing; afterwards the two survivors, the lines
    // starting at 10 and 20, are at indexes 0 and 1.
    EXPECT_EQ(request("HostGetiendp").i4_value(), 4);
    request("HostPackData");
    EXPECT_EQ(request("HostGetiendp").i4_value(), 2);
    EXPECT_EQ(at(0).x1, 10);
    EXPECT_EQ(at(1).x1, 20);
}

// The caller's box (5,-1) to (7,8) is only ever widened; the layer-5 line is hidden before the
// boxes are taken.
TEST_F(EditTest, BoxesExtendTheCallersBox) {
    line(0, 0, 10, 10);
    arc(100, 0, 10, 0, 90);  // spans 100..110 x 0..10
    request("HostSetCLayer", {L(5)});
    line(-50, -50, -40, -40);
    request("HostLayerOn", {L(5), L(0), B(false)});

    struct Case {
        bool shown_only, centres;
        int32_t start;
        std::vector<double> want;
    };
    const Case cases[] = {
        {false, false, 0, {-50, -50, 110, 10}},
        {true, false, 0, {0, -1, 110, 10}},  // the hidden line left out; -1 is the caller's
        {true, true, 1, {5, -1, 110, 10}},   // from the arc on, its centre in the box
        {false, false, 99, {5, -1, 7, 8}},   // nothing there: the box as it was
    };
    for (const auto& c : cases) {
        double x1 = 5, y1 = -1, x2 = 7, y2 = 8;
        request("HostCheckMinmax",
                {Variant::ref(x1), Variant::ref(y1), Variant::ref(x2), Variant::ref(y2),
                 B(c.shown_only), L(c.start), B(c.centres), B(false)});
        EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), c.want)
            << c.shown_only << c.centres << c.start;
    }
}

TEST_F(EditTest, UndoTakesBackTheLatestStepsAdditionsAndDeletions) {
    // Step 1 adds line a; step 2 adds line b and deletes a.
    ctl->HostIncNumberUndo();
    const int32_t a = line(0, 0, 1, 0);
    ctl->HostIncNumberUndo();
    const int32_t b = line(0, 0, 2, 0);
    request("HostSetDeleteDate", {L(a)});
    const auto shown = [&] {
        std::vector<double> ends;
        for (const Record* r : live(drawing().entities))
            ends.push_back(r->x2);
        return ends;
    };
    EXPECT_EQ(shown(), std::vector<double>{2});
    // Undoing step 2 takes b back and restores a; undoing step 1 takes a away as well.
    request("HostUndo");
    EXPECT_EQ(shown(), std::vector<double>{1});  // b taken back, a's deletion too
    request("HostUndo");
    EXPECT_TRUE(shown().empty());
    request("HostUndo");  // nothing older
    // Redo brings back step 1 only, so a is shown again.
    request("HostRedo");
    EXPECT_EQ(shown(), std::vector<double>{1});
    // A new step drops what was undone: step 2 cannot come back.
    ctl->HostIncNumberUndo();
    request("HostRedo");
    EXPECT_EQ(shown(), std::vector<double>{1});
    // The line added in the new step is undone, while b stays deleted because step 2 can no longer
    // be redone.
    line(0, 0, 3, 0);
    request("HostUndo");
    EXPECT_EQ(shown(), std::vector<double>{1});
    EXPECT_TRUE(drawing().entities[static_cast<size_t>(b)].deleted);
}

TEST_F(EditTest, DeletionDatesDeleteAndStamp) {
    const int32_t n = line(0, 0, 1, 0);
    // The deletion is stamped with the next tick of the drawing's clock.
    const int32_t clock = drawing().clock;
    request("HostSetDeleteDate", {L(n)});
    EXPECT_TRUE(drawing().entities[0].deleted);
    EXPECT_EQ(drawing().entities[0].deleted_at, clock + 1);
    // Deleted entities are no longer read, searched or drawn.
    rec().x2 = 9;
    // After reading a deleted entity, rec's x2 is 0, neither the 9 written into it nor the line's
    // stored end at 1.
    get_data(n);
    EXPECT_EQ(rec().x2, 0);
}

TEST_F(EditTest, CurrentAttributeStackIsBounded) {
    request("HostSetCColor", {L(5)});
    // A push then a pop restores colour 5; popping an empty stack answers false.
    EXPECT_TRUE(ask("HostPushActiveAtr"));
    request("HostSetCColor", {L(6)});
    EXPECT_TRUE(ask("HostPopActiveAtr"));
    EXPECT_EQ(request("HostGetCColor").i4_value(), 5);
    EXPECT_FALSE(ask("HostPopActiveAtr"));
    // kStackDepth pushes succeed, the next one is refused, and the stack stays at that depth.
    for (size_t i = 0; i < host::Drawing::kStackDepth; ++i)
        EXPECT_TRUE(ask("HostPushActiveAtr"));
    EXPECT_FALSE(ask("HostPushActiveAtr"));
    EXPECT_EQ(drawing().active_stack.size(), host::Drawing::kStackDepth);
}
