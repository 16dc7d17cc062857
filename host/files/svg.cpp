#include "host/files/svg.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "host/drawing/geometry.h"
#include "platform/text/xml.h"

namespace host {

namespace {

// The frame's width when its width number is no width, the dot of a point, in paper
// millimetres; places are written to a tenth of a micrometre.
constexpr double kFrameLine = 0.35;
constexpr double kEntityLine = 0.18;
constexpr double kDotRadius = 0.3;
constexpr int kDecimals = 4;

// The paper an unknown paper type is drawn on: the host's default, A3 landscape.
constexpr PaperSize kDefaultPaper{420, 297};

// "#rrggbb" of a colour (red in the low byte).
std::string rgb_text(int32_t value) {
    std::string out = "#";
    for (int shift = 0; shift < 24; shift += 8) {
        const int byte = (value >> shift) & 0xFF;
        out += "0123456789abcdef"[byte >> 4];
        out += "0123456789abcdef"[byte & 0xF];
    }
    return out;
}

const char* anchor(int16_t genten) {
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
    switch (genten / 4) {
        case 1:
            return "0.35em";
        case 2:
            return "0.8em";
        default:
            return "-0.2em";
    }
}

// A text as XML character data.
void put_escaped(TextOut& out, std::string_view text) {
    if (platform::text::xml_plain(text)) {
        out << text;
    } else {
        out << platform::text::xml_escape(text);
    }
}

class Writer {
  public:
    Writer(const Drawing& d, TextOut& out)
        : d_(d),
          out_(out),
          scale_(std::isfinite(d.plot_scale) && d.plot_scale > 0 ? d.plot_scale : 1),
          paper_(d.paper_size().value_or(kDefaultPaper)),
          org_x_(std::isfinite(d.paper_org_x) ? d.paper_org_x : 0),
          org_y_(std::isfinite(d.paper_org_y) ? d.paper_org_y : 0) {
        for (int i = 0; i < Drawing::kLineTypeCount; ++i)
            dashes_[static_cast<size_t>(i)] = dash_array(d.line_types[static_cast<size_t>(i)]);
    }

    void run() {
        out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
        num(paper_.width) << "mm\" height=\"";
        num(paper_.height) << "mm\" viewBox=\"0 0 ";
        num(paper_.width) << ' ';
        num(paper_.height) << "\">\n<rect class=\"sheet\" width=\"";
        num(paper_.width) << "\" height=\"";
        num(paper_.height) << "\" fill=\"white\"/>\n";
        frame();

        std::set<int32_t> layers;
        d_.for_each_entity([&](const EntityView& v) {
            if (v.shown) layers.insert(v.layer);
        });
        for (int32_t layer : layers) {
            out_ << "<g class=\"layer\" id=\"layer";
            out_.integer(layer) << "\" fill=\"none\" stroke-linecap=\"round\"><title>";
            const LayerEntry* entry = d_.layer(layer);
            put_escaped(out_, entry ? std::string_view(entry->Name) : std::string_view());
            out_ << "</title>\n";
            d_.for_each_entity([&](const EntityView& v) { entity(v); }, layer);
            out_ << "</g>\n";
        }
        out_ << "</svg>\n";
    }

  private:
    TextOut& num(double v) { return out_.fixed(v, kDecimals); }
    double px(double x) const { return (x - org_x_) * scale_; }
    double py(double y) const { return (org_y_ - y) * scale_; }
    // A coordinate pair as two attributes: ` x="..." y="..."`.
    void at(const char* x, const char* y, double dx, double dy) {
        out_ << ' ' << x << "=\"";
        num(px(dx)) << "\" " << y << "=\"";
        num(py(dy)) << '"';
    }

    // The stroke-dasharray of a line type: its pen on, pen off ... in tenths of a
    // millimetre; empty when it is solid.
    static std::string dash_array(const LineTypeEntry& t) {
        std::string out;
        for (int32_t pen : t.Pen) {
            if (pen <= 0) break;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%g", out.empty() ? "" : " ", pen / 10.0);
            out += buf;
        }
        return out;
    }

    void stroke(int32_t rgb, int32_t ltype, double width) {
        out_ << " stroke=\"" << rgb_text(rgb) << "\" stroke-width=\"";
        num(width > 0 ? width : kEntityLine) << '"';
        if (ltype >= 1 && ltype <= Drawing::kLineTypeCount) {
            const std::string& dashes = dashes_[static_cast<size_t>(ltype - 1)];
            if (!dashes.empty()) out_ << " stroke-dasharray=\"" << dashes << '"';
        }
    }

    void frame() {
        const std::string colour =
            d_.frame.style == 0 ? std::string("none") : rgb_text(d_.frame.color);
        const WidthEntry* w = d_.width(d_.frame.width);
        out_ << "<rect class=\"paper\" x=\"0\" y=\"0\" width=\"";
        num(paper_.width) << "\" height=\"";
        num(paper_.height) << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"";
        num(w ? w->PenWidth / 100.0 : kFrameLine) << '"';
        if (d_.frame.style >= 1 && d_.frame.style <= Drawing::kLineTypeCount) {
            const std::string& dashes = dashes_[static_cast<size_t>(d_.frame.style - 1)];
            if (!dashes.empty()) out_ << " stroke-dasharray=\"" << dashes << '"';
        }
        out_ << "/>\n";
    }

    void entity(const EntityView& v) {
        if (!v.shown) return;
        switch (v.kind) {
            case Record::kPoint:
                out_ << "<circle class=\"point\"";
                at("cx", "cy", v.x1, v.y1);
                out_ << " r=\"";
                num(kDotRadius) << "\" fill=\"" << rgb_text(v.rgb) << "\" stroke=\"none\"";
                break;
            case Record::kLine:
            case Record::kSegment:
                out_ << (v.kind == Record::kLine ? "<line class=\"line\""
                                                 : "<line class=\"segment\"");
                at("x1", "y1", v.x1, v.y1);
                at("x2", "y2", v.x2, v.y2);
                stroke(v.rgb, v.ltype, v.line_width);
                break;
            case Record::kCircle:
                out_ << "<circle class=\"circle\"";
                at("cx", "cy", v.x1, v.y1);
                out_ << " r=\"";
                num(v.r * scale_) << '"';
                stroke(v.rgb, v.ltype, v.line_width);
                break;
            case Record::kArc:
                arc(v);
                stroke(v.rgb, v.ltype, v.line_width);
                break;
            default:
                text(v);
                return;
        }
        dimension(v);
        out_ << "/>\n";
    }

    // An arc counter-clockwise from sdeg to edeg: with y down on the page, a sweep of the
    // negative direction; an arc whose ends meet is drawn as a whole turn in two halves.
    void arc(const EntityView& v) {
        const double turn = geo::sweep(v.sdeg, v.edeg);
        const geo::Pt centre{v.x1, v.y1};
        const geo::Pt start = geo::arc_point(centre, v.r, v.sdeg);
        out_ << "<path class=\"arc\" d=\"M ";
        num(px(start.x)) << ' ';
        num(py(start.y));
        const auto to = [&](double degrees, bool large) {
            const geo::Pt p = geo::arc_point(centre, v.r, degrees);
            out_ << " A ";
            num(v.r * scale_) << ' ';
            num(v.r * scale_) << " 0 " << (large ? '1' : '0') << " 0 ";
            num(px(p.x)) << ' ';
            num(py(p.y));
        };
        if (turn >= 360) {
            to(v.sdeg + 180, false);
            to(v.sdeg + 360, false);
        } else {
            to(v.sdeg + turn, turn > 180);
        }
        out_ << '"';
    }

    void text(const EntityView& v) {
        out_ << "<text class=\"text\" transform=\"translate(";
        num(px(v.x1)) << ' ';
        num(py(v.y1)) << ") rotate(";
        num(v.angle == 0 ? 0 : -v.angle) << ')';
        if (v.width_factor != 1) {
            out_ << " scale(";
            num(v.width_factor) << " 1)";
        }
        out_ << "\" font-size=\"";
        num(v.height) << "\" font-family=\"";
        if (!v.font.empty()) {
            out_ << '\'';
            std::string font(v.font);
            std::erase(font, '\'');
            put_escaped(out_, font);
            out_ << "', ";
        }
        out_ << "sans-serif\" text-anchor=\"" << anchor(v.genten) << "\" dy=\""
             << vertical_shift(v.genten) << "\" fill=\"" << rgb_text(v.rgb) << "\" stroke=\"none\"";
        dimension(v);
        out_ << '>';
        put_escaped(out_, v.text);
        out_ << "</text>\n";
    }

    // The dimension a primitive belongs to, as an attribute; nothing for none.
    void dimension(const EntityView& v) {
        if (v.dimension == 0) return;
        out_ << " data-dimension=\"";
        out_.integer(v.dimension) << '"';
    }

    const Drawing& d_;
    TextOut& out_;
    const double scale_;
    const PaperSize paper_;
    const double org_x_, org_y_;
    std::array<std::string, Drawing::kLineTypeCount> dashes_;
};

}  // namespace

void write_svg(const Drawing& drawing, TextOut& out) {
    Writer(drawing, out).run();
    out.finish();
}

std::string to_svg(const Drawing& drawing) {
    std::string svg;
    TextOut out([&](std::string_view s) { svg += s; });
    write_svg(drawing, out);
    return svg;
}

void write_svg(const Drawing& drawing, const std::filesystem::path& file) {
    write_text_file(file, [&](TextOut& out) { write_svg(drawing, out); });
}

}  // namespace host
