// Answers to the clip, viewport, document-handle and print events.
// - Clipping by a rectangle appends to the work buffer what of the drawing's entities on
//   shown layers (the selected ones only, nSelect 1) lies in the rectangle: trimmed at its
//   edges with nCut 1 (a circle cut becomes arcs; the pieces are separate primitives),
//   whole entities that reach into it otherwise. ndata answers how many records came in.
// - The viewport sets the view's size in pixels (1..100000 each way).
// - The document's handle is its number (Drawing::document, a new document takes the next
//   one); the view's is 1 while a view shows the document. Activating answers 1 for these
//   handles, 0 for others.
// - Printing: the print settings are the host's (Drawing::host.print); Mode 0 reads them,
//   Mode 1 writes them, other modes are ignored. Flags are kept as 1 for any value but 0;
//   margins must lie in 0..1000 mm, the print scale must be positive, the overlap and the
//   print area finite, else the whole write is refused. The print commands (setup -7930,
//   print -7928, preview -7927) are counted; with a print folder (HostSettings) a print
//   and a preview write the paper there as a PDF (host/files/pdf.h), named after the document
//   and the command's count; without one nothing is printed.
// - Displaying onto a device context is not answered: the host has none.
#include <cmath>
#include <variant>

#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/drawing/drawing_ops.h"
#include "host/files/pdf.h"

namespace host {

namespace {

constexpr int32_t kViewNumber = 1;
constexpr int32_t kLargestView = 100000;

void clip_rectangle(Drawing& d, const EventArgs& a) {
    const auto area = geo::rectangle(a.r8(1), a.r8(2), a.r8(3), a.r8(4));
    if (!geo::finite({a.r8(1), a.r8(2), a.r8(3), a.r8(4)})) return;
    a.i4(0) = ops::add_all(d, d.work, ops::clip_drawing(d, area, a.i2(5) == 1, a.i2(6) == 1));
}

void install_documents(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolClipByRecttoWBZ, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_R8, VT_R8, VT_R8, VT_R8, VT_I2, VT_I2})) clip_rectangle(d, a);
    });
    sink.set_default(ev::ZolSetViewPort, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4, VT_I4, VT_I4})) return;
        const int64_t w = int64_t{a.i4(2)} - a.i4(0), h = int64_t{a.i4(3)} - a.i4(1);
        if (w < 1 || h < 1 || w > kLargestView || h > kLargestView) return;
        d.view.width_px = static_cast<int32_t>(w);
        d.view.height_px = static_cast<int32_t>(h);
    });
    sink.set_default(ev::ZolGetDocument, [&d](EventArgs a) {
        if (a.shaped({VT_I4})) a.i4(0) = d.document;
    });
    sink.set_default(ev::ZolSetActiveDocument, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_I2})) a.i2(1) = answer::flag(a.i4(0) == d.document);
    });
    sink.set_default(ev::ZolSetActiveView, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_I2, VT_I2})) {
            a.i2(2) = answer::flag(d.view_open && a.i4(0) == kViewNumber);
        }
    });
}

// One print setting of an event: where it is kept.
using Field =
    std::variant<int16_t PrintSettings::*, int32_t PrintSettings::*, double PrintSettings::*>;

platform::com::VarType kind_of(const Field& f) {
    return std::visit(
        [](auto member) {
            using T = std::remove_reference_t<decltype(PrintSettings{}.*member)>;
            return answer::kind_of<T>();
        },
        f);
}

// Accepts (and may adjust) the settings a write makes.
using Check = bool (*)(PrintSettings&);

// A print event: Mode, then its fields; Mode 0 answers them, Mode 1 keeps them when `ok`
// accepts the settings they make. The 16-bit fields are flags and become 1 or 0 first.
void install_print(EventSink& sink, PrintSettings& print, platform::com::DispId id,
                   std::vector<Field> fields, Check ok) {
    sink.set_default(id, [&print, fields, ok](EventArgs a) {
        if (a.size() != fields.size() + 1 || a[0].type() != VT_I4) return;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (a[i + 1].type() != kind_of(fields[i])) return;
        }
        const int32_t mode = a.i4(0);
        if (mode != 0 && mode != 1) return;
        PrintSettings next = print;
        for (size_t i = 0; i < fields.size(); ++i) {
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(next.*member)>;
                    T& arg = answer::value<T>(a, i + 1);
                    if (mode == 0) {
                        arg = print.*member;
                    } else if constexpr (std::is_same_v<T, int16_t>) {
                        next.*member = static_cast<T>(arg != 0 ? 1 : 0);
                    } else {
                        next.*member = arg;
                    }
                },
                fields[i]);
        }
        if (mode == 1 && ok(next)) print = next;
    });
}

// A print or preview with a print folder: the paper as a PDF there. The command has no
// result; a failure, or what the print left out, goes to the host's debug output.
void print_paper(Drawing& d, bool preview, int32_t number) {
    if (d.host.print_folder.empty()) return;
    const auto file =
        std::filesystem::path(d.host.print_folder) / pdf::print_file(d, preview, number);
    try {
        const std::string left_out = pdf::describe(pdf::print(d, file));
        if (!left_out.empty()) d.debug_line("printed " + file.string() + ": " + left_out);
    } catch (const std::exception& e) {
        d.debug_line(e.what());
    }
}

bool any_settings(PrintSettings&) {
    return true;
}

void install_printing(EventSink& sink, Drawing& d) {
    using P = PrintSettings;
    PrintSettings& print = d.host.print;
    sink.set_default(ev::ZolSendMessage, [&d, &print](EventArgs a) {
        if (!a.shaped({VT_I4})) return;
        int32_t* counter = a.i4(0) == -7930   ? &print.setups
                           : a.i4(0) == -7928 ? &print.prints
                           : a.i4(0) == -7927 ? &print.previews
                                              : nullptr;
        if (counter && *counter < INT32_MAX) ++*counter;
        if (counter && counter != &print.setups)
            print_paper(d, counter == &print.previews, *counter);
    });
    install_print(sink, print, ev::ZolPrintColor, {&P::ColorMode, &P::nWidthColor}, any_settings);
    install_print(sink, print, ev::ZolPrintMargin,
                  {&P::nRoom, &P::dBottom, &P::dLeft, &P::dRight, &P::dTop}, [](P& p) {
                      p.nRoom = p.nRoom != 0 ? 1 : 0;
                      for (double m : {p.dBottom, p.dLeft, p.dRight, p.dTop}) {
                          if (!(m >= 0 && m <= 1000)) return false;
                      }
                      return true;
                  });
    install_print(sink, print, ev::ZolPrintScale,
                  {&P::ScaleMode, &P::PlotScalePrint, &P::nPrintDivide, &P::OverWrapPrint},
                  [](P& p) {
                      return std::isfinite(p.PlotScalePrint) && p.PlotScalePrint > 0 &&
                             std::isfinite(p.OverWrapPrint);
                  });
    install_print(sink, print, ev::ZolPrintMode,
                  {&P::nNoPrintLock, &P::nPrintReduce, &P::nPrintQuick, &P::nRotate90},
                  any_settings);
    install_print(sink, print, ev::ZolPrintPosition, {&P::PositionFlag, &P::nPosition},
                  any_settings);
    install_print(sink, print, ev::ZolPrintArea,
                  {&P::nPrintArea, &P::dPrintX1, &P::dPrintY1, &P::dPrintX2, &P::dPrintY2},
                  [](P& p) {
                      return geo::finite({p.dPrintX1, p.dPrintY1, p.dPrintX2, p.dPrintY2});
                  });
}

}  // namespace

void install_clip_print_answers(EventSink& sink, Drawing& d) {
    install_documents(sink, d);
    install_printing(sink, d);
}

}  // namespace host
