// The picture box: user scale, current position, text and circles recorded in the units the
// program used, SVG output, clearing, and whether the image outlives a repaint.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "ui/ui.h"

using ui::PictureBox;
using ui::Script;

namespace {

TEST(PictureBox, DrawsInAUserScaleCentredWithYUp) {
    PictureBox p;
    p.SetWidth(6795);
    p.SetHeight(4755);
    double w = p.ScaleWidth(), h = p.ScaleHeight();
    EXPECT_DOUBLE_EQ(w, 6795);
    p.Scale(-w / 2, h / 2, w / 2, -h / 2);
    EXPECT_DOUBLE_EQ(p.ScaleLeft(), -w / 2);
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), -h);

    p.SetCurrentX(100);
    p.SetCurrentY(50);
    p.Print("P<1>");
    EXPECT_DOUBLE_EQ(p.CurrentX(), -w / 2) << "a new line starts at the left edge";
    EXPECT_LT(p.CurrentY(), 50) << "the next line is lower, and y grows upwards";
    p.Circle(100, 50, 30);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 100);

    ASSERT_EQ(p.items().size(), 2u);
    const auto& text = p.items()[0];
    EXPECT_EQ(text.kind, PictureBox::Item::Kind::kText);
    EXPECT_DOUBLE_EQ(text.x, 100);
    EXPECT_DOUBLE_EQ(text.y, 50);
    EXPECT_EQ(p.items()[1].radius, 30);

    std::string svg = p.Svg();
    EXPECT_NE(svg.find("viewBox=\"0 0 6795 4755\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<circle cx=\"3497.5\" cy=\"2327.5\" r=\"30\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(">P&lt;1&gt;</text>"), std::string::npos) << svg;

    // A later scale does not move what was drawn before it.
    p.Scale(0, 0, 1, 1);
    p.Circle(0.5, 0.5, 0.1);
    svg = p.Svg();
    EXPECT_NE(svg.find("<circle cx=\"3497.5\" cy=\"2327.5\""), std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"3397.5\" cy=\"2377.5\" r=\"679.5\""), std::string::npos)
        << svg;

    p.Cls();
    EXPECT_TRUE(p.items().empty());
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_EQ(p.CurrentY(), 0);
    p.ScaleReset();
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), 4755);
}

TEST(PictureBox, SwatchColourAndBadScale) {
    PictureBox p;
    p.SetBackColor(ui::RGB(255, 128, 0));
    EXPECT_NE(p.Svg().find("fill=\"#ff8000\""), std::string::npos);
    EXPECT_THROW(p.Scale(1, 0, 1, 5), platform::runtime::RuntimeError);
    p.SetForeColor(ui::RGB(0, 0, 255));
    p.Line(0, 0, 100, 200);
    EXPECT_NE(p.Svg().find("<line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"200\" stroke=\"#0000ff\""),
              std::string::npos);
}

// A box whose repaint a test can call.
struct Box : PictureBox {
    using PictureBox::repaint;
};

struct Points : PictureBox::LabelledPoints {
    std::vector<std::string> names;
    std::vector<std::array<double, 2>> places;
    size_t size() const override { return names.size(); }
    std::string_view name(size_t i) const override { return names[i]; }
    std::array<double, 2> at(size_t i) const override { return places[i]; }
};

std::string all_items(const PictureBox& p) {
    std::string out = std::to_string(p.item_count()) + " " + p.describe();
    p.for_each_item([&](const PictureBox::ItemRef& it) {
        out += "\n" + std::to_string(static_cast<int>(it.kind)) + " " + std::to_string(it.x) + " " +
               std::to_string(it.y) + " " + std::to_string(it.x2) + " " + std::to_string(it.y2) +
               " " + std::to_string(it.radius) + " " + std::to_string(it.color) + " " +
               std::to_string(it.font_size) + " " + std::string(it.text) + " " +
               std::to_string(it.scale->left) + " " + std::to_string(it.persistent);
    });
    // items() reads the same, in order and by index.
    for (size_t i = 0; i < p.items().size(); ++i) {
        const PictureBox::Item it = p.items()[i];
        out += "|" + std::to_string(it.x) + it.text;
    }
    return out + "\n" + p.Svg();
}

// A run of labelled points reads as its names and circles drawn one by one: the same items
// through every reading, the same picture, the same current position after it, and it goes
// with a repaint as they would.
TEST(PictureBox, LabelledPointsReadAsNamesAndCirclesDrawnOneByOne) {
    auto points = std::make_shared<Points>();
    points->names = {"P1", "測点<2>", ""};
    points->places = {{10, 20}, {-5.5, 7}, {0, 0}};
    for (bool keep : {true, false}) {
        Box one_by_one, at_once;
        for (Box* p : {&one_by_one, &at_once}) {
            p->SetWidth(6000);
            p->SetHeight(4000);
            p->SetAutoRedraw(true);
            p->Line(0, 0, 100, 100);
            p->Scale(-300, 200, 300, -200);
            p->SetForeColor(ui::RGB(0, 0, 255));
            p->SetAutoRedraw(keep);
        }
        for (size_t i = 0; i < points->size(); ++i) {
            one_by_one.SetCurrentX(points->places[i][0]);
            one_by_one.SetCurrentY(points->places[i][1]);
            one_by_one.Print(points->names[i]);
            one_by_one.Circle(points->places[i][0], points->places[i][1], 30);
        }
        at_once.DrawLabelledPoints(points, 30);
        EXPECT_EQ(at_once.CurrentX(), one_by_one.CurrentX());
        EXPECT_EQ(at_once.CurrentY(), one_by_one.CurrentY());
        for (Box* p : {&one_by_one, &at_once}) {
            p->SetAutoRedraw(true);
            p->PSet(1, 2);
        }
        EXPECT_EQ(all_items(at_once), all_items(one_by_one));
        for (Box* p : {&one_by_one, &at_once})
            p->repaint();
        EXPECT_EQ(all_items(at_once), all_items(one_by_one)) << "after a repaint";
        EXPECT_EQ(at_once.item_count(), keep ? 8u : 2u);
    }
    // No points: nothing drawn, the current position stays.
    Box empty;
    empty.SetCurrentX(3);
    empty.DrawLabelledPoints(std::make_shared<Points>(), 30);
    EXPECT_EQ(empty.item_count(), 0u);
    EXPECT_EQ(empty.CurrentX(), 3);
}

// The revision moves with every change of the items and with nothing else, so a view knows
// without reading a million items again whether its picture still holds; item(i) reads
// what the items read in turn give.
TEST(PictureBox, TheRevisionMovesWithTheItemsOnly) {
    auto points = std::make_shared<Points>();
    points->names = {"P1", "P2"};
    points->places = {{10, 20}, {-5.5, 7}};
    Box p;
    p.SetAutoRedraw(true);
    uint64_t last = p.revision();
    const auto moved = [&] {
        const bool did = p.revision() != last;
        last = p.revision();
        return did;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool changes;
    } steps[] = {
        {"print", [&] { p.Print("A"); }, true},
        {"circle", [&] { p.Circle(1, 2, 3); }, true},
        {"line", [&] { p.Line(0, 0, 1, 1); }, true},
        {"point", [&] { p.PSet(4, 5); }, true},
        {"labelled points", [&] { p.DrawLabelledPoints(points, 30); }, true},
        {"reading",
         [&] {
             (void)p.items().size();
             (void)p.TextWidth("abc");
         },
         false},
        {"current position", [&] { p.SetCurrentX(7); }, false},
        {"repaint", [&] { p.repaint(); }, true},
    };
    for (const Step& st : steps) {
        st.act();
        EXPECT_EQ(moved(), st.changes) << st.what;
    }
    ASSERT_EQ(p.item_count(), 8u);
    size_t i = 0;
    for (const PictureBox::Item& it : p.items()) {
        EXPECT_EQ(p.item(i).text, it.text) << i;
        EXPECT_EQ(p.item(i).x, it.x) << i;
        EXPECT_EQ(p.item(i++).kind, it.kind);
    }
    p.Cls();
    EXPECT_TRUE(moved()) << "clear";
}

// A preview drawn while the form loads, on a box that keeps its image and one that does not.
class Preview : public ui::Form {
  public:
    ui::PictureBox Pct{*this, "Pct"};
    ui::PictureBox Scratch{*this, "Scratch"};
    ui::CommandButton cmdDraw{*this, "cmdDraw"};
    ui::CommandButton cmdDialog{*this, "cmdDialog"};
    Preview() : Form("Preview") {
        Pct.SetAutoRedraw(true);
        cmdDraw.Click = [this] {
            Pct.Circle(0, 0, 10);
            Scratch.Circle(0, 0, 10);
        };
        cmdDialog.Click = [] {
            auto inner = std::make_shared<ui::Form>("Inner");
            ui::ShowModal(inner);
        };
    }
    void Form_Load() override {
        Pct.Print("P1");
        Scratch.Print("P1");
    }
};

TEST(PictureBox, OnlyAnAutoRedrawImageOutlivesShowingAndUncovering) {
    Script s = Script()
                   .call("check-shown")
                   .click("Preview", "cmdDraw")
                   .call("check-drawn")
                   .click("Preview", "cmdDialog")
                   .close("Inner")
                   .close("Preview");
    ui::Runtime rt(s);
    auto f = std::make_shared<Preview>();
    std::vector<std::pair<size_t, size_t>> counts;
    auto count = [&] { counts.emplace_back(f->Pct.items().size(), f->Scratch.items().size()); };
    rt.on_call("check-shown", count);
    rt.on_call("check-drawn", count);
    ui::ShowModal(f);
    count();
    std::vector<std::pair<size_t, size_t>> expected = {{1, 0}, {2, 1}, {2, 0}};
    EXPECT_EQ(counts, expected);
}

}  // namespace
