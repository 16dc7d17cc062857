// The host's answers to attribute and change-data requests, and complex entities written
// and read through the record array: what the host accepts of a changed record, and that a
// complex entity with an arc reads back by its slot count.
#include <cmath>

#include <functional>

#include "control/module.h"
#include "tests/host/host_fixture.h"

using namespace host_test;
using host::Record;
using platform::com::Variant;

namespace {

class ChangeTest : public HostTest {
  protected:
    int32_t line() { return request("HostCreateLine", {R(0), R(0), R(10), R(0)}).i4_value(); }
    Record at(int32_t n) { return drawing().entities.at(static_cast<size_t>(n)).rec; }
};

}  // namespace

TEST_F(ChangeTest, AttributesAreReadAndWrittenByPosition) {
    const int32_t n = line();
    request("HostSetFlag", {L(n), L(4), B(true)});
    rec().x1 = 55;
    request("HostGetAttribute", {L(n)});
    EXPECT_EQ(rec().id, 2);
    EXPECT_EQ(rec().flag, 4);
    EXPECT_EQ(rec().Layer, 1);
    EXPECT_EQ(rec().x1, 55);  // only the attributes come

    // The kind, slot count and undo step stay the host's.
    rec().color = 4;
    rec().Layer = 7;
    rec().dimension = 3;
    rec().id = 3;
    rec().ndata = 9;
    request("HostSetAttribute", {L(n)});
    EXPECT_EQ(at(n).color, 4);
    EXPECT_EQ(at(n).Layer, 7);
    EXPECT_EQ(at(n).dimension, 3);
    EXPECT_EQ(at(n).id, 2);
    EXPECT_EQ(at(n).ndata, 0);

    // A value outside the host's tables refuses the whole change.
    for (auto spoil : std::vector<std::function<void()>>{
             [&] { rec().color = 256; }, [&] { rec().Layer = 0; }, [&] { rec().ltype = 17; },
             [&] { rec().width = 0; }, [&] { rec().group = -1; }}) {
        request("HostGetAtribute", {L(n)});
        rec().dimension = 8;
        spoil();
        request("HostSetAtribute", {L(n)});
        EXPECT_EQ(at(n).dimension, 3);
    }
    EXPECT_EQ(at(n).color, 4);
    EXPECT_EQ(at(n).Layer, 7);
}

TEST_F(ChangeTest, ChangeDataReplacesTheRecordButNotItsKind) {
    const int32_t n = line();
    const host::Entity before = drawing().entities[0];
    get_data(n);
    rec().x2 = 50;
    rec().color = 5;
    request("HostChangeData", {L(n)});
    EXPECT_EQ(at(n).x2, 50);
    EXPECT_EQ(at(n).color, 5);
    EXPECT_EQ(drawing().entities[0].created, before.created);
    EXPECT_EQ(drawing().entities[0].draws, before.draws);

    for (auto spoil : std::vector<std::function<void()>>{
             [&] { rec().id = 3; }, [&] { rec().x1 = NAN; }, [&] { rec().Layer = 300; }}) {
        get_data(n);
        rec().x2 = 99;
        spoil();
        request("HostChangeData", {L(n)});
        EXPECT_EQ(at(n).x2, 50);
    }

    // On a locked layer nothing changes.
    request("HostLayerLock", {L(1), L(1), B(false)});
    get_data(n);
    rec().x2 = 99;
    request("HostChangeData", {L(n)});
    EXPECT_EQ(at(n).x2, 50);
}

TEST_F(ChangeTest, WorkBufferRecordsChangeTheirOwnWay) {
    line();
    request("HostSetLineWBZ", {R(0), R(0), R(1), R(1)});
    request("HostGetAttributeWBZ", {L(0)});
    rec().color = 6;
    request("HostSetAttributeWBZ", {L(0)});
    EXPECT_EQ(drawing().work[0].rec.color, 6);
    Variant zero = L(0);
    ctl->CallRequest("HostGetDataWBZ", std::span<Variant>(&zero, 1));
    rec().x2 = 7;
    request("HostChangeDataWBZ", {L(0)});
    EXPECT_EQ(drawing().work[0].rec.x2, 7);
    EXPECT_EQ(at(0).x2, 10);
    EXPECT_EQ(at(0).color, 1);
}

TEST_F(ChangeTest, ComplexEntityWithAnArcReadsBackByItsSlotCount) {
    auto& array = control::ZolOptModule120::gMPZArray;
    array.redim(2);
    const int32_t kinds[] = {2, 4, 2};
    for (int32_t i = 0; i < 3; ++i) {
        auto& r = array.at(i);
        r->id = kinds[i];
        r->x1 = 10.0 * i;
        r->r = 5;
        r->edeg = 90;
        r->Layer = 1;
    }
    // The head counts the slots: one per line, two for the arc.
    array.at(0)->ndata = 4;
    EXPECT_EQ(request("HostAddComplexEntity").i4_value(), 0);
    // line, arc and its continuation, line: four slots, counted in the head's ndata.
    ASSERT_EQ(drawing().entities.size(), 4u);
    EXPECT_EQ(at(0).ndata, 4);
    EXPECT_EQ(at(2).id, Record::kContinuation);
    EXPECT_TRUE(at(1).packaged());
    EXPECT_TRUE(at(3).packaged());
    // Drawing the head draws the whole entity.
    EXPECT_EQ(drawing().entities[3].draws, 1);

    array.redim(0);
    EXPECT_EQ(request("HostGetComplexEntity", {L(0)}).i4_value(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(array.at(i)->id, kinds[i]) << i;
    EXPECT_EQ(array.at(2)->x1, 20);

    // Moved and deleted as one.
    request("HostMovePrimitive", {L(0), R(0), R(100)});
    EXPECT_EQ(at(3).y1, 100);
    EXPECT_TRUE(ask("HostDeleteData", {L(0)}));
    EXPECT_TRUE(live(drawing().entities).empty());
}
