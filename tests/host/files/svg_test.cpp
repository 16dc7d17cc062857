// The drawing as an SVG sheet, read back with a small XML reader: the page is the paper in
// millimetres whatever lies off it, each kind of entity at its place on the paper in its
// layer's group, with its colour, pen width and dash pattern, texts with their size, width
// factor, font, anchor and content, and nothing of what is deleted, hidden or unusable.
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "host/files/svg.h"
#include "tests/host/host_fixture.h"
#include "tests/platform/test_support.h"

using host_test::HostTest;
using host_test::TempDir;

namespace {

struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string text;

    double num(const std::string& attr) const {
        auto it = attrs.find(attr);
        if (it == attrs.end()) {
            ADD_FAILURE() << name << " has no " << attr;
            return NAN;
        }
        return std::stod(it->second);
    }
    std::string at(const std::string& attr) const {
        auto it = attrs.find(attr);
        return it == attrs.end() ? "" : it->second;
    }
};

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const size_t end = s.find(';', i);
        const std::string entity = s.substr(i + 1, end - i - 1);
        static const std::map<std::string, char> known = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        auto it = known.find(entity);
        if (end == std::string::npos || it == known.end()) {
            ADD_FAILURE() << "unknown entity at " << s.substr(i, 10);
            return out;
        }
        out += it->second;
        i = end;
    }
    return out;
}

// The elements of a document in order, with their attributes and text; fails the test
// when tags do not nest.
std::vector<Element> parse(const std::string& xml) {
    std::vector<Element> all;
    std::vector<size_t> open;
    size_t i = 0;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            const size_t next = xml.find('<', i);
            const std::string text = xml.substr(i, next - i);
            if (!open.empty()) all[open.back()].text += unescape(text);
            i = next;
            continue;
        }
        const size_t close = xml.find('>', i);
        if (close == std::string::npos) {
            ADD_FAILURE() << "unclosed tag";
            break;
        }
        std::string tag = xml.substr(i + 1, close - i - 1);
        i = close + 1;
        if (tag[0] == '?') continue;
        if (tag[0] == '/') {
            if (open.empty() || all[open.back()].name != tag.substr(1)) {
                ADD_FAILURE() << "unbalanced </" << tag.substr(1) << ">";
                break;
            }
            open.pop_back();
            continue;
        }
        const bool empty = tag.back() == '/';
        if (empty) tag.pop_back();
        Element e;
        std::istringstream in(tag);
        in >> e.name;
        size_t p = e.name.size();
        while ((p = tag.find('=', p)) != std::string::npos) {
            size_t k = p;
            while (k > 0 && tag[k - 1] != ' ')
                --k;
            const size_t q1 = tag.find('"', p), q2 = tag.find('"', q1 + 1);
            e.attrs[tag.substr(k, p - k)] = unescape(tag.substr(q1 + 1, q2 - q1 - 1));
            p = q2 + 1;
        }
        all.push_back(std::move(e));
        if (!empty) open.push_back(all.size() - 1);
    }
    EXPECT_TRUE(open.empty()) << "unclosed elements";
    return all;
}

std::vector<Element> of_class(const std::vector<Element>& all, const std::string& cls) {
    std::vector<Element> out;
    for (const auto& e : all) {
        if (e.at("class") == cls) out.push_back(e);
    }
    return out;
}

// The numbers in a text such as "translate(1 -2.5) rotate(90)", in order.
std::vector<double> numbers(const std::string& s) {
    std::vector<double> out;
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p < end) {
        const bool starts =
            std::isdigit(static_cast<unsigned char>(*p)) ||
            (*p == '-' && p + 1 < end && std::isdigit(static_cast<unsigned char>(p[1])));
        if (!starts) {
            ++p;
            continue;
        }
        double v = 0;
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) break;
        out.push_back(v);
        p = next;
    }
    return out;
}

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class SvgTest : public HostTest {
  protected:
    // Paper A3 landscape at 1:500, set up as the plot does it.
    void a3_at_500() {
        int32_t direction = 0, type = 4;
        double ox = 0, oy = 297 * 500.0, scale = 1 / 500.0;
        ctl->HostSetPaperDirection(direction);
        ctl->HostSetPaperType(type);
        ctl->HostSetPaperOrg(ox, oy);
        ctl->HostSetPlotScale(scale);
    }
    // A text in the current text style, or with its own character width and font.
    void add_text(const char* text, double x, double y, int16_t genten, double kaiten,
                  double width = 0, const char* font = nullptr) {
        ctl->HostGetCurrentTextAtr();
        if (width > 0) rec().ts_haba = width;
        if (font) rec().ts_Fontname = font;
        rec().id = 5;
        rec().text = text;
        rec().x1 = x;
        rec().y1 = y;
        rec().genten = genten;
        rec().Kaiten = kaiten;
        rec().color = 4;
        add_and_draw();
    }
    std::vector<Element> written() {
        TempDir dir;
        const auto file = dir.path() / "plot.svg";
        host.write_svg(file);
        return parse(read_file(file));
    }
};

TEST_F(SvgTest, HoldsWhatWasPlottedAtItsPlaceOnThePaper) {
    a3_at_500();
    rec().color = 2;
    rec().width = 4;  // 0.35 mm
    rec().ltype = 2;  // dashes of 3 mm, gaps of 1 mm
    rec().id = 1;
    rec().x1 = 105000;
    rec().y1 = 74250;
    add_and_draw();
    rec().id = 3;
    rec().r = 300;
    add_and_draw();
    rec().id = 2;
    rec().x2 = 105375;
    rec().y2 = 74250;
    add_and_draw();
    add_text("No.1", 105350, 74600, 0, 0);
    // 80 % as wide as high.
    add_text("<12.50> & \xff", 105350, 73900, 8, 90, 2, "IPAexGothic");
    // Neither a deleted entity nor one at a position that is no number is drawn.
    rec().id = 1;
    rec().x1 = 1;
    int32_t gone = add_and_draw();
    request("HostDeleteData", {host_test::L(gone)});
    rec().x1 = std::nan("");
    add_and_draw();

    const auto all = written();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].name, "svg");
    EXPECT_EQ(all[0].at("xmlns"), "http://www.w3.org/2000/svg");
    // The page is the paper at 1:1.
    EXPECT_EQ(all[0].at("width"), "420mm");
    EXPECT_EQ(all[0].at("height"), "297mm");
    EXPECT_EQ(numbers(all[0].at("viewBox")), (std::vector<double>{0, 0, 420, 297}));
    const auto paper = of_class(all, "paper");
    ASSERT_EQ(paper.size(), 1u);
    EXPECT_EQ(paper[0].num("x"), 0);
    EXPECT_EQ(paper[0].num("y"), 0);
    EXPECT_EQ(paper[0].num("width"), 420);
    EXPECT_EQ(paper[0].num("height"), 297);

    // Paper millimetres from the upper-left corner: the point is the paper's middle.
    const auto points = of_class(all, "point");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].num("cx"), 210);
    EXPECT_EQ(points[0].num("cy"), 148.5);
    EXPECT_EQ(points[0].at("fill"), "#ff0000");  // colour 2, its high byte dropped

    const auto circles = of_class(all, "circle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].num("cx"), 210);
    EXPECT_EQ(circles[0].num("r"), 0.6);
    EXPECT_EQ(circles[0].num("stroke-width"), 0.35);
    EXPECT_EQ(circles[0].at("stroke-dasharray"), "3 1");

    const auto lines = of_class(all, "line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(numbers(lines[0].at("x1") + " " + lines[0].at("y1") + " " + lines[0].at("x2") + " " +
                      lines[0].at("y2")),
              (std::vector<double>{210, 148.5, 210.75, 148.5}));
    EXPECT_EQ(lines[0].at("stroke"), "#ff0000");

    const auto texts = of_class(all, "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "No.1");
    EXPECT_EQ(numbers(texts[0].at("transform")), (std::vector<double>{210.7, 147.8, 0}));
    EXPECT_EQ(texts[0].num("font-size"), 2.5);  // the host's height, on paper
    EXPECT_EQ(texts[0].at("text-anchor"), "start");
    EXPECT_EQ(texts[0].at("dy"), "-0.2em");  // bottom on the point
    EXPECT_EQ(texts[0].at("fill"), "#0000ff");
    EXPECT_EQ(texts[0].at("font-family"), "'ゴシック', sans-serif");
    EXPECT_EQ(texts[1].text, "<12.50> & \xef\xbf\xbd");
    // Turned a quarter counter-clockwise on the paper, narrowed to its width factor.
    EXPECT_EQ(numbers(texts[1].at("transform")), (std::vector<double>{210.7, 149.2, -90, 0.8, 1}));
    EXPECT_EQ(texts[1].at("font-family"), "'IPAexGothic', sans-serif");
    EXPECT_EQ(texts[1].at("text-anchor"), "start");
    EXPECT_EQ(texts[1].at("dy"), "0.8em");  // top on the point
}

TEST_F(SvgTest, ThePageIsThePaperWhateverLiesOffIt) {
    struct Case {
        int32_t type, direction;
        const char *width, *height;
    };
    const Case cases[] = {{1, 0, "1189mm", "841mm"}, {2, 1, "594mm", "841mm"},
                          {3, 0, "594mm", "420mm"},  {4, 1, "297mm", "420mm"},
                          {5, 0, "297mm", "210mm"},  {5, 1, "210mm", "297mm"}};
    for (const Case& c : cases) {
        host::Drawing& d = drawing();
        d.paper_type = c.type;
        d.paper_direction = c.direction;
        d.paper_org_x = 100;
        d.paper_org_y = 500;
        d.plot_scale = 0.5;
        const auto all = parse(host::to_svg(d));
        EXPECT_EQ(all[0].at("width"), c.width) << c.type;
        EXPECT_EQ(all[0].at("height"), c.height) << c.type;
        const auto paper = of_class(all, "paper");
        ASSERT_EQ(paper.size(), 1u);
        EXPECT_EQ(paper[0].at("width") + "mm", c.width);
    }
    // A point far off the paper is kept, off the page, and leaves the page as it was.
    const std::string before = host::to_svg(drawing());
    rec().id = 1;
    rec().x1 = -1e6;
    rec().y1 = 1e6;
    add_and_draw();
    const auto all = parse(host::to_svg(drawing()));
    EXPECT_EQ(all[0].at("width"), "210mm");
    EXPECT_EQ(all[0].at("viewBox"), parse(before)[0].at("viewBox"));
    const auto points = of_class(all, "point");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].num("cx"), (-1e6 - 100) * 0.5);
    EXPECT_EQ(points[0].num("cy"), (500 - 1e6) * 0.5);
}

TEST_F(SvgTest, OneGroupPerLayerNamedAfterIt) {
    int32_t layer = 7;
    std::string name = "境界点 & <7>";
    ctl->HostSetLayerName(layer, name);
    for (int32_t l : {7, 3, 7, 200}) {
        rec().Layer = l;
        rec().id = 1;
        rec().x1 = l;
        add_and_draw();
    }
    request("HostLayerOn", {host_test::L(200), host_test::L(0), host_test::B(false)});
    const std::string svg = host::to_svg(drawing());
    const auto all = parse(svg);
    std::vector<std::string> groups, titles;
    for (const auto& e : all) {
        if (e.name == "g") groups.push_back(e.at("id"));
        if (e.name == "title") titles.push_back(e.text);
    }
    // In layer order, each holding its own entities; the hidden layer 200 is not drawn.
    EXPECT_EQ(groups, (std::vector<std::string>{"layer3", "layer7"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"レイヤ3", "境界点 & <7>"}));
    const size_t g3 = svg.find("id=\"layer3\""), g7 = svg.find("id=\"layer7\"");
    EXPECT_LT(svg.find("cx=\"3\""), g7);
    EXPECT_GT(svg.find("cx=\"3\""), g3);
    EXPECT_EQ(svg.find("cx=\"200\""), std::string::npos);
    EXPECT_EQ(of_class(all, "point").size(), 3u);
}

TEST_F(SvgTest, TextAnchorFollowsTheReferenceCode) {
    struct Case {
        int16_t genten;
        const char* anchor;
        const char* shift;  // bottom, middle or top of the text on the point
    };
    const Case cases[] = {{0, "start", "-0.2em"}, {1, "middle", "-0.2em"}, {2, "end", "-0.2em"},
                          {4, "start", "0.35em"}, {5, "middle", "0.35em"}, {6, "end", "0.35em"},
                          {8, "start", "0.8em"},  {9, "middle", "0.8em"},  {10, "end", "0.8em"},
                          {3, "start", "-0.2em"}, {12, "start", "-0.2em"}, {-1, "start", "-0.2em"}};
    for (const auto& c : cases)
        add_text("T", 0, 0, c.genten, 0);
    const auto texts = of_class(parse(host::to_svg(drawing())), "text");
    ASSERT_EQ(texts.size(), std::size(cases));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].at("text-anchor"), cases[i].anchor) << cases[i].genten;
        EXPECT_EQ(texts[i].at("dy"), cases[i].shift) << cases[i].genten;
    }
}

TEST_F(SvgTest, FailedWriteIsReportedAndLeavesNothing) {
    TempDir dir;
    EXPECT_THROW(host.write_svg(dir.path() / "missing" / "plot.svg"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    std::ofstream(dir.path() / "plot.svg") << "old";
    {
        test_support::FileSizeLimit limit(512);
        for (int i = 0; i < 100; ++i)
            add_text("a text to fill the file", 0, 0, 0, 0);
        EXPECT_THROW(host.write_svg(dir.path() / "plot.svg"), std::runtime_error);
    }
    EXPECT_EQ(read_file(dir.path() / "plot.svg"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(SvgTest, ArcsSegmentsDimensionsAndHiddenLayers) {
    using host_test::B;
    using host_test::L;
    using host_test::R;
    // The default paper: A3 at 1:1, its upper-left corner at 0, 297; a drawing point x, y
    // lies at x, 297 - y on the page.
    struct Arc {
        double x, y, r, s, e;
        std::vector<double> path;  // M x y, then A rx ry rotation large sweep x y per part
    };
    const double c60 = 3 * std::sqrt(3.0) / 2;
    const Arc arcs[] = {
        {10, 0, 5, 0, 90, {15, 297, 5, 5, 0, 0, 0, 10, 292}},
        // Through 0: from 300 to 60, a third of a turn.
        {0, 0, 3, 300, 60, {1.5, 297 + c60, 3, 3, 0, 0, 0, 1.5, 297 - c60}},
        {0, 0, 4, 0, 270, {4, 297, 4, 4, 0, 1, 0, 0, 301}},
        // Ends that meet: a whole turn in two halves.
        {0, 0, 2, 0, 0, {2, 297, 2, 2, 0, 0, 0, -2, 297, 2, 2, 0, 0, 0, 2, 297}},
    };
    for (const auto& a : arcs)
        request("HostCreateArc", {R(a.x), R(a.y), R(a.r), R(a.s), R(a.e)});
    request("HostCreateDimLine", {L(7), R(0), R(0), R(5), R(5)});
    rec().id = 10;
    rec().x1 = 1;
    rec().x2 = 2;
    add_and_draw();
    request("HostSetCLayer", {L(9)});
    request("HostCreatePoint", {R(1), R(1)});
    request("HostLayerOn", {L(9), L(0), B(false)});

    const auto all = parse(host::to_svg(drawing()));
    const auto paths = of_class(all, "arc");
    ASSERT_EQ(paths.size(), std::size(arcs));
    for (size_t i = 0; i < paths.size(); ++i) {
        const auto got = numbers(paths[i].at("d"));
        ASSERT_EQ(got.size(), arcs[i].path.size()) << paths[i].at("d");
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], arcs[i].path[k], 1e-4) << i << ": " << paths[i].at("d");
        EXPECT_EQ(paths[i].at("fill"), "");
    }
    const auto lines = of_class(all, "line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("data-dimension"), "7");
    const auto segments = of_class(all, "segment");
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].num("x2"), 2);
    EXPECT_EQ(segments[0].at("data-dimension"), "");
    EXPECT_TRUE(of_class(all, "point").empty());  // on the hidden layer
}
