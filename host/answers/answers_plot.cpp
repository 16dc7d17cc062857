// Answers to the requests of the coordinate plot command: paper, plot scale and origin,
// the view, groups and undo steps, drawing entities, layer and colour tables, the colour
// dialog and opening a drawing.
#include <cmath>

#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/drawing/drawing_ops.h"
#include "host/files/dxf.h"

namespace host {

namespace {

// The view number the host reports for its one view.
constexpr int32_t kViewNumber = 1;
// ZolOpenZolwinDoc's results: 0 nothing opened, 2 a document opened anew.
constexpr int16_t kNotOpened = 0;
constexpr int16_t kOpenedAnew = 2;

// The nine parameters of a layer-table event and the seven of a colour-table event.
bool layer_shaped(const EventArgs& a) {
    return a.shaped({VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_R8, VT_R8, VT_BSTR});
}
bool color_shaped(const EventArgs& a) {
    return a.shaped({VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_BSTR});
}

void install_paper(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolGetPlotScale, [&d](EventArgs a) {
        if (a.shaped({VT_R8})) a.r8(0) = d.plot_scale;
    });
    // A CAD refuses a scale it cannot draw with; the old one stays.
    sink.set_default(ev::ZolSetPlotScale, [&d](EventArgs a) {
        if (a.shaped({VT_R8}) && geo::finite({a.r8(0)}) && a.r8(0) > 0) d.plot_scale = a.r8(0);
    });
    sink.set_default(ev::ZolSetPlotFactor, [&d](EventArgs a) {
        if (a.shaped({VT_R8}) && geo::finite({a.r8(0)}) && a.r8(0) > 0) d.plot_factor = a.r8(0);
    });
    sink.set_default(ev::ZolSetPaperType, [&d](EventArgs a) {
        if (a.shaped({VT_I4}) && Drawing::paper_of_type(a.i4(0), 0)) d.paper_type = a.i4(0);
    });
    sink.set_default(ev::ZolSetPaperDirection, [&d](EventArgs a) {
        if (a.shaped({VT_I4}) && (a.i4(0) == 0 || a.i4(0) == 1)) d.paper_direction = a.i4(0);
    });
    sink.set_default(ev::ZolGetPaperSize, [&d](EventArgs a) {
        const auto size = d.paper_size();
        if (!a.shaped({VT_R8, VT_R8}) || !size) return;
        a.r8(0) = size->width;
        a.r8(1) = size->height;
    });
    sink.set_default(ev::ZolGetPaperOrg, [&d](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8})) return;
        a.r8(0) = d.paper_org_x;
        a.r8(1) = d.paper_org_y;
    });
    sink.set_default(ev::ZolSetPaperOrg, [&d](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8}) || !geo::finite({a.r8(0), a.r8(1)})) return;
        d.paper_org_x = a.r8(0);
        d.paper_org_y = a.r8(1);
    });
    sink.set_default(ev::ZolSetOrg, [&d](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8}) || !geo::finite({a.r8(0), a.r8(1)})) return;
        d.org_x = a.r8(0);
        d.org_y = a.r8(1);
    });
}

// Replaces the document by the drawing of a DXF file; false (the document as it was) when
// the file cannot be read.
bool open_dxf(Drawing& d, const std::string& file, bool view) {
    if (file.size() > Drawing::kTextLimit) return false;
    Drawing opened = d.next_document(view);
    try {
        dxf::open(file, opened);
    } catch (const std::exception& e) {
        d.debug_line("open " + file + ": " + e.what());
        return false;
    }
    opened.name_document(file);
    opened.add_recent(file);
    d = std::move(opened);
    return true;
}

void install_view(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolSetWindow, [&d](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8, VT_R8, VT_R8})) return;
        const double x1 = a.r8(0), y1 = a.r8(1), x2 = a.r8(2), y2 = a.r8(3);
        if (!geo::finite({x1, y1, x2, y2})) return;
        d.window = {std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2)};
    });
    sink.set_default(ev::ZolRefresh, [&d](EventArgs a) {
        if (a.size() != 0) return;
        ++d.refreshes;
        if (d.refreshed) d.refreshed();
    });
    sink.set_default(ev::ZolGetView, [&d](EventArgs a) {
        if (a.shaped({VT_I4})) a.i4(0) = d.view_open ? kViewNumber : 0;
    });
    // Without a name a new, unnamed drawing replaces the document; with the name of a DXF
    // file the drawing read from it. The file dialog has no user to pick a file, and the
    // host reads no files of other kinds: both open nothing, as does a DXF that cannot be
    // read (the reason goes to the host's debug output).
    sink.set_default(ev::ZolOpenZolwinDoc, [&d](EventArgs a) {
        if (!a.shaped({VT_BSTR, VT_I2, VT_I2, VT_I2})) return;
        const std::string& file = a.str(0);
        const bool view = a.i2(2) != 0;
        if (a.i2(1) == 0 && file.empty()) {
            d.new_document(view);
            a.i2(3) = kOpenedAnew;
        } else if (a.i2(1) == 0 && dxf::is_dxf_name(file) && open_dxf(d, file, view)) {
            a.i2(3) = kOpenedAnew;
        } else {
            a.i2(3) = kNotOpened;
        }
    });
}

void install_groups(EventSink& sink, Drawing& d) {
    // No <= 0 asks for the next free group number; a positive No opens that group.
    sink.set_default(ev::ZolNewGroup, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4})) return;
        const auto number = answer::hand_out(d.last_group, a.i4(0));
        if (!number) return;
        d.groups.push_back(*number);
        a.i4(1) = *number;
    });
    sink.set_default(ev::ZolIncNumberUndo, [&d](EventArgs a) {
        if (a.size() == 0) d.next_undo_step();
    });
    // Draw 1 draws the entity (its whole package); 0 (take it off the screen) changes
    // nothing in the document.
    sink.set_default(ev::ZolDrawObject, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_I2}) && a.i2(1) == 1) ops::draw_package(d, d.entities, a.i4(0));
    });
}

void install_tables(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolGetLayerStr, [&d](EventArgs a) {
        if (!layer_shaped(a)) return;
        const LayerEntry* l = d.layer(a.i4(0));
        if (!l) return;
        a.i4(1) = l->id;
        a.i4(2) = l->flag;
        a.i4(3) = l->Priority;
        a.i4(4) = l->ColorNo;
        a.i4(5) = l->LTypeNo;
        a.r8(6) = l->Height;
        a.r8(7) = l->Thickness;
        a.str(8) = l->Name;
    });
    sink.set_default(ev::ZolSetLayerStr, [&d](EventArgs a) {
        if (!layer_shaped(a)) return;
        LayerEntry* l = d.layer(a.i4(0));
        if (!l) return;
        *l = {a.i4(1), a.i4(2), a.i4(3), a.i4(4), a.i4(5), a.r8(6), a.r8(7), a.str(8)};
    });
    sink.set_default(ev::ZolGetColorStr, [&d](EventArgs a) {
        if (!color_shaped(a)) return;
        const ColorEntry* c = d.color(a.i4(0));
        if (!c) return;
        a.i4(1) = c->id;
        a.i4(2) = c->flag;
        a.i4(3) = c->PenWidth;
        a.i4(4) = c->rgb;
        a.i4(5) = c->rgbOutput;
        a.str(6) = c->Name;
    });
    // The user picks the dialog's colour (in the chooser at X, Y when a person sits at the
    // host); its value comes along as the table holds it. A dialog closed without a choice
    // answers kNoColourChosen, which is no colour of the table, and leaves the RGB value as
    // the caller gave it.
    sink.set_default(ev::ZolGetColorfromDialog, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4, VT_I4, VT_I4, VT_I4})) return;
        if (d.dialog.colour_chooser) {
            const std::optional<int32_t> chosen =
                d.dialog.colour_chooser(a.i4(0), a.i4(1), d.dialog.colour_pick);
            if (!chosen) {
                a.i4(4) = DialogAnswers::kNoColourChosen;
                return;
            }
            d.dialog.colour_pick = *chosen;
        }
        a.i4(4) = d.dialog.colour_pick;
        if (const ColorEntry* c = d.color(d.dialog.colour_pick)) a.i4(3) = c->rgb;
    });
}

}  // namespace

void install_plot_answers(EventSink& sink, Drawing& drawing) {
    install_paper(sink, drawing);
    install_view(sink, drawing);
    install_groups(sink, drawing);
    install_tables(sink, drawing);
}

void install_drawing_answers(EventSink& sink, Drawing& drawing) {
    install_plot_answers(sink, drawing);
    install_record_answers(sink, drawing);
    install_text_answers(sink, drawing);
    install_input_answers(sink, drawing);
    install_settings_answers(sink, drawing);
    install_change_answers(sink, drawing);
    install_table_answers(sink, drawing);
    install_document_answers(sink, drawing);
    install_environment_answers(sink, drawing);
    install_paper_answers(sink, drawing);
    install_layer_answers(sink, drawing);
    install_edit_answers(sink, drawing);
    install_work_buffer_answers(sink, drawing);
    install_view_answers(sink, drawing);
    install_search_answers(sink, drawing);
    install_gated_answers(sink, drawing);
    install_clip_print_answers(sink, drawing);
    install_selection_answers(sink, drawing);
    install_wbz_pack_answers(sink, drawing);
}

}  // namespace host
