#pragma once
// Answers that the drawing and the work buffer give alike, installed by both families with
// their own dispatch ids: creation of primitives from coordinates, the edits of the
// selected entities (count, box, move, scale, rotate, delete, draw), search by position.
#include "host/drawing.h"
#include "host/event_sink.h"

namespace host {

// The creation events of one store, in the order point, line, circle, arc, text, numeric
// text, dimension point, line, circle, arc, text.
struct CreationIds {
    platform::com::DispId point, line, circle, arc, text, num_text, dim_point, dim_line, dim_circle,
        dim_arc, dim_text;
};
void install_creation(EventSink& sink, Drawing& d, Store& store, const CreationIds& ids);

// The selection events of one store. The scale event of the work buffer has no z scale;
// its draw event carries a draw mode last.
struct SelectionIds {
    platform::com::DispId count, box, move, scale, rotate, remove, draw;
    bool work_buffer = false;
};
void install_selected_edits(EventSink& sink, Drawing& d, Store& store, const SelectionIds& ids);

// A search by position in one store: [Mode], X, Y, sel, locklayer, range, start, [nPackage],
// position. The nearest entity that fits, of kind Mode (0 any), selected only (sel 1) or
// unselected only (sel 2), not on a locked layer (locklayer 1), within the search distance
// (range 1; else anywhere), from position start on; with nPackage 1 the first record of
// its package. -1 when none fits.
void install_search(EventSink& sink, Drawing& d, Store& store, platform::com::DispId id, bool mode,
                    bool package);

}  // namespace host
