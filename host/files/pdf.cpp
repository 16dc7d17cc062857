#include "host/files/pdf.h"

#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

#include "host/drawing/geometry.h"
#include "host/drawing/sheet.h"
#include "platform/text/file.h"
#include "platform/text/utf8.h"

#if TESSARK_HAVE_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#endif

namespace host::pdf {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

}  // namespace

std::filesystem::path print_file(const Drawing& d, bool preview, int32_t number) {
    std::string name = std::filesystem::path(d.doc_title).stem().string();
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    if (name.empty() || name == "." || name == "..") name = "drawing";
    return name + (preview ? "-preview-" : "-") + std::to_string(number) + ".pdf";
}

#if TESSARK_HAVE_CAIRO

namespace {

// A text as cairo takes it: well-formed UTF-8, bytes that are not become U+FFFD.
std::string utf8_text(std::string_view s) {
    if (platform::text::is_valid_utf8(s)) return std::string(s);
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const auto ch = platform::text::utf8_decode(s, i);
        out += ch.code >= platform::text::kRawByteBase ? std::string_view("\xEF\xBF\xBD")
                                                       : s.substr(i, ch.size);
        i += ch.size;
    }
    return out;
}

// The family a text is set in: its font's when the system has that font, else IPAex
// Mincho for a Mincho font and IPAex Gothic for any other, which hold Japanese.
class Fonts {
  public:
    const std::string& family(std::string_view font) {
        const auto it = families_.find(font);
        if (it != families_.end()) return it->second;
        return families_.emplace(std::string(font), resolve(std::string(font))).first->second;
    }

  private:
    static std::string resolve(const std::string& font) {
        if (!font.empty() && installed(font)) return font;
        const bool mincho = font.find("明朝") != std::string::npos ||
                            font.find("Mincho") != std::string::npos ||
                            font.find("mincho") != std::string::npos;
        return mincho ? "IPAexMincho" : "IPAexGothic";
    }
    static bool installed(const std::string& font) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        bool found = false;
        FcChar8* family = nullptr;
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
            found = FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(font.c_str())) == 0;
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return found;
    }

    std::map<std::string, std::string, std::less<>> families_;
};

class Printer {
  public:
    Printer(const Drawing& d, cairo_t* cr)
        : d_(d),
          cr_(cr),
          print_(d.host.print),
          factor_(print_.ScaleMode != 0 ? print_.PlotScalePrint : 1),
          at_(d, factor_),
          scale_(at_.scale),
          paper_(at_.paper),
          mono_(print_.ColorMode != 0) {}

    void run() {
        cairo_scale(cr_, kPointsPerMm, kPointsPerMm);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        if (print_.nPrintArea != 0) {
            const double x1 = px(std::fmin(print_.dPrintX1, print_.dPrintX2));
            const double x2 = px(std::fmax(print_.dPrintX1, print_.dPrintX2));
            const double y1 = py(std::fmax(print_.dPrintY1, print_.dPrintY2));
            const double y2 = py(std::fmin(print_.dPrintY1, print_.dPrintY2));
            cairo_rectangle(cr_, x1, y1, x2 - x1, y2 - y1);
            cairo_clip(cr_);
        }
        frame();
        for (int32_t layer : sheet::layers_in_order(d_))
            d_.for_each_entity([&](const EntityView& v) { entity(v); }, layer);
    }

  private:
    double px(double x) const { return at_.x(x); }
    double py(double y) const { return at_.y(y); }

    void colour(int32_t rgb) {
        if (mono_) rgb = 0;
        cairo_set_source_rgb(cr_, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                             ((rgb >> 16) & 0xFF) / 255.0);
    }

    void pen(int32_t ltype, double width) {
        cairo_set_line_width(cr_, width);
        // An odd count repeats as a whole in a PDF as on the sheet.
        const sheet::Dashes dashes = sheet::dashes(d_, ltype);
        cairo_set_dash(cr_, dashes.lengths.data(), dashes.count, 0);
    }

    // An entity's pen width: its own, or its colour's with nWidthColor (a width that is
    // not positive drawn as the sheet draws it).
    double width_of(const EntityView& v) const {
        const double own = sheet::pen(v).width;
        if (print_.nWidthColor == 0) return own;
        const ColorEntry* c = d_.color(v.color);
        const WidthEntry* w = c ? d_.width(c->PenWidth) : nullptr;
        return w && w->PenWidth > 0 ? w->PenWidth / 100.0 : w ? sheet::kEntityLine : own;
    }

    void frame() {
        if (!sheet::frame_drawn(d_)) return;
        const sheet::Pen p = sheet::frame_pen(d_);
        colour(p.rgb);
        pen(p.ltype, p.width);
        cairo_rectangle(cr_, 0, 0, paper_.width, paper_.height);
        cairo_stroke(cr_);
    }

    void entity(const EntityView& v) {
        if (!v.shown) return;
        colour(v.rgb);
        pen(v.ltype, width_of(v));
        const double pi = std::numbers::pi;
        switch (v.kind) {
            case Record::kPoint:
                cairo_new_path(cr_);
                cairo_arc(cr_, px(v.x1), py(v.y1), sheet::kDotRadius, 0, 2 * pi);
                cairo_fill(cr_);
                return;
            case Record::kLine:
            case Record::kSegment:
                cairo_move_to(cr_, px(v.x1), py(v.y1));
                cairo_line_to(cr_, px(v.x2), py(v.y2));
                cairo_stroke(cr_);
                return;
            case Record::kCircle:
                cairo_new_path(cr_);
                cairo_arc(cr_, px(v.x1), py(v.y1), v.r * scale_, 0, 2 * pi);
                cairo_stroke(cr_);
                return;
            case Record::kArc: {
                // Counter-clockwise with y up is the negative direction on the page.
                const double start = v.sdeg * pi / 180;
                const double turn = geo::sweep(v.sdeg, v.edeg) * pi / 180;
                cairo_new_path(cr_);
                cairo_arc_negative(cr_, px(v.x1), py(v.y1), v.r * scale_, -start, -start - turn);
                cairo_stroke(cr_);
                return;
            }
            default:
                text(v);
                return;
        }
    }

    void text(const EntityView& v) {
        if (!(v.height > 0)) return;
        const std::string content = utf8_text(v.text);
        cairo_save(cr_);
        cairo_select_font_face(cr_, fonts_.family(v.font).c_str(), CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        const double size = v.height * factor_;
        cairo_set_font_size(cr_, size);
        cairo_translate(cr_, px(v.x1), py(v.y1));
        cairo_rotate(cr_, -v.angle * std::numbers::pi / 180);
        cairo_scale(cr_, v.width_factor, 1);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, content.c_str(), &extents);
        const sheet::Anchor anchor = sheet::anchor(v.genten);
        cairo_move_to(cr_, -anchor.advance_share() * extents.x_advance,
                      anchor.baseline_em() * size);
        cairo_show_text(cr_, content.c_str());
        cairo_restore(cr_);
    }

    const Drawing& d_;
    cairo_t* cr_;
    const PrintSettings& print_;
    const double factor_;  // the print's scale on the paper's
    const sheet::Placement at_;
    const double scale_;  // paper millimetres per drawing unit
    const PaperSize paper_;
    const bool mono_;
    Fonts fonts_;
};

// Where cairo's output goes: the replacement file; the first failure stops the writing.
struct Sink {
    platform::text::FileReplacement* file;
    std::string error;
};

cairo_status_t write_to(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<Sink*>(closure);
    try {
        sink->file->write(std::string_view(reinterpret_cast<const char*>(data), length));
    } catch (const std::exception& e) {
        if (sink->error.empty()) sink->error = e.what();
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool available() {
    return true;
}

void print(const Drawing& drawing, const std::filesystem::path& file) {
    const auto fail = [](const std::string& why) { throw std::runtime_error(why); };
    try {
        platform::text::FileReplacement target(file);
        Sink sink{&target, {}};
        const PaperSize paper = sheet::Placement(drawing).paper;
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
            write_to, &sink, paper.width * kPointsPerMm, paper.height * kPointsPerMm);
        cairo_t* cr = cairo_create(surface);
        Printer(drawing, cr).run();
        cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        if (!sink.error.empty()) fail(sink.error);
        if (status != CAIRO_STATUS_SUCCESS) fail(cairo_status_to_string(status));
        target.commit();
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot print to " + file.string() + ": " + e.what());
    }
}

#else

bool available() {
    return false;
}

void print(const Drawing&, const std::filesystem::path& file) {
    throw std::runtime_error("cannot print to " + file.string() +
                             ": this build has no PDF output (it needs cairo)");
}

#endif

}  // namespace host::pdf
