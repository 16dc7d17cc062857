#pragma once
// Answers that the drawing and the work buffer give alike, installed by both families with
// their own dispatch ids: creation of primitives from coordinates, the edits of the
// selected entities (count, box, move, scale, rotate, delete, draw), search by position;
// and the transforms those and the other edit events read from their arguments.
#include <optional>

#include "host/drawing/drawing.h"
#include "host/drawing/drawing_ops.h"
#include "host/event_args.h"
#include "host/event_sink.h"

namespace host {

// The edit a transform event asks for, read from its arguments from `first` on: a move
// takes dx, dy (dz unused); a scale x0, y0, z0, sx, sy (the z values unused); a rotation
// x0, y0, z0, angle, cos, sin, and is none when those make no rotation.
ops::Edit move_edit(const EventArgs& a, size_t first);
ops::Edit scale_edit(const EventArgs& a, size_t first);
std::optional<ops::Edit> rotate_edit(const EventArgs& a, size_t first);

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
