/*
 * Writes the drawing as an SVG sheet in millimetres: a white page, the frame, then one group per
 * layer in layer order holding that layer's shown entities. sheet::Placement maps drawing
 * coordinates onto the paper and gives the scale for radii. Pens, dash patterns, anchors and
 * colours come from the same sheet rules the PDF print follows. Writer streams everything through
 * TextOut; write_svg finishes the output after run, and the string and file forms only supply the
 * sink.
 */
#include "host/files/svg.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "host/drawing/geometry.h"
#include "host/drawing/sheet.h"
#include "platform/text/xml.h"

namespace host {

namespace {

// Places are written to a tenth of a micrometre.
constexpr int kDecimals = 4;

// "#rrggbb" of a colour (red in the low byte), made where it is written.
struct Rgb {
    // The low byte goes to red, then green, then blue; e.g. 0x0000FF gives #ff0000.
    explicit Rgb(int32_t value) {
        for (int shift = 0, at = 1; shift < 24; shift += 8, at += 2) {
            const int byte = (value >> shift) & 0xFF;
            text[at] = "0123456789abcdef"[byte >> 4];
            text[at + 1] = "0123456789abcdef"[byte & 0xF];
        }
    }
    operator std::string_view() const { return {text, 7}; }
    // Only '#' is set here and the constructor fills the six digits; no terminator is needed, as
    // the view has length 7.
    char text[7] = {'#'};
};

// Horizontal alignment only; the vertical part of the anchor is applied as the dy shift in text().
const char* text_anchor(sheet::Anchor a) {
    switch (a.across) {
        case sheet::Anchor::kCentre:
            return "middle";
        case sheet::Anchor::kRight:
            return "end";
        default:
            return "start";
    }
}

// A text as XML character data.
void put_escaped(TextOut& out, std::string_view text) {
    // Plain texts go out as they are, without making an escaped copy.
    if (platform::text::xml_plain(text)) {
        out << text;
    } else {
        out << platform::text::xml_escape(text);
    }
}

class Writer {
  public:
    Writer(const Drawing& d, TextOut& out)
        : d_(d), out_(out), at_(d), scale_(at_.scale), paper_(at_.paper) {
        // Each line type's dash array is built once, instead of on every stroke of that type.
        for (int i = 0; i < Drawing::kLineTypeCount; ++i)
            dashes_[static_cast<size_t>(i)] = dash_array(sheet::dashes(d, i + 1));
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

        // Each layer becomes a group titled with its name; fill none and round caps there are
        // inherited by its strokes.
        for (int32_t layer : sheet::layers_in_order(d_)) {
            out_ << "<g class=\"layer\" id=\"layer";
            out_.integer(layer) << "\" fill=\"none\" stroke-linecap=\"round\"><title>";
            const LayerEntry* entry = d_.layer(layer);
            // A layer without an entry gets an empty title.
            put_escaped(out_, entry ? std::string_view(entry->Name) : std::string_view());
            out_ << "</title>\n";
            d_.for_each_entity([&](const EntityView& v) { entity(v); }, layer);
            out_ << "</g>\n";
        }
        out_ << "</svg>\n";
    }

  private:
    TextOut& num(double v) { return out_.fixed(v, kDecimals); }
    double px(double x) const { return at_.x(x); }
    double py(double y) const { return at_.y(y); }
    // A coordinate pair as two attributes: ` x="..." y="..."`.
    void at(const char* x, const char* y, double dx, double dy) {
        out_ << ' ' << x << "=\"";
        num(px(dx)) << "\" " << y << "=\"";
        num(py(dy)) << '"';
    }

    // The stroke-dasharray of a dash pattern, its lengths as written (a viewer repeats an
    // odd count as a whole); empty when it is solid.
    static std::string dash_array(const sheet::Dashes& dashes) {
        std::string out;
        // The temporary TextOut appends into out; finish() flushes it before out is returned.
        TextOut text([&](std::string_view s) { out += s; }, 64);
        for (int i = 0; i < dashes.count; ++i) {
            if (i > 0) text << ' ';
            text.fixed(dashes.lengths[static_cast<size_t>(i)], kDecimals);
        }
        text.finish();
        return out;
    }

    void dash_attribute(int32_t ltype) {
        // Line types outside the table, and solid ones, leave the stroke solid.
        if (ltype >= 1 && ltype <= Drawing::kLineTypeCount) {
            const std::string& dashes = dashes_[static_cast<size_t>(ltype - 1)];
            if (!dashes.empty()) out_ << " stroke-dasharray=\"" << dashes << '"';
        }
    }

    void stroke(const sheet::Pen& pen) {
        out_ << " stroke=\"" << Rgb(pen.rgb) << "\" stroke-width=\"";
        num(pen.width) << '"';
        dash_attribute(pen.ltype);
    }

    void frame() {
        const sheet::Pen pen = sheet::frame_pen(d_);
        out_ << "<rect class=\"paper\" x=\"0\" y=\"0\" width=\"";
        num(paper_.width) << "\" height=\"";
        // The paper's rectangle is always written; when the frame is not drawn, its stroke is
        // none.
        num(paper_.height) << "\" fill=\"none\" stroke=\""
                           << (sheet::frame_drawn(d_) ? std::string_view(Rgb(pen.rgb)) : "none")
                           << "\" stroke-width=\"";
        num(pen.width) << '"';
        dash_attribute(pen.ltype);
        out_ << "/>\n";
    }

    void entity(const EntityView& v) {
        // Hidden entities write nothing, not even an empty element.
        if (!v.shown) return;
        switch (v.kind) {
            case Record::kPoint:
                out_ << "<circle class=\"point\"";
                at("cx", "cy", v.x1, v.y1);
                out_ << " r=\"";
                num(sheet::kDotRadius) << "\" fill=\"" << Rgb(v.rgb) << "\" stroke=\"none\"";
                break;
            case Record::kLine:
            case Record::kSegment:
                out_ << (v.kind == Record::kLine ? "<line class=\"line\""
                                                 : "<line class=\"segment\"");
                at("x1", "y1", v.x1, v.y1);
                at("x2", "y2", v.x2, v.y2);
                stroke(sheet::pen(v));
                break;
            case Record::kCircle:
                out_ << "<circle class=\"circle\"";
                at("cx", "cy", v.x1, v.y1);
                out_ << " r=\"";
                // Radii are in drawing units and are scaled to paper millimetres; places go
                // through px and py instead.
                num(v.r * scale_) << '"';
                stroke(sheet::pen(v));
                break;
            case Record::kArc:
                arc(v);
                stroke(sheet::pen(v));
                break;
            // Every other kind is drawn as a text, which closes its own element, hence return
            // before the shared close.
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
        // geo::sweep gives the counter-clockwise turn from sdeg to edeg; 360 or more means a whole
        // circle.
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
            // Sweep flag 0: with y down on the page, counter-clockwise in the drawing is the
            // negative direction. The large-arc flag picks the longer way once the turn exceeds
            // 180°.
            num(v.r * scale_) << " 0 " << (large ? '1' : '0') << " 0 ";
            num(px(p.x)) << ' ';
            num(py(p.y));
        };
        if (turn >= 360) {
            // One SVG arc cannot start and end at the same point, so a full turn is drawn as two
            // halves; e.g. sdeg 30 goes through 210 back to 390.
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
        // Drawing angles turn counter-clockwise with y up, so on the y-down page rotate takes the
        // negative; zero is kept as 0 so no -0 is written.
        num(v.angle == 0 ? 0 : -v.angle) << ')';
        // The scale comes after rotate in the transform list, so it stretches the text along its
        // own baseline, not along the page's x.
        if (v.width_factor != 1) {
            out_ << " scale(";
            num(v.width_factor) << " 1)";
        }
        out_ << "\" font-size=\"";
        num(v.height) << "\" font-family=\"";
        // An empty font name leaves only sans-serif; a named font is listed first, with sans-serif
        // as the fallback.
        if (!v.font.empty()) {
            // Quoted, its own quotes dropped.
            out_ << '\'';
            if (v.font.find('\'') == std::string_view::npos) {
                put_escaped(out_, v.font);
            } else {
                std::string font(v.font);
                std::erase(font, '\'');
                put_escaped(out_, font);
            }
            out_ << "', ";
        }
        // The baseline shifted rather than named: not every viewer honours a baseline
        // attribute.
        const sheet::Anchor anchor = sheet::anchor(v.genten);
        // baseline_em gives the shift in ems, so it follows font-size.
        out_ << "sans-serif\" text-anchor=\"" << text_anchor(anchor) << "\" dy=\"";
        num(anchor.baseline_em()) << "em\" fill=\"" << Rgb(v.rgb) << "\" stroke=\"none\"";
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
    const sheet::Placement at_;
    const double scale_;
    const PaperSize paper_;
    std::array<std::string, Drawing::kLineTypeCount> dashes_;
};

}  // namespace

void write_svg(const Drawing& drawing, TextOut& out) {
    // finish flushes what TextOut still holds once the whole sheet is written.
    Writer(drawing, out).run();
    out.finish();
}

std::string to_svg(const Drawing& drawing) {
    std::string svg;
    // Everything is in svg once write_svg has finished the TextOut.
    TextOut out([&](std::string_view s) { svg += s; });
    write_svg(drawing, out);
    return svg;
}

void write_svg(const Drawing& drawing, const std::filesystem::path& file) {
    // write_text_file supplies the TextOut that writes the file.
    write_text_file(file, [&](TextOut& out) { write_svg(drawing, out); });
}

}  // namespace host
