/*
 * Writes a drawing as a one-page PDF and names the files it is printed to. Printer turns each
 * shown entity into content-stream operators in millimetres, skipping what misses the print area
 * and counting what lies too far to write. It keeps the last colour, pen, font and text state it
 * wrote so that repeated settings are not written again. print() streams that content first, then
 * the fonts and circle forms the printer used, then the page, page tree and catalogue that refer
 * to them by number. A build without PDF support offers only a print() that throws.
 */
#include "host/files/pdf.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

#include "host/drawing/geometry.h"
#include "host/drawing/sheet.h"
#include "host/files/text_out.h"
#include "platform/text/file.h"

#if TESSARK_HAVE_PDF
#include "host/files/pdf_font.h"
#include "host/files/pdf_objects.h"
#endif

namespace host::pdf {

// The name is the title's stem with control and reserved path characters made '_'; for example a
// stem "site plan" printed as preview 3 gives "site plan-preview-3.pdf".
std::filesystem::path print_file(const Drawing& d, bool preview, int32_t number) {
    std::string name = std::filesystem::path(d.doc_title).stem().string();
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    // An empty or dot-only stem would not name a file of its own, so it falls back to "drawing".
    if (name.empty() || name == "." || name == "..") name = "drawing";
    return name + (preview ? "-preview-" : "-") + std::to_string(number) + ".pdf";
}

std::string describe(const Printed& printed) {
    // An empty string means there is nothing to report.
    if (printed.left_out == 0) return {};
    return "left out " + std::to_string(printed.left_out) +
           (printed.left_out == 1 ? " entity" : " entities") +
           " too large or too far to draw on the paper";
}

#if TESSARK_HAVE_PDF

namespace {

// 72 points to the inch over 25.4 millimetres to the inch, about 2.8346.
constexpr double kPointsPerMm = 72 / 25.4;
// Places of a length on the page: a micrometre.
constexpr int kDecimals = 3;
// The farthest from the paper that the page draws, and the largest radius, text height
// or text extent: a kilometre of paper. What lies beyond cannot be drawn on the paper
// with a number a PDF reader holds to a micrometre.
constexpr double kFar = 1e6;
// The largest error a circle's or an arc's curves may make, millimetres.
constexpr double kTolerance = 0.005;

// A rectangle in page millimetres, y down, with x1 <= x2 and y1 <= y2 wherever the printer sets
// one.
struct Rect {
    double x1, y1, x2, y2;
};

// Whether a disc of radius r about (x, y) misses a rectangle.
bool misses(const Rect& a, double x, double y, double r) {
    return x + r < a.x1 || x - r > a.x2 || y + r < a.y1 || y - r > a.y2;
}

// Writes one page's content through out_, in the order run() calls: coordinate transform, optional
// clip, frame, entities layer by layer. The forms and fonts it gathers are read back by print()
// afterwards.
class Printer {
  public:
    // factor_ is PlotScalePrint only when ScaleMode is set, else 1, and at_ places the drawing on
    // the paper at that scale. area_ starts as the whole paper.
    Printer(const Drawing& d, TextOut& out)
        : d_(d),
          out_(out),
          print_(d.host.print),
          factor_(print_.ScaleMode != 0 ? print_.PlotScalePrint : 1),
          at_(d, factor_),
          mono_(print_.ColorMode != 0),
          area_{0, 0, at_.paper.width, at_.paper.height} {}

    // Returns the number of entities left out because they needed numbers beyond kFar.
    size_t run() {
        // Millimetres from the paper's upper-left corner, y down, on a page of points.
        out_.fixed(kPointsPerMm, 9) << " 0 0 ";
        out_.fixed(-kPointsPerMm, 9) << " 0 ";
        // The matrix [k 0 0 -k 0 H·k] flips y about the paper's height, so a point 10 mm right of
        // the top-left corner lands at x 28.35 pt, y H·k. "1 J" then sets round line caps for
        // everything after it.
        num(at_.paper.height * kPointsPerMm) << "cm\n1 J\n";
        if (print_.nPrintArea != 0) {
            // The area's corners go through at_, which turns y down, so the larger drawing y gives
            // the smaller page y1.
            const double x1 = at_.x(std::fmin(print_.dPrintX1, print_.dPrintX2));
            const double x2 = at_.x(std::fmax(print_.dPrintX1, print_.dPrintX2));
            const double y1 = at_.y(std::fmax(print_.dPrintY1, print_.dPrintY2));
            const double y2 = at_.y(std::fmin(print_.dPrintY1, print_.dPrintY2));
            area_ = {std::max(x1, area_.x1), std::max(y1, area_.y1), std::min(x2, area_.x2),
                     std::min(y2, area_.y2)};
            // A print area wholly off the paper, or a NaN corner, fails this test and becomes an
            // empty rectangle, so nothing prints.
            if (!(area_.x1 <= area_.x2 && area_.y1 <= area_.y2)) area_ = {0, 0, 0, 0};
            num(area_.x1);
            num(area_.y1);
            num(area_.x2 - area_.x1);
            // "re W n" makes the rectangle the clip path without painting it.
            num(area_.y2 - area_.y1) << "re W n\n";
        }
        frame();
        for (int32_t layer : sheet::layers_in_order(d_))
            d_.for_each_entity([&](const EntityView& v) { entity(v); }, layer);
        // Text written last may leave a BT open; it is closed before the stream ends.
        end_text();
        return left_out_;
    }

    const Fonts& fonts() const { return fonts_; }

    // A circle drawn once as a form and placed where each circle of its radius lies: a
    // plot's marks are mostly alike, and a placing is a few bytes where the curves are
    // many numbers.
    struct Form {
        double r;
        bool fill;
        double reach;  // the widest pen it was stroked with, half of it beyond the radius
    };
    const std::vector<Form>& forms() const { return forms_; }

    // A full circle about (0, 0) from its rightmost point, clockwise on the page as a circle
    // has always been drawn (where a dashed circle's dashes fall depends on it): a form's
    // operations.
    static void circle(TextOut& out, double r) { arc(out, 0, 0, r, 0, -360); }

  private:
    TextOut& num(double v) { return out_.fixed(v, kDecimals) << ' '; }

    void end_text() {
        if (!in_text_) return;
        out_ << "ET\n";
        in_text_ = false;
    }

    void colour(int32_t rgb, bool fill) {
        // In monochrome every colour is written as black, which also lets the cache below suppress
        // every change.
        if (mono_) rgb = 0;
        int32_t& last = fill ? fill_ : stroke_;
        if (rgb == last) return;
        last = rgb;
        // The low byte is written first as red, then green, then blue, each scaled to 0..1.
        for (int shift = 0; shift < 24; shift += 8)
            out_.fixed(((rgb >> shift) & 0xFF) / 255.0, kDecimals) << ' ';
        out_ << (fill ? "rg\n" : "RG\n");
    }

    void pen(int32_t ltype, double width) {
        // width_ starts at 1, the width a PDF page begins with, so an entity of width 1 writes no
        // "w".
        if (width != width_) {
            width_ = width;
            num(width) << "w\n";
        }
        const sheet::Dashes dashes = sheet::dashes(d_, ltype);
        // dash_phase_ is set after line() wrote a pattern with a phase, forcing the same pattern
        // to be rewritten starting at 0.
        if (!(dashes == dashes_) || dash_phase_) {
            dashes_ = dashes;
            dash_phase_ = false;
            out_ << '[';
            for (double length : dashes.drawn())
                num(length);
            out_ << "] 0 d\n";
        }
    }

    // An entity's pen width: its own, or its colour's with nWidthColor (a width that is
    // not positive drawn as the sheet draws it).
    double width_of(const EntityView& v) const {
        // The width is the colour's width entry divided by 100 when that entry exists and is
        // positive; a missing colour or width entry keeps the entity's own width.
        const double own = sheet::pen(v).width;
        if (print_.nWidthColor == 0) return own;
        const ColorEntry* c = d_.color(v.color);
        const WidthEntry* w = c ? d_.width(c->PenWidth) : nullptr;
        return w && w->PenWidth > 0 ? w->PenWidth / 100.0 : w ? sheet::kEntityLine : own;
    }

    void frame() {
        // The frame is the paper's edge stroked with the sheet's frame pen, before any entity, and
        // clipped like them.
        if (!sheet::frame_drawn(d_)) return;
        const sheet::Pen p = sheet::frame_pen(d_);
        colour(p.rgb, false);
        pen(p.ltype, p.width);
        out_ << "0 0 ";
        num(at_.paper.width);
        num(at_.paper.height) << "re S\n";
    }

    // Whether an entity needs a number beyond what the page holds; it is then left out.
    bool too_far(std::initializer_list<double> values) {
        for (double v : values) {
            // Written as !(<=) so a NaN also counts as too far and is left out.
            if (!(std::fabs(v) <= kFar)) {
                ++left_out_;
                return true;
            }
        }
        return false;
    }

    void entity(const EntityView& v) {
        if (!v.shown) return;
        // x and y are page millimetres; for texts they are the insertion point.
        const double x = at_.x(v.x1), y = at_.y(v.y1);
        switch (v.kind) {
            case Record::kPoint:
                if (misses(area_, x, y, sheet::kDotRadius) || too_far({x, y})) return;
                end_text();
                colour(v.rgb, true);
                // A point is a filled dot form of kDotRadius at 0 reach, taking the fill colour
                // just set.
                place(form(sheet::kDotRadius, true, 0), x, y);
                return;
            case Record::kLine:
            case Record::kSegment:
                line(v);
                return;
            case Record::kCircle:
            case Record::kArc: {
                const double width = width_of(v);
                const double r = v.r * at_.scale;
                // The ring misses the area when the area lies wholly inside it or outside
                // its outer edge.
                const double nearest = std::hypot(x - std::clamp(x, area_.x1, area_.x2),
                                                  y - std::clamp(y, area_.y1, area_.y2));
                const double farthest =
                    std::hypot(std::max(std::fabs(x - area_.x1), std::fabs(x - area_.x2)),
                               std::max(std::fabs(y - area_.y1), std::fabs(y - area_.y2)));
                // The full width is used as margin, more than the half a stroke reaches beyond the
                // radius.
                if (r + width < nearest || r - width > farthest) return;
                if (too_far({x, y, r})) return;
                end_text();
                colour(v.rgb, false);
                pen(v.ltype, width);
                if (v.kind == Record::kCircle) {
                    // A circle is placed as an unfilled form of its radius; the form inherits the
                    // stroke colour, width and dashes just set.
                    place(form(r, false, width), x, y);
                } else {
                    arc(x, y, r, v.sdeg, geo::sweep(v.sdeg, v.edeg));
                    out_ << "S\n";
                }
                return;
            }
            default:
                // Every kind not handled above is treated as text.
                text(v, x, y);
                return;
        }
    }

    void line(const EntityView& v) {
        double x1 = at_.x(v.x1), y1 = at_.y(v.y1), x2 = at_.x(v.x2), y2 = at_.y(v.y2);
        const double width = width_of(v);
        double phase = 0;
        // Lines with ends beyond kFar are clipped parametrically before writing, since their ends
        // could not be written to a micrometre.
        if (std::max(std::max(std::fabs(x1), std::fabs(y1)),
                     std::max(std::fabs(x2), std::fabs(y2))) > kFar) {
            // A line reaching far beyond the paper: its part on the paper, the dashes
            // where they fall on the whole line.
            const double dx = x2 - x1, dy = y2 - y1;
            // An infinite or NaN end gives a non-finite delta; such a line is counted as left out.
            if (!std::isfinite(dx) || !std::isfinite(dy)) {
                ++left_out_;
                return;
            }
            // The area is widened by the pen width plus 1 mm so that caps and strokes at the edge
            // are not cut short.
            const double m = width + 1;
            double t0 = 0, t1 = 1;
            // Each call bounds the segment's parameter range [t0, t1] by one side; p is the
            // movement toward that side and q the room left. It returns false when the line lies
            // wholly outside it.
            const auto clip = [&](double p, double q) {
                if (p == 0) return q >= 0;
                const double t = q / p;
                if (p < 0) {
                    if (t > t1) return false;
                    t0 = std::max(t0, t);
                } else {
                    if (t < t0) return false;
                    t1 = std::min(t1, t);
                }
                return true;
            };
            if (!clip(-dx, x1 - (area_.x1 - m)) || !clip(dx, (area_.x2 + m) - x1) ||
                !clip(-dy, y1 - (area_.y1 - m)) || !clip(dy, (area_.y2 + m) - y1))
                return;
            // t0 times the line's length is how far along the whole line the kept part starts. For
            // a line from x -2e6 to 2e6 across an area near 0, t0 is about 0.5 and the phase about
            // 2e6 mm.
            phase = t0 * std::hypot(dx, dy);
            x2 = x1 + t1 * dx;
            y2 = y1 + t1 * dy;
            x1 += t0 * dx;
            y1 += t0 * dy;
        } else if (misses(area_, x1, y1, width) && misses(area_, x2, y2, width) &&
                   (std::max(x1, x2) < area_.x1 - width || std::min(x1, x2) > area_.x2 + width ||
                    std::max(y1, y2) < area_.y1 - width || std::min(y1, y2) > area_.y2 + width)) {
            return;
        }
        end_text();
        colour(v.rgb, false);
        pen(v.ltype, width);
        // The phase is taken modulo one period of the pattern, so the dashes fall as if the whole
        // line had been drawn from its start.
        if (phase != 0 && !dashes_.solid()) {
            const std::vector<double> drawn = dashes_.drawn();
            double period = 0;
            for (double length : drawn)
                period += length;
            out_ << '[';
            for (double length : drawn)
                num(length);
            out_ << "] ";
            num(std::fmod(phase, period)) << "d\n";
            dash_phase_ = true;  // the pen's own dashes start at 0
        }
        num(x1);
        num(y1) << "m ";
        num(x2);
        num(y2) << "l S\n";
    }

    int form(double r, bool fill, double width) {
        // The radius as the page writes it.
        const double key = std::round(r * 1000) / 1000;
        const auto [it, fresh] = form_of_.try_emplace({key, fill}, static_cast<int>(forms_.size()));
        // A form first met gets the next index; its reach only grows, so the bounding box covers
        // the widest pen any placing of it used.
        if (fresh) forms_.push_back({key, fill, 0});
        Form& f = forms_[static_cast<size_t>(it->second)];
        f.reach = std::max(f.reach, width);
        // The number is one-based and names the form /C1, /C2, and so on, matching the names
        // print() gives them.
        return it->second + 1;
    }

    void place(int form, double x, double y) {
        // q...Q keeps the translation to this placing; the colour and pen set before stay in force
        // inside the form.
        out_ << "q 1 0 0 1 ";
        num(x);
        num(y) << "cm /C";
        out_.integer(form) << " Do Q\n";
    }

    void arc(double x, double y, double r, double start, double turn) {
        arc(out_, x, y, r, start, turn);
    }

    // An arc from `start` degrees turning `turn` degrees (counter-clockwise when positive)
    // in drawing coordinates (y up), as Bézier curves within kTolerance.
    static void arc(TextOut& out, double x, double y, double r, double start, double turn) {
        const auto num = [&](double v) -> TextOut& { return out.fixed(v, kDecimals) << ' '; };
        // One piece per started quarter turn at least. For r = 100 the quarter-turn error of 0.027
        // mm doubles the pieces once, so a quarter arc gets 2 curves; doubling stops at 256
        // pieces.
        int pieces = static_cast<int>(std::ceil(std::fabs(turn) / 90));
        // A quarter turn's curve strays 2.7e-4 of the radius; halving the angle divides
        // that by 64.
        for (double error = 2.7e-4 * r; error > kTolerance && pieces < 256; error /= 64)
            pieces *= 2;
        // A zero turn gives zero pieces from ceil; one degenerate curve is still written so the
        // path is not empty.
        pieces = std::max(pieces, 1);
        const double step = turn / pieces * std::numbers::pi / 180;
        // Each piece's control points lie k along the tangents at its ends; a negative step gives
        // a negative k, turning the tangents with the sweep.
        const double k = 4.0 / 3 * std::tan(step / 4) * r;
        double a = start * std::numbers::pi / 180;
        double c = std::cos(a), s = std::sin(a);
        num(x + r * c);
        // The sine is subtracted because the page's y runs down while the angle is measured with y
        // up.
        num(y - r * s) << "m\n";
        for (int i = 0; i < pieces; ++i) {
            const double b = a + step;
            const double cb = std::cos(b), sb = std::sin(b);
            num(x + r * c - k * s);
            num(y - (r * s + k * c));
            num(x + r * cb + k * sb);
            num(y - (r * sb - k * cb));
            num(x + r * cb);
            num(y - r * sb) << "c\n";
            a = b;
            c = cb;
            s = sb;
        }
    }

    void text(const EntityView& v, double x, double y) {
        const double size = v.height * factor_;
        // A zero, negative or NaN height, or empty text, writes nothing.
        if (!(size > 0) || v.text.empty()) return;
        // The font is looked up only when the name changes or no font has been found yet.
        if (v.font != font_name_ || !font_use_.font) {
            font_name_ = v.font;
            font_use_ = fonts_.font(v.font);
        }
        const Fonts::Use font = font_use_;
        codes_.clear();
        // encode fills codes_ with the bytes to show and returns the advance in ems, which scales
        // with size below.
        const double ems = font.font->encode(v.text, codes_);
        const double wf = v.width_factor;
        const sheet::Anchor anchor = sheet::anchor(v.genten);
        const double x0 = -anchor.advance_share() * ems * size;
        const double y0 = anchor.baseline_em() * size;
        // reach bounds the text's extent from its insertion point on every side, width-scaled
        // advance plus anchor shift plus 1.5 heights, so the miss test stays conservative at any
        // angle.
        const double reach = wf * (std::fabs(x0) + ems * size) + std::fabs(y0) + 1.5 * size;
        if (misses(area_, x, y, reach)) return;
        if (too_far({x, y, reach})) return;
        // The angle is negated because the page's y runs down.
        const double turn = -v.angle * std::numbers::pi / 180;
        const double c = v.angle == 0 ? 1 : std::cos(turn), s = v.angle == 0 ? 0 : std::sin(turn);
        // Consecutive texts share one BT...ET; entity() closes it before any non-text entity.
        if (!in_text_) {
            out_ << "BT\n";
            in_text_ = true;
        }
        if (font.number != font_) {
            font_ = font.number;
            out_ << "/F";
            // The font is set at size 1; the text matrix carries the real size.
            out_.integer(font_) << " 1 Tf\n";
        }
        colour(v.rgb, true);
        num(size * wf * c);
        num(size * wf * s);
        num(size * s);
        // The -size·c term turns the glyphs upright against the page's y-down flip.
        num(-size * c);
        // The anchor offset (x0, y0) is rotated with the text, x0 also stretched by the width
        // factor, before adding the insertion point.
        num(x + wf * x0 * c - y0 * s);
        num(y + wf * x0 * s + y0 * c) << "Tm(";
        for (char b : codes_) {
            // Parentheses and backslash would end or alter a literal string, and raw line breaks
            // in one are read back altered, so these bytes are escaped.
            if (b == '(' || b == ')' || b == '\\') {
                out_ << '\\' << b;
            } else if (b == '\r') {
                out_ << "\\r";
            } else if (b == '\n') {
                out_ << "\\n";
            } else {
                out_ << b;
            }
        }
        out_ << ")Tj\n";
    }

    const Drawing& d_;
    TextOut& out_;
    const PrintSettings& print_;
    const double factor_;  // the print's scale on the paper's
    const sheet::Placement at_;
    const bool mono_;
    Rect area_;  // what prints of the page
    Fonts fonts_;
    std::string codes_;
    // font_use_ caches fonts_.font() for font_name_; font_ is the /F number last written with Tf.
    std::string font_name_;  // the font of the text before, and what it is set in
    Fonts::Use font_use_{};
    size_t left_out_ = 0;
    std::vector<Form> forms_;
    // Maps a rounded radius and fill to its zero-based index in forms_.
    std::map<std::pair<double, bool>, int> form_of_;
    // The page's state as written last: colours, pen, font; -1 none yet.
    int32_t stroke_ = 0, fill_ = 0;
    double width_ = 1;
    sheet::Dashes dashes_;
    bool dash_phase_ = false;
    int font_ = -1;
    bool in_text_ = false;
};

}  // namespace

bool available() {
    return true;
}

Printed print(const Drawing& drawing, const std::filesystem::path& file) {
    try {
        // The output replaces the file only at commit(); an exception before it leaves no
        // committed file and is rethrown with the file's name.
        platform::text::FileReplacement target(file);
        Printed printed;
        {
            Objects pdf([&](std::string_view s) { target.write(s); });
            // The content stream's object number is reserved first so the page can refer to it
            // after it is written.
            const int content = pdf.reserve();
            pdf.open_stream(content, "");
            TextOut out([&](std::string_view s) { pdf.write(s); });
            Printer printer(drawing, out);
            printed.left_out = printer.run();
            out.finish();
            pdf.close_stream();
            std::string resources;
            for (const auto& font : printer.fonts().used()) {
                const int n = pdf.reserve();
                font->write(pdf, n);
                // Font names count from 1 in the order of used(), and each refers to the object
                // the font wrote itself into.
                resources += " /F" + std::to_string(&font - printer.fonts().used().data() + 1) +
                             " " + std::to_string(n) + " 0 R";
            }
            std::string forms;
            for (const Printer::Form& f : printer.forms()) {
                const int n = pdf.reserve();
                std::string body;
                TextOut form([&](std::string_view s) { body += s; });
                Printer::circle(form, f.r);
                form << (f.fill ? "f\n" : "S\n");
                form.finish();
                std::string box;
                TextOut bounds([&](std::string_view s) { box += s; });
                // The box spans the radius plus the widest pen placed with it plus 1 mm, a margin
                // over the half width a stroke needs.
                const double reach = f.r + f.reach + 1;
                for (double v : {-reach, -reach, reach, reach})
                    bounds.fixed(v, kDecimals) << ' ';
                bounds.finish();
                pdf.stream(n, "/Type /XObject /Subtype /Form /BBox [" + box + "]", body);
                forms += " /C" + std::to_string(&f - printer.forms().data() + 1) + " " +
                         std::to_string(n) + " 0 R";
            }
            const int page = pdf.reserve(), pages = pdf.reserve(), root = pdf.reserve();
            // This Placement, without the print scale, gives only the paper's size for the
            // MediaBox in points.
            const sheet::Placement at(drawing);
            std::string size;
            TextOut box([&](std::string_view s) { size += s; });
            box.fixed(at.paper.width * kPointsPerMm, 4) << ' ';
            box.fixed(at.paper.height * kPointsPerMm, 4);
            box.finish();
            pdf.object(page, "<< /Type /Page /Parent " + std::to_string(pages) +
                                 " 0 R /MediaBox [0 0 " + size + "] /Resources << /Font <<" +
                                 resources + " >> /XObject <<" + forms + " >> >> /Contents " +
                                 std::to_string(content) + " 0 R >>");
            pdf.object(pages,
                       "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
            pdf.object(root, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
            pdf.finish(root);
        }
        target.commit();
        return printed;
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot print to " + file.string() + ": " + e.what());
    }
}

#else

// Builds without PDF support report the output as unavailable.
bool available() {
    return false;
}

// Always throws, naming the file and the libraries such a build lacks.
Printed print(const Drawing&, const std::filesystem::path& file) {
    throw std::runtime_error("cannot print to " + file.string() +
                             ": this build has no PDF output (it needs fontconfig, FreeType "
                             "and zlib)");
}

#endif

}  // namespace host::pdf
