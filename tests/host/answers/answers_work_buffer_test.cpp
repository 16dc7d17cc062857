// The host's work buffer and drag data: the selection copied in, primitives created,
// transformed, counted and drawn there, and stored into the drawing with their creation
// dates.
#include "host/answers/answers.h"
#include "tests/host/host_fixture.h"

using namespace host_test;
using host::Record;
using platform::com::Variant;

namespace {

class WorkBufferTest : public HostTest {
  protected:
    // Three lines in the drawing, the first two selected.
    void three_lines_two_selected() {
        for (int i = 0; i < 3; ++i)
            request("HostCreateLine", {R(i), R(0), R(i), R(10)});
        request("HostSetFlag", {L(0), L(1), B(true)});
        request("HostSetFlag", {L(1), L(1), B(true)});
    }
    std::vector<double> xs(const host::Store& s) {
        std::vector<double> out;
        for (const Record* r : live(s))
            out.push_back(r->x1);
        return out;
    }
};

}  // namespace

TEST_F(WorkBufferTest, SelectionIsCopiedInDeselectedAndTheBufferCleared) {
    three_lines_two_selected();
    EXPECT_EQ(request("HostCopySelectedDataWBZ").i4_value(), 2);
    EXPECT_EQ(request("HostGetnWBZ").i4_value(), 2);
    EXPECT_EQ(xs(drawing().work), (std::vector<double>{0, 1}));
    for (const Record* r : live(drawing().work))
        EXPECT_FALSE(r->selected());
    // A second copy appends.
    EXPECT_EQ(request("HostCopySelectedDataWBZ").i4_value(), 2);
    EXPECT_EQ(request("HostGetnWBZ").i4_value(), 4);
    request("HostInitWBZ");
    EXPECT_EQ(request("HostGetnWBZ").i4_value(), 0);
    // The drawing keeps its entities and their selection.
    EXPECT_EQ(request("HostGetnSelect").i4_value(), 2);
}

TEST_F(WorkBufferTest, CreationInTheBufferIsUnstampedAndTransformsMoveAll) {
    EXPECT_EQ(request("HostSetPointWBZ", {R(1), R(1)}).i4_value(), 0);
    EXPECT_EQ(request("HostSetArcWBZ", {R(0), R(0), R(5), R(0), R(90)}).i4_value(), 1);
    EXPECT_EQ(request("HostSetTextWBZ", {S("A"), R(2), R(0), R(1), R(0), I(0)}).i4_value(), 3);
    EXPECT_EQ(request("HostSetCircleWBZ", {R(0), R(0), R(-1)}).i4_value(), -1);
    EXPECT_TRUE(drawing().entities.empty());
    EXPECT_EQ(request("HostGetnWBZ").i4_value(), 3);
    for (const auto& e : drawing().work)
        EXPECT_EQ(e.created, 0);

    request("HostMoveWBZ", {R(10), R(0)});
    request("HostRotateWBZ", {R(10), R(0), R(0), R(90), R(0), R(1)});
    request("HostScaleWBZ", {R(10), R(0), R(0), R(2), R(2), R(1)});
    const auto work = live(drawing().work);
    ASSERT_EQ(work.size(), 3u);
    EXPECT_NEAR(work[0]->x1, 8, 1e-9);  // (11, 1) turned about (10, 0) is (9, 1), then doubled
    EXPECT_NEAR(work[0]->y1, 2, 1e-9);
    EXPECT_NEAR(work[1]->r, 10, 1e-9);
    EXPECT_NEAR(work[1]->sdeg, 90, 1e-9);
    EXPECT_NEAR(work[2]->Kaiten, 90, 1e-9);

    double xmax = -1e9, xmin = 1e9, ymax = -1e9, ymin = 1e9;
    request("HostCheckMinmaxWBZ", {I(0), L(0), Variant::ref(xmax), Variant::ref(xmin),
                                   Variant::ref(ymax), Variant::ref(ymin)});
    // The arc now runs from (10, 10) to (0, 0) about (10, 0); the text stands at (10, 4).
    EXPECT_NEAR(xmin, 0, 1e-9);
    EXPECT_NEAR(xmax, 10, 1e-9);
    EXPECT_NEAR(ymax, 10, 1e-9);
    request("HostDrawWBZ", {L(-1), B(true)});
    EXPECT_EQ(drawing().work[0].draws, 1);
}

TEST_F(WorkBufferTest, StoreAddsTheBufferToTheDrawingAndStampsIt) {
    three_lines_two_selected();
    request("HostCopySelectedDataWBZ");
    request("HostMoveWBZ", {R(100), R(0)});
    // Dimension numbers kept (cDim), packages and references cleared.
    drawing().work.update(0, [](host::Entity& e) { e.rec.dimension = 6; });
    drawing().work.update(1, [](host::Entity& e) { e.rec.flag |= Record::kPackaged; });
    const int32_t clock = drawing().clock;
    EXPECT_EQ(request("HostStoreWBZ", {B(false), B(true), B(false)}).i4_value(), 2);
    EXPECT_EQ(xs(drawing().entities), (std::vector<double>{0, 1, 2, 100, 101}));
    const host::Entity& first = drawing().entities[3];
    const host::Entity& second = drawing().entities[4];
    EXPECT_EQ(first.rec.dimension, 6);
    EXPECT_FALSE(second.rec.packaged());
    EXPECT_FALSE(first.rec.selected());
    EXPECT_EQ(first.created, clock + 1);
    EXPECT_EQ(second.created, clock + 2);
    // The buffer keeps what it held.
    EXPECT_EQ(request("HostGetnWBZ").i4_value(), 2);

    // From the drag data: stored, then selected, drawn and deselected by the control.
    EXPECT_EQ(request("HostCopyWBZtoGCINDrag").i4_value(), 2);
    request("HostInitWBZ");
    EXPECT_EQ(request("HostStoreGCINDrag", {B(true), B(true), B(true)}).i4_value(), 2);
    EXPECT_EQ(drawing().entities.size(), 7u);
    EXPECT_EQ(drawing().entities[5].draws, 1);
    // The control deselects everything at the end.
    EXPECT_EQ(request("HostGetnSelect").i4_value(), 0);
    EXPECT_EQ(request("HostCopyGCINDragtoWBZ").i4_value(), 2);
    EXPECT_EQ(request("HostGetnWBZ").i4_value(), 2);
}

TEST_F(WorkBufferTest, SelectedDataInTheDrawingIsDeletedByDate) {
    three_lines_two_selected();
    request("HostSetDeleteDateSelectedData");
    EXPECT_EQ(xs(drawing().entities), std::vector<double>{2});
}

TEST_F(WorkBufferTest, SelectedEditsInTheBuffer) {
    for (int i = 0; i < 3; ++i)
        request("HostSetLineWBZ", {R(i), R(0), R(i), R(1)});
    drawing().work.update(2, [](host::Entity& e) { e.rec.flag |= Record::kSelected; });
    // Events of the work buffer's selection, which no request raises.
    int32_t count = 0, start = 0;
    send(host::ev::ZolWBZGetnSelect, {Variant::ref(count)});
    EXPECT_EQ(count, 1);
    double dx = 5, dy = 0, dz = 0;
    send(host::ev::ZolWBZMoveSelectedData,
         {Variant::ref(dx), Variant::ref(dy), Variant::ref(dz), Variant::ref(start)});
    EXPECT_EQ(xs(drawing().work), (std::vector<double>{0, 1, 7}));
    EXPECT_TRUE(ask("HostDeleteDataWBZ", {L(2)}));
    EXPECT_FALSE(ask("HostDeleteDataWBZ", {L(2)}));
    request("HostPackDataWBZ");
    EXPECT_EQ(drawing().work.size(), 2u);
}
