// The host's current attributes, layer switches and stack, and the numbers it hands out:
// values kept within the host's tables, hidden layers left out of the drawing's picture
// and searches, the layer stack restoring what it kept.
#include <cmath>

#include "host/files/svg.h"
#include "tests/host/host_fixture.h"

using namespace host_test;
using platform::com::Variant;

namespace {

class LayersTest : public HostTest {
  protected:
    // Makes the given layer current, then draws a vertical line from (x,0) to (x,10) on it and
    // answers the new entity's number.
    int32_t line_on(int32_t layer, double x) {
        request("HostSetCLayer", {L(layer)});
        return request("HostCreateLine", {R(x), R(0), R(x), R(10)}).i4_value();
    }
    // Searches at (x,5), halfway up such a line, with no selection filter, locked layers not
    // skipped, within the search distance, from position 0 and without package; -1 means nothing
    // was found.
    int32_t search_at(double x) {
        return request("HostSearchPrimitive", {R(x), R(5), I(0), I(0), B(true), L(0), B(false)})
            .i4_value();
    }
};

}  // namespace

TEST_F(LayersTest, CurrentAttributesStayWithinTheHostsTables) {
    struct Case {
        const char* what;
        Variant good, bad;
    };
    // Each row sets a good value and then a bad one, and the getter must still answer the good
    // one; the two CLayer rows leave layer 1 current, since 0 is refused after 1.
    const Case cases[] = {{"CLayer", L(200), L(201)},   {"CLayer", L(1), L(0)},
                          {"CColor", L(255), L(256)},   {"CLType", L(16), L(0)},
                          {"CWidth", L(3), L(17)},      {"CGroup", L(4), L(-1)},
                          {"CSegment", L(0), L(-2)},    {"CFillColor", L(8), L(-1)},
                          {"CHeight", R(-1.5), R(NAN)}, {"CThickness", R(2), R(INFINITY)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        request(std::string("HostSet") + c.what, {c.good});
        request(std::string("HostSet") + c.what, {c.bad});
        const Variant got = request(std::string("HostGet") + c.what);
        // The good value's type picks the reader: rows built with R() compare as doubles, the rest
        // as 32-bit integers.
        if (c.good.type() == platform::com::VT_R8) {
            EXPECT_EQ(got.r8_value(), c.good.r8_value());
        } else {
            EXPECT_EQ(got.i4_value(), c.good.i4_value());
        }
    }
    request("HostSetCFillRGB", {L(-1)});
    EXPECT_EQ(request("HostGetCFillRGB").i4_value(), -1);
    // New primitives take them.
    const int32_t n = request("HostCreatePoint", {R(0), R(0)}).i4_value();
    const host::Record& r = drawing().entities.at(static_cast<size_t>(n)).rec;
    EXPECT_EQ(r.Layer, 1);
    EXPECT_EQ(r.color, 255);
    EXPECT_EQ(r.ltype, 16);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.group, 4);
    EXPECT_EQ(r.fillcolor, 8);
    EXPECT_EQ(r.fillrgb, -1);
    EXPECT_EQ(r.H, -1.5);
    EXPECT_EQ(r.t, 2);
}

TEST_F(LayersTest, HiddenLayersAreNeitherDrawnNorFound) {
    line_on(4, 0);
    line_on(5, 20);
    EXPECT_EQ(search_at(0.5), 0);
    // Hiding layer 4 answers true and refreshes the drawing once.
    EXPECT_TRUE(ask("HostLayerOn", {L(4), L(0), B(true)}));
    EXPECT_EQ(drawing().refreshes, 1);
    EXPECT_FALSE(ask("HostAskLayer", {L(4)}));
    EXPECT_TRUE(ask("HostAskLayer", {L(5)}));
    EXPECT_EQ(search_at(0.5), -1);
    const std::string svg = host::to_svg(drawing());
    EXPECT_EQ(svg.find("x1=\"0\""), std::string::npos);
    EXPECT_NE(svg.find("x1=\"20\""), std::string::npos);
    request("HostAllSelect", {B(true), B(false)});
    EXPECT_EQ(request("HostGetnSelect").i4_value(), 1);

    request("HostAllLayer", {L(1), B(false)});
    EXPECT_TRUE(ask("HostAskLayer", {L(4)}));
    // After HostAllLayerLock with 7, layer 200 reads as locked; HostLayerLock with 0 then answers
    // true and unlocks it.
    request("HostAllLayerLock", {L(7), B(false)});
    EXPECT_TRUE(ask("HostAskLayerLock", {L(200)}));
    EXPECT_TRUE(ask("HostLayerLock", {L(200), L(0), B(false)}));
    EXPECT_FALSE(ask("HostAskLayerLock", {L(200)}));
    // Numbers outside the table.
    EXPECT_FALSE(ask("HostLayerOn", {L(201), L(1), B(false)}));
    EXPECT_FALSE(ask("HostAskLayer", {L(0)}));
}

TEST_F(LayersTest, LayerStackRestoresWhatItKept) {
    EXPECT_FALSE(ask("HostPopLayer"));
    // Layer 3 is hidden before the push; afterwards all layers are switched with 1 and layer 9 is
    // given HostLayerLock with 1, yet after the pop layer 3 reads hidden and layer 9 unlocked.
    request("HostLayerOn", {L(3), L(0), B(false)});
    EXPECT_TRUE(ask("HostPushLayer"));
    request("HostAllLayer", {L(1), B(false)});
    request("HostLayerLock", {L(9), L(1), B(false)});
    EXPECT_TRUE(ask("HostPopLayer"));
    EXPECT_FALSE(ask("HostAskLayer", {L(3)}));
    EXPECT_FALSE(ask("HostAskLayerLock", {L(9)}));
    // The pop left the stack empty, so exactly kStackDepth pushes succeed and one more is refused.
    for (size_t i = 0; i < host::Drawing::kStackDepth; ++i)
        EXPECT_TRUE(ask("HostPushLayer"));
    EXPECT_FALSE(ask("HostPushLayer"));
}

TEST_F(LayersTest, NewNumbersAndTheEndOfTheData) {
    line_on(1, 0);
    line_on(2, 0);
    request("HostCreateArc", {R(0), R(0), R(1), R(0), R(90)});  // on layer 2, two slots
    // Layers 1 and 2 are in use, so asking with 0 answers 3; 150 is free and answered as asked,
    // and 201 lies outside the table and answers 0.
    EXPECT_EQ(request("HostNewLayer", {L(0)}).i4_value(), 3);
    EXPECT_EQ(request("HostNewLayer", {L(150)}).i4_value(), 150);
    EXPECT_EQ(request("HostNewLayer", {L(201)}).i4_value(), 0);
    // The two lines and the arc's two slots fill slots 0 to 3, so the end of the data is 4.
    EXPECT_EQ(request("HostGetiendp").i4_value(), 4);

    EXPECT_EQ(request("HostNewSegment", {L(0)}).i4_value(), 1);
    EXPECT_EQ(request("HostNewSegment", {L(10)}).i4_value(), 10);
    // After 10 has been handed out, a negative ask answers 11, one above it.
    EXPECT_EQ(request("HostNewSegment", {L(-3)}).i4_value(), 11);
    EXPECT_EQ(request("HostNewSegment", {L(INT32_MAX)}).i4_value(), INT32_MAX);
    EXPECT_EQ(request("HostNewSegment", {L(0)}).i4_value(), 0);  // no number left
}
