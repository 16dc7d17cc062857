// The sheet's drawing rules hold for all three that draw it: the SVG sheet, the PDF print
// and the drawing window draw every line type with the same dashes and place a text by
// every reference point alike. The SVG's are read from what it writes, the print's and the
// window's measured on their pictures.
#include <QImage>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "gui/drawing_window.h"
#include "host/files/pdf.h"
#include "host/files/svg.h"
#include "tests/gui/gui_fixture.h"

namespace gui_test {
namespace {

// The pens of the line types, tenths of a millimetre, and the dashes they are drawn with
// (millimetres): an odd count repeats as a whole.
struct LineTypeCase {
    std::vector<int32_t> pens;
    std::vector<double> drawn;
};
const std::vector<LineTypeCase> kLineTypes = {
    {{}, {}},
    {{40, 20}, {4, 2}},
    {{60, 20, 10, 20}, {6, 2, 1, 2}},
    {{30}, {3, 3}},
    {{50, 20, 10}, {5, 2, 1, 5, 2, 1}},
    {{80, 20, 10, 20, 10}, {8, 2, 1, 2, 1, 8, 2, 1, 2, 1}},
    {{40, 0, 30}, {4, 4}},  // a pen that is not positive ends the pattern
    {{-5, 30}, {}},
};

// A reference point's share of the advance left of the point and its baseline below it
// in ems.
struct AnchorCase {
    int16_t genten;
    double share, baseline;
};
const std::vector<AnchorCase> kAnchors = {
    {-1, 0, -0.2}, {0, 0, -0.2},   {1, 0.5, -0.2}, {2, 1, -0.2}, {3, 0, -0.2},
    {4, 0, 0.35},  {5, 0.5, 0.35}, {6, 1, 0.35},   {8, 0, 0.8},  {9, 0.5, 0.8},
    {10, 1, 0.8},  {11, 0, 0.8},   {12, 0, -0.2},
};

constexpr double kLeft = 10, kRight = 110;  // the lines, paper millimetres
// On the middle of a row of pixels.
double line_y(size_t i) {
    return 10.0625 + 8 * static_cast<double>(i);
}
constexpr double kTextHeight = 6;
double text_x(size_t i) {
    return 120 + 15 * static_cast<double>(i % 6);
}
double text_y(size_t i) {
    return 20 + 15 * static_cast<double>(i / 6);
}

// A drawing on A3 at 1:1 whose drawing units are the paper's millimetres (y up): a line
// per case of line type, a text "H" per reference point.
host::Drawing drawing() {
    host::Drawing d;
    d.paper_type = 4;
    d.paper_direction = 0;
    d.plot_scale = 1;
    d.paper_org_x = 0;
    d.paper_org_y = 297;
    d.frame.style = 0;
    d.widths[0].PenWidth = 10;  // 0.1 mm
    for (size_t i = 0; i < kLineTypes.size(); ++i) {
        d.line_types[i].Pen.fill(0);
        std::copy(kLineTypes[i].pens.begin(), kLineTypes[i].pens.end(),
                  d.line_types[i].Pen.begin());
        host::Record line = d.new_record(host::Record::kLine);
        line.color = 0;
        line.width = 1;
        line.ltype = static_cast<int32_t>(i + 1);
        line.x1 = kLeft;
        line.x2 = kRight;
        line.y1 = line.y2 = 297 - line_y(i);
        d.add(line);
    }
    for (size_t i = 0; i < kAnchors.size(); ++i) {
        host::Record text = d.new_record(host::Record::kText);
        text.color = 0;
        text.text = "H";
        text.dbl[0] = kTextHeight;
        text.genten = kAnchors[i].genten;
        text.x1 = text_x(i);
        text.y1 = 297 - text_y(i);
        d.add(text);
    }
    return d;
}

std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    std::istringstream in(text);
    for (double v; in >> v;)
        out.push_back(v);
    return out;
}

// The dashes as drawn from a written pattern: an odd count repeats as a whole.
std::vector<double> as_drawn(std::vector<double> pattern) {
    if (pattern.size() % 2 == 1) pattern.insert(pattern.end(), pattern.begin(), pattern.end());
    return pattern;
}

constexpr double kZoom = 8;  // pixels a millimetre of the pictures measured

// Measures a picture of the sheet at kZoom: the runs of ink along each line, and where
// the ink of each "H" lies against its reference point (its foot on the baseline, its
// middle half an advance right of where it starts).
void expect_drawn_by_the_rules(const std::string& who, const QImage& picture) {
    ASSERT_FALSE(picture.isNull()) << who;
    const auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width() && y < picture.height() &&
               qGray(picture.pixel(x, y)) < 160;
    };
    for (size_t i = 0; i < kLineTypes.size(); ++i) {
        const int y = static_cast<int>(line_y(i) * kZoom);
        std::vector<double> runs;
        bool on = true;
        int length = 0;
        for (int x = static_cast<int>(kLeft * kZoom); x < static_cast<int>(kRight * kZoom); ++x) {
            const bool here = ink(x, y) || ink(x, y - 1) || ink(x, y + 1);
            if (here == on) {
                ++length;
            } else {
                runs.push_back(length / kZoom);
                on = here;
                length = 1;
            }
        }
        const std::vector<double>& drawn = kLineTypes[i].drawn;
        if (drawn.empty()) {
            EXPECT_TRUE(runs.empty()) << who << ", line type " << i + 1;
            continue;
        }
        // Two whole patterns (the last run of the first is not cut by the line's end).
        ASSERT_GE(runs.size(), 2 * drawn.size()) << who << ", line type " << i + 1;
        for (size_t k = 0; k + 1 < 2 * drawn.size(); ++k)
            EXPECT_NEAR(runs[k], drawn[k % drawn.size()], 0.2)
                << who << ", line type " << i + 1 << ", run " << k;
    }
    struct Ink {
        double left = 1e9, right = -1e9, bottom = -1e9;
        double middle() const { return (left + right) / 2; }
    };
    std::vector<Ink> inks;
    for (size_t i = 0; i < kAnchors.size(); ++i) {
        Ink box;
        const int cx = static_cast<int>(text_x(i) * kZoom);
        const int cy = static_cast<int>(text_y(i) * kZoom);
        for (int y = cy - 50; y <= cy + 50; ++y) {
            for (int x = cx - 50; x <= cx + 50; ++x) {
                if (!ink(x, y)) continue;
                box.left = std::min(box.left, x / kZoom);
                box.right = std::max(box.right, (x + 1) / kZoom);
                box.bottom = std::max(box.bottom, (y + 1) / kZoom);
            }
        }
        inks.push_back(box);
    }
    // Its advance from the left and the right-aligned "H" (genten 0 and 2).
    const double middle_left = inks[1].middle() - text_x(1);
    const double advance = middle_left - (inks[3].middle() - text_x(3));
    ASSERT_GT(advance, 2) << who;
    for (size_t i = 0; i < kAnchors.size(); ++i) {
        const AnchorCase& a = kAnchors[i];
        EXPECT_NEAR(inks[i].middle() - text_x(i), middle_left - a.share * advance, 0.25)
            << who << ", genten " << a.genten;
        EXPECT_NEAR(inks[i].bottom - text_y(i), a.baseline * kTextHeight, 0.25)
            << who << ", genten " << a.genten;
    }
}

TEST(SheetRules, TheSvgSheetThePrintAndTheWindowDrawEveryLineTypeAndReferencePointAlike) {
    const host::Drawing d = drawing();

    // The SVG sheet: the dash array of each line, the anchor and shift of each text.
    const std::string svg = host::to_svg(d);
    {
        std::vector<std::vector<double>> dashes;
        const std::regex line("<line class=\"line\"[^>]*?(stroke-dasharray=\"([^\"]*)\")?/>");
        for (std::sregex_iterator it(svg.begin(), svg.end(), line), end; it != end; ++it)
            dashes.push_back(as_drawn(numbers((*it)[2].str())));
        ASSERT_EQ(dashes.size(), kLineTypes.size());
        for (size_t i = 0; i < kLineTypes.size(); ++i)
            EXPECT_EQ(dashes[i], kLineTypes[i].drawn) << "SVG, line type " << i + 1;
        std::vector<std::pair<std::string, std::string>> anchors;
        const std::regex text("text-anchor=\"([a-z]+)\" dy=\"([-0-9.]+)em\"");
        for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it)
            anchors.emplace_back((*it)[1].str(), (*it)[2].str());
        ASSERT_EQ(anchors.size(), kAnchors.size());
        for (size_t i = 0; i < kAnchors.size(); ++i) {
            const AnchorCase& a = kAnchors[i];
            EXPECT_EQ(anchors[i].first, a.share == 0   ? "start"
                                        : a.share == 1 ? "end"
                                                       : "middle")
                << "SVG, genten " << a.genten;
            EXPECT_DOUBLE_EQ(std::stod(anchors[i].second), a.baseline)
                << "SVG, genten " << a.genten;
        }
    }

    // The print and the window, measured alike on their pictures.
    if (host::pdf::available()) {
        test_support::TempDir dir;
        const auto pdf = dir.path() / "sheet.pdf";
        host::pdf::print(d, pdf);
        const std::string command = "pdftoppm -r " + std::to_string(kZoom * 25.4) +
                                    " -singlefile '" + pdf.string() + "' '" + pdf.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        expect_drawn_by_the_rules("print", QImage(QString::fromStdString(pdf.string() + ".ppm")));
    }
    gui::DrawingWindow w(d);
    w.resize(2000, 1200);
    w.show();
    w.zoom(kZoom, {0, 0});
    expect_drawn_by_the_rules("window", w.picture());
}

}  // namespace
}  // namespace gui_test
