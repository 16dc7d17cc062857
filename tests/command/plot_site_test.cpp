// End to end without the dialogs: the sample site read from its text table and from its
// SIMA file, handed over to the point table as the table step does, and plotted into the
// reference host's drawing; both give the same drawing, every entity drawn once, on the
// paper, and the drawing written as SVG.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/readers/sima.h"
#include "command/readers/text_table.h"
#include "command/user_command.h"
#include "host/files/svg.h"
#include "platform/runtime/numtext.h"
#include "platform/text/chars.h"
#include "plot_host.h"
#include "sample_site.h"
#include "tests/platform/test_support.h"

using command::mod_base;
using command::PointTable;
using command_test::centre_origin;
using command_test::hand_over;
using command_test::kExamples;
using command_test::PlotTest;
namespace UserCommand = command::UserCommand;

namespace {

struct Shape {
    int32_t id;
    double x1, y1, r;
    std::string text;
    bool operator==(const Shape&) const = default;
};

std::vector<Shape> shapes_of(const host::Drawing& d) {
    std::vector<Shape> out;
    for (const host::Entity& e : d.entities)
        out.push_back({e.rec.id, e.rec.x1, e.rec.y1, e.rec.r, e.rec.text});
    return out;
}

TEST_F(PlotTest, TheSampleSiteFromBothFilesGivesOneDrawing) {
    const auto table = command::readers::read_text_table(kExamples / "site.csv");
    ASSERT_EQ(table.columns(), 5);
    const int32_t points = table.rows();
    ASSERT_GT(points, 20);

    hand_over(table);
    centre_origin();
    mod_base().gRotationAngle = 15;
    ASSERT_TRUE(UserCommand::PlotPoints());
    const host::Drawing from_text = host.drawing();

    standard_state();
    host.drawing() = host::Drawing();
    host.drawing().text_style = from_text.text_style;
    command::SimaPoints records;
    ASSERT_EQ(command::ModSima::ReadSimaFile((kExamples / "site.sim").string(), records),
              points - 1);
    hand_over(records);
    centre_origin();
    mod_base().gRotationAngle = 15;
    ASSERT_TRUE(UserCommand::PlotPoints());
    EXPECT_TRUE(boxes().empty());

    // The same entities in the same places: an empty elevation (left empty in both files)
    // draws no label either way.
    EXPECT_EQ(shapes_of(host.drawing()), shapes_of(from_text));

    const host::Drawing& d = host.drawing();
    // One group per point and one for the origin; every entity stamped and drawn once.
    EXPECT_EQ(d.groups.size(), static_cast<size_t>(points) + 1);
    for (const host::Entity& e : d.entities) {
        EXPECT_GT(e.created, 0);
        EXPECT_EQ(e.draws, 1);
    }
    // Per point a circle and a name; the origin's cross and three texts.
    const auto count_id = [&](int32_t id) {
        return std::count_if(d.entities.begin(), d.entities.end(),
                             [&](const host::Entity& e) { return e.rec.id == id; });
    };
    EXPECT_EQ(count_id(3), points);
    EXPECT_EQ(count_id(2), 4);
    EXPECT_GE(count_id(5), points + 3);
    // Everything lies on the A3 paper, and the view shows the paper.
    const double left = d.paper_org_x, top = d.paper_org_y;
    const double right = left + 420 / d.plot_scale, bottom = top - 297 / d.plot_scale;
    for (const host::Entity& e : d.entities) {
        EXPECT_TRUE(e.rec.x1 > left && e.rec.x1 < right && e.rec.y1 > bottom && e.rec.y1 < top)
            << e.rec.text << " at " << e.rec.x1 << ", " << e.rec.y1;
    }
    EXPECT_EQ(d.window.x1, left);
    EXPECT_EQ(d.window.x2, right);
    EXPECT_EQ(d.window.y1, bottom);
    EXPECT_EQ(d.window.y2, top);

    test_support::TempDir dir;
    host.write_svg(dir / "site.svg");
    const std::string svg = test_support::read_bytes(dir / "site.svg");
    EXPECT_NE(svg.find("class=\"paper\""), std::string::npos);
    EXPECT_NE(svg.find("基準点A"), std::string::npos);
}

}  // namespace
