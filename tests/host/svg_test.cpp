// The drawing as SVG, read back with a small XML reader: the paper frame where the plot
// put the paper, each kind of entity at its drawing coordinates, texts with their size,
// anchor and content, and nothing of what is deleted or unusable.
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "host/svg.h"
#include "host_fixture.h"

using host_test::HostTest;
using host_test::TempDir;

namespace {

// One parsed element: its tag name, its attributes with values already unescaped, and the
// unescaped text directly inside it, with pieces between child tags joined in order.
struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string text;

    // When the attribute is missing, records a non-fatal failure and returns NaN, so any equality
    // check on the result fails too; a value that is not a number makes std::stod throw.
    double num(const std::string& attr) const {
        auto it = attrs.find(attr);
        if (it == attrs.end()) {
            ADD_FAILURE() << name << " has no " << attr;
            return NAN;
        }
        return std::stod(it->second);
    }
    // Gives an empty string for a missing attribute, which is how the tests check that an
    // attribute is absent.
    std::string at(const std::string& attr) const {
        auto it = attrs.find(attr);
        return it == attrs.end() ? "" : it->second;
    }
};

// Replaces only the five named XML entities; anything else after '&', numeric references included,
// fails the test and returns what was decoded so far. Example: "a &lt;b&gt;" becomes "a <b>".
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
        // Resumes at the ';', which the loop's increment then steps past.
        i = end;
    }
    return out;
}

// The elements of a document in order, with their attributes and text; fails the test
// when tags do not nest.
std::vector<Element> parse(const std::string& xml) {
    std::vector<Element> all;
    // Indices into all of the elements still open, innermost last; indices rather than references
    // because push_back may move the elements.
    std::vector<size_t> open;
    size_t i = 0;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            // Text up to the next tag goes to the innermost open element and is dropped outside
            // the root; with no further '<', next is npos, the rest is taken and the loop ends.
            const size_t next = xml.find('<', i);
            const std::string text = xml.substr(i, next - i);
            if (!open.empty()) all[open.back()].text += unescape(text);
            i = next;
            continue;
        }
        // A tag ends at the first '>', so values must arrive here with '>' escaped.
        const size_t close = xml.find('>', i);
        if (close == std::string::npos) {
            ADD_FAILURE() << "unclosed tag";
            break;
        }
        std::string tag = xml.substr(i + 1, close - i - 1);
        i = close + 1;
        if (tag[0] == '?') continue;
        if (tag[0] == '/') {
            // A closing tag must name the innermost open element; otherwise parsing stops after a
            // failure.
            if (open.empty() || all[open.back()].name != tag.substr(1)) {
                ADD_FAILURE() << "unbalanced </" << tag.substr(1) << ">";
                break;
            }
            open.pop_back();
            continue;
        }
        // A self-closing tag becomes an element but is never pushed on the open stack.
        const bool empty = tag.back() == '/';
        if (empty) tag.pop_back();
        Element e;
        std::istringstream in(tag);
        in >> e.name;
        size_t p = e.name.size();
        // Each '=' after the name starts an attribute: its name runs back to the preceding space
        // and its value lies between the next two double quotes. Jumping past the closing quote
        // keeps an '=' inside a value from starting another attribute.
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
    // A number starts at a digit or at a '-' right before one; letters, brackets, spaces and a
    // leading '.' are skipped. So "M 15 0 A 5 5 0 0 1 10 5" gives nine numbers, the arc flags
    // included.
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
        // A failing from_chars, for example out of range, ends the scan with the numbers found so
        // far.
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
        // The origin is the paper's upper-left corner in drawing units: 297 times 500 is 148500,
        // so the 420 by 297 sheet spans 0..210000 across and 0..148500 up. The scale is paper
        // length per drawing unit.
        double ox = 0, oy = 297 * 500.0, scale = 1 / 500.0;
        ctl->HostSetPaperDirection(direction);
        ctl->HostSetPaperType(type);
        ctl->HostSetPaperOrg(ox, oy);
        ctl->HostSetPlotScale(scale);
    }
    void add_text(const char* text, double x, double y, int16_t genten, double kaiten) {
        // Starts from what HostGetCurrentTextAtr leaves in the shared record, so the host's text
        // height stays, then sets content, point, reference code, angle and colour.
        ctl->HostGetCurrentTextAtr();
        rec().text = text;
        rec().x1 = x;
        rec().y1 = y;
        rec().genten = genten;
        rec().Kaiten = kaiten;
        rec().color = 4;
        add_and_draw();
    }
    std::vector<Element> written() {
        // The folder and its file are removed when this returns, after the file has been read and
        // parsed.
        TempDir dir;
        const auto file = dir.path() / "plot.svg";
        host.write_svg(file);
        return parse(read_file(file));
    }
};

TEST_F(SvgTest, HoldsWhatWasPlotted) {
    a3_at_500();
    // The shared record keeps its fields between adds: the point, circle and line share x1, y1,
    // and only the fields that change are set.
    rec().color = 2;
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
    // Characters XML must escape, and the lone byte 0xFF, which is not valid UTF-8; the check
    // below expects the escapes to come back unchanged and that byte to be replaced.
    add_text("<12.50> & \xff", 105350, 73900, 8, 90);
    // Neither a deleted entity nor one at a position that is no number is drawn.
    rec().id = 1;
    rec().x1 = 1;
    // The returned position indexes drawing().entities, so the entity is marked deleted after it
    // was added and drawn.
    int32_t gone = add_and_draw();
    drawing().entities[static_cast<size_t>(gone)].deleted = true;
    rec().x1 = std::nan("");
    add_and_draw();

    const auto all = written();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].name, "svg");
    EXPECT_EQ(all[0].at("xmlns"), "http://www.w3.org/2000/svg");
    std::vector<Element> flips;
    // Exactly one group, whose transform mirrors y; attributes inside keep drawing coordinates, as
    // cx 105000 shows.
    for (const auto& e : all) {
        if (e.name == "g") flips.push_back(e);
    }
    ASSERT_EQ(flips.size(), 1u);
    EXPECT_EQ(flips[0].at("transform"), "scale(1 -1)");

    // The paper: its upper-left corner at the paper origin, its size 420 x 297 at 1:500.
    const auto paper = of_class(all, "paper");
    ASSERT_EQ(paper.size(), 1u);
    // y is the origin's 148500 less the 148500 height, so the frame's lower-left corner sits at 0,
    // 0.
    EXPECT_EQ(paper[0].num("x"), 0);
    EXPECT_EQ(paper[0].num("y"), 0);
    EXPECT_EQ(paper[0].num("width"), 210000);
    EXPECT_EQ(paper[0].num("height"), 148500);

    const auto points = of_class(all, "point");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].num("cx"), 105000);
    EXPECT_EQ(points[0].num("cy"), 74250);
    EXPECT_EQ(points[0].at("fill"), "#ff0000");  // colour 2, its high byte dropped

    const auto circles = of_class(all, "circle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].num("cx"), 105000);
    EXPECT_EQ(circles[0].num("r"), 300);

    const auto lines = of_class(all, "line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(numbers(lines[0].at("x1") + " " + lines[0].at("y1") + " " + lines[0].at("x2") + " " +
                      lines[0].at("y2")),
              (std::vector<double>{105000, 74250, 105375, 74250}));

    const auto texts = of_class(all, "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "No.1");
    // numbers() yields the point, the angle, then 1 and -1, in the transform's order; which
    // function each belongs to is not checked.
    EXPECT_EQ(numbers(texts[0].at("transform")), (std::vector<double>{105350, 74600, 0, 1, -1}));
    EXPECT_EQ(texts[0].num("font-size"), 2.5 * 500);  // the host's height, on paper
    EXPECT_EQ(texts[0].at("text-anchor"), "start");
    EXPECT_EQ(texts[0].at("dy"), "-0.2em");  // bottom on the point
    EXPECT_EQ(texts[0].at("fill"), "#0000ff");
    EXPECT_EQ(texts[1].text, "<12.50> & \xef\xbf\xbd");
    EXPECT_EQ(numbers(texts[1].at("transform")), (std::vector<double>{105350, 73900, 90, 1, -1}));
    EXPECT_EQ(texts[1].at("text-anchor"), "start");
    EXPECT_EQ(texts[1].at("dy"), "0.8em");  // top on the point

    // The view box (y flipped) covers the paper.
    const auto box = numbers(all[0].at("viewBox"));
    ASSERT_EQ(box.size(), 4u);
    // The box is x, y, width, height; each bound must lie strictly outside the paper, which after
    // the flip spans 0..210000 across and -148500..0 in y.
    EXPECT_LT(box[0], 0);
    EXPECT_GT(box[0] + box[2], 210000);
    EXPECT_LT(box[1], -148500);
    EXPECT_GT(box[1] + box[3], 0);
}

TEST_F(SvgTest, PaperFrameFollowsOriginDirectionAndScale) {
    host::Drawing& d = drawing();
    d.paper_type = 5;
    d.paper_direction = 1;
    d.paper_org_x = 100;
    d.paper_org_y = 500;
    d.plot_scale = 0.5;
    const auto paper = of_class(parse(host::to_svg(d)), "paper");
    ASSERT_EQ(paper.size(), 1u);
    // y is the origin less the height: 297 / 0.5 is 594, so 500 - 594 = -94; width is 210 / 0.5 =
    // 420.
    EXPECT_EQ(paper[0].num("x"), 100);
    EXPECT_EQ(paper[0].num("y"), 500 - 297 / 0.5);
    EXPECT_EQ(paper[0].num("width"), 210 / 0.5);
    EXPECT_EQ(paper[0].num("height"), 297 / 0.5);
}

TEST_F(SvgTest, TextAnchorFollowsTheReferenceCode) {
    struct Case {
        int16_t genten;
        const char* anchor;
        const char* shift;  // bottom, middle or top of the text on the point
    };
    // The table follows code = 4 × row + column, columns 0, 1, 2 giving start, middle, end and
    // rows 0, 1, 2 bottom, middle, top; 9 is row 2, column 1. Codes 3, 12 and -1 must fall back to
    // start and bottom.
    const Case cases[] = {{0, "start", "-0.2em"}, {1, "middle", "-0.2em"}, {2, "end", "-0.2em"},
                          {4, "start", "0.35em"}, {5, "middle", "0.35em"}, {6, "end", "0.35em"},
                          {8, "start", "0.8em"},  {9, "middle", "0.8em"},  {10, "end", "0.8em"},
                          {3, "start", "-0.2em"}, {12, "start", "-0.2em"}, {-1, "start", "-0.2em"}};
    // All texts share one point; the check relies on the SVG listing them in the order they were
    // added.
    for (const auto& c : cases)
        add_text("T", 0, 0, c.genten, 0);
    const auto texts = of_class(parse(host::to_svg(drawing())), "text");
    ASSERT_EQ(texts.size(), std::size(cases));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].at("text-anchor"), cases[i].anchor) << cases[i].genten;
        EXPECT_EQ(texts[i].at("dy"), cases[i].shift) << cases[i].genten;
    }
}

TEST_F(SvgTest, FailedWriteIsReported) {
    TempDir dir;
    EXPECT_THROW(host.write_svg(dir.path() / "missing" / "plot.svg"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST_F(SvgTest, ArcsSegmentsDimensionsAndHiddenLayers) {
    using host_test::B;
    using host_test::L;
    using host_test::R;
    struct Arc {
        double x, y, r, s, e;
        std::vector<double> path;  // M x y, then A rx ry rotation large sweep x y per part
    };
    // 3 × sin 60°: the height of the ±60° ends on radius 3, which lie at x = 3 × cos 60° = 1.5.
    const double c60 = 3 * std::sqrt(3.0) / 2;
    // Traced for the first case: centre (10, 0), radius 5, 0..90 starts at (15, 0) and ends at
    // (10, 5), large flag 0, sweep 1; 0..270 turns more than half a turn, so its large flag is 1.
    const Arc arcs[] = {
        {10, 0, 5, 0, 90, {15, 0, 5, 5, 0, 0, 1, 10, 5}},
        // Through 0: from 300 to 60, a third of a turn.
        {0, 0, 3, 300, 60, {1.5, -c60, 3, 3, 0, 0, 1, 1.5, c60}},
        {0, 0, 4, 0, 270, {4, 0, 4, 4, 0, 1, 1, 0, -4}},
        // Ends that meet: a whole turn in two halves.
        {0, 0, 2, 0, 0, {2, 0, 2, 2, 0, 0, 1, -2, 0, 2, 2, 0, 0, 1, 2, 0}},
    };
    for (const auto& a : arcs)
        request("HostCreateArc", {R(a.x), R(a.y), R(a.r), R(a.s), R(a.e)});
    // The dimension line must carry its 7 as data-dimension; the id 10 record below comes out as a
    // segment without one.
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
            EXPECT_NEAR(got[k], arcs[i].path[k], 1e-9) << i << ": " << paths[i].at("d");
        // Arcs are written with no fill attribute at all.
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
    // The view box holds the arcs: the large one reaches down to -4.
    const auto box = numbers(all[0].at("viewBox"));
    // After the flip y = -4 becomes 4, so the box's far y edge must pass it.
    EXPECT_GT(box[1] + box[3], 4);
}
