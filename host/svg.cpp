/*
 * Renders a Drawing as SVG text: the paper's outline and every shown, undeleted entity, in the
 * drawing's own units. Writer makes one pass, appending each element to a body string while
 * growing a bounding box. It then wraps the body in a header whose viewBox is that box plus a
 * margin and whose size in millimetres is the box times the plot scale. The body sits in a group
 * flipped by scale(1 -1), so y runs upwards as in the drawing. write_svg saves the text through a
 * temporary file that is renamed over the target.
 */
#include "host/svg.h"

#include "platform/text/xml.h"

#include "host/geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace host {

namespace {

// Line widths and the size of a point's dot, in paper millimetres.
constexpr double kPaperLine = 0.35;
constexpr double kEntityLine = 0.18;
constexpr double kDotRadius = 0.3;
// Keeps the low 24 bits of a colour value and drops the top byte.
constexpr int32_t kColourMask = 0xFFFFFF;

// A number with 12 significant digits (far below a micrometre for any drawing), "." as
// decimal point whatever the locale.
std::string num(double v) {
    // If to_chars fails, the value is written as 0 rather than left out.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::string rgb_text(int32_t value) {
    // The low byte is red, the next green, the third blue: 0x0000FF gives "#ff0000" and 0xFF0000
    // gives "#0000ff".
    const int32_t rgb = value & kColourMask;
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF,
                  (rgb >> 16) & 0xFF);
    return buf;
}

std::string colour(const Drawing& d, int32_t number) {
    // A colour number the drawing does not know is drawn black.
    const ColorEntry* c = d.color(number);
    return rgb_text(c ? c->rgb : 0);
}

const char* anchor(int16_t genten) {
    // The remainder chooses the anchor: genten 6 gives 6 % 4 = 2, "end"; remainders 0, 3 and
    // negative ones anchor at the start.
    switch (genten % 4) {
        case 1:
            return "middle";
        case 2:
            return "end";
        default:
            return "start";
    }
}

// The vertical shift that puts the text's bottom (0..3), middle (4..7) or top (8..) on the
// reference point, in ems from the baseline. A shift rather than a baseline attribute, which
// not every viewer honours.
const char* vertical_shift(int16_t genten) {
    // genten 6 gives 6 / 4 = 1, a shift of 0.35em; any quotient other than 1 or 2 takes -0.2em.
    switch (genten / 4) {
        case 1:
            return "0.35em";
        case 2:
            return "0.8em";
        default:
            return "-0.2em";
    }
}

// paper and every entity method grow box_ as they append elements; run reads the box only after
// all of them are written.
class Writer {
  public:
    explicit Writer(const Drawing& d)
        : d_(d), scale_(std::isfinite(d.plot_scale) && d.plot_scale > 0 ? d.plot_scale : 1) {}

    std::string run() {
        std::string body;
        // The paper goes first, so entities are painted over it.
        paper(body);
        for (const Entity& e : d_.entities) {
            if (!e.deleted && d_.shown(e.rec)) entity(e.rec, body);
        }
        if (box_.empty()) box_.add(geo::Pt{0, 0});
        // The margin is 3% of the larger extent, and at least two paper-line widths. Example at
        // scale 1: a box of 0..100 by 0..50 gives max(3, 1.5, 0.7) = 3, so x = y = -3, w = 106 and
        // h = 56.
        const double margin = std::max(
            {(box_.x2 - box_.x1) * 0.03, (box_.y2 - box_.y1) * 0.03, 2 * kPaperLine / scale_});
        const double x = box_.x1 - margin, y = box_.y1 - margin;
        const double w = box_.x2 - box_.x1 + 2 * margin, h = box_.y2 - box_.y1 + 2 * margin;

        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        // The viewBox's y is -(y + h) because the group flips y: in the example, -(-3 + 56) = -53,
        // which gives "-3 -53 106 56" and a size of 106 by 56 mm.
        out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(w * scale_) +
               "mm\" height=\"" + num(h * scale_) + "mm\" viewBox=\"" + num(x) + " " +
               num(-(y + h)) + " " + num(w) + " " + num(h) + "\">\n";
        out += "<rect x=\"" + num(x) + "\" y=\"" + num(-(y + h)) + "\" width=\"" + num(w) +
               "\" height=\"" + num(h) + "\" fill=\"white\"/>\n";
        out += "<g transform=\"scale(1 -1)\" fill=\"none\" stroke-width=\"" +
               num(kEntityLine / scale_) + "\">\n";
        out += body;
        out += "</g>\n</svg>\n";
        return out;
    }

  private:
    void paper(std::string& out) {
        const auto size = d_.paper_size();
        if (!size || !geo::finite({d_.paper_org_x, d_.paper_org_y})) return;
        const double w = size->width / scale_, h = size->height / scale_;
        // The paper origin is its top-left corner, so the rectangle runs from org_y - h up to
        // org_y.
        const double x = d_.paper_org_x, y = d_.paper_org_y - h;
        box_.add(geo::Pt{x, y});
        box_.add(geo::Pt{x + w, y + h});
        const std::string stroke = d_.frame.style == 0 ? "none" : rgb_text(d_.frame.color);
        out += "<rect class=\"paper\" x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) +
               "\" height=\"" + num(h) + "\" stroke=\"" + stroke + "\" stroke-width=\"" +
               num(kPaperLine / scale_) + "\"/>\n";
    }

    void entity(const Record& r, std::string& out) {
        const std::string c = colour(d_, r.color);
        switch (r.id) {
            case Record::kPoint:
                // An entity with a non-finite coordinate is left out and does not grow the box.
                if (!geo::finite({r.x1, r.y1})) return;
                box_.add(geo::Pt{r.x1, r.y1});
                out += "<circle class=\"point\" cx=\"" + num(r.x1) + "\" cy=\"" + num(r.y1) +
                       "\" r=\"" + num(kDotRadius / scale_) + "\" fill=\"" + c + "\"" +
                       dimension(r) + "/>\n";
                return;
            case Record::kLine:
            case Record::kSegment:
                if (!geo::finite({r.x1, r.y1, r.x2, r.y2})) return;
                box_.add(geo::Pt{r.x1, r.y1});
                box_.add(geo::Pt{r.x2, r.y2});
                out += std::string("<line class=\"") +
                       (r.id == Record::kLine ? "line" : "segment") + "\" x1=\"" + num(r.x1) +
                       "\" y1=\"" + num(r.y1) + "\" x2=\"" + num(r.x2) + "\" y2=\"" + num(r.y2) +
                       "\" stroke=\"" + c + "\"" + dimension(r) + "/>\n";
                return;
            case Record::kArc:
                arc(r, c, out);
                return;
            case Record::kCircle: {
                const double radius = std::fabs(r.r);
                if (!geo::finite({r.x1, r.y1, radius})) return;
                box_.add(geo::Pt{r.x1 - radius, r.y1 - radius});
                box_.add(geo::Pt{r.x1 + radius, r.y1 + radius});
                out += "<circle class=\"circle\" cx=\"" + num(r.x1) + "\" cy=\"" + num(r.y1) +
                       "\" r=\"" + num(radius) + "\" stroke=\"" + c + "\"" + dimension(r) + "/>\n";
                return;
            }
            case Record::kText:
            case Record::kText2:
                text(r, c, out);
                return;
            default:
                return;
        }
    }

    void text(const Record& r, const std::string& c, std::string& out) {
        // The text height is divided by scale_ like the line widths, so it is taken in paper
        // millimetres.
        const double size = std::fabs(r.text_height()) / scale_;
        if (!geo::finite({r.x1, r.y1, size, r.Kaiten})) return;
        // Only the reference point grows the box; the text's own extent is not measured.
        box_.add(geo::Pt{r.x1, r.y1});
        // Translate and rotate act in drawing coordinates, so a positive Kaiten turns the text
        // counter-clockwise on screen. The trailing scale(1 -1) undoes the group's flip, so the
        // glyphs are not mirrored.
        out += "<text class=\"text\" transform=\"translate(" + num(r.x1) + " " + num(r.y1) +
               ") rotate(" + num(r.Kaiten) + ") scale(1 -1)\" font-size=\"" + num(size) +
               "\" text-anchor=\"" + anchor(r.genten) + "\" dy=\"" + vertical_shift(r.genten) +
               "\" fill=\"" + c + "\" stroke=\"none\"" + dimension(r) + ">" +
               platform::text::xml_escape(r.text) + "</text>\n";
    }

    // An arc counter-clockwise from sdeg to edeg, as a path in drawing coordinates (the
    // flip of the group makes the positive sweep counter-clockwise on screen too); an arc
    // whose ends meet is drawn as a whole turn in two halves.
    void arc(const Record& r, const std::string& c, std::string& out) {
        const double radius = std::fabs(r.r);
        if (!geo::finite({r.x1, r.y1, radius, r.sdeg, r.edeg})) return;
        const auto bounds = geo::box_of(r);
        if (!bounds) return;
        box_.add(*bounds);
        const double turn = geo::sweep(r.sdeg, r.edeg);
        const geo::Pt centre{r.x1, r.y1};
        const geo::Pt start = geo::arc_point(centre, radius, r.sdeg);
        std::string path = "M " + num(start.x) + " " + num(start.y);
        const auto to = [&](double degrees, bool large) {
            const geo::Pt p = geo::arc_point(centre, radius, degrees);
            path += " A " + num(radius) + " " + num(radius) + " 0 " + (large ? "1" : "0") + " 1 " +
                    num(p.x) + " " + num(p.y);
        };
        // An SVG arc whose end point equals its start draws nothing, so a full turn needs the two
        // halves.
        if (turn >= 360) {
            to(r.sdeg + 180, false);
            to(r.sdeg + 360, false);
        } else {
            // The large-arc flag chooses the long way round: a 270-degree turn sets it, and a
            // 90-degree turn does not.
            to(r.sdeg + turn, turn > 180);
        }
        out +=
            "<path class=\"arc\" d=\"" + path + "\" stroke=\"" + c + "\"" + dimension(r) + "/>\n";
    }

    // The dimension a primitive belongs to, as an attribute; nothing for none.
    static std::string dimension(const Record& r) {
        if (r.dimension == 0) return "";
        return " data-dimension=\"" + std::to_string(r.dimension) + "\"";
    }

    const Drawing& d_;
    const double scale_;
    geo::Box box_;
};

}  // namespace

std::string to_svg(const Drawing& drawing) {
    return Writer(drawing).run();
}

void write_svg(const Drawing& drawing, const std::filesystem::path& file) {
    const std::string svg = to_svg(drawing);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
        // Closing before the check makes a failure in the final flush show in the stream state
        // too.
        out.close();
        if (!out) {
            std::error_code ignored;
            // The partial temporary file is removed, and any error from the removal is ignored, so
            // the caller sees the write error.
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error("cannot write " + file.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error("cannot write " + file.string() + ": " + ec.message());
    }
}

}  // namespace host
