#pragma once
// The request families; each adds its rows to the control's table. One file per family.
#include "control/requests/request_table.h"

namespace control::requests {

// The control's own requests: host version, end of command, input reset.
void add_core_requests(RequestTable& t);
// The coordinate plot command's requests: paper, scale, view, layers, groups, drawing.
void add_plot_requests(RequestTable& t);
// Whole records through the shared record: read, add, delete, active attributes.
void add_record_requests(RequestTable& t);
// The host's text style through the shared record.
void add_text_requests(RequestTable& t);
// Drawing-data edits and primitive creation.
void add_edit_requests(RequestTable& t);
// The work buffer and the drag data.
void add_work_buffer_requests(RequestTable& t);
// View, coordinate conversion, grid and snap.
void add_view_requests(RequestTable& t);
// Primitive search and plane geometry.
void add_search_requests(RequestTable& t);
// View, edit and input requests of newer hosts.
void add_gated_requests(RequestTable& t);
// Colour, line-type and line-width table entries.
void add_table_entry_requests(RequestTable& t);
// Clip, display, viewport, document handles and print.
void add_clip_print_requests(RequestTable& t);
// Selection, attribute search, snap, dimension text and popup.
void add_selection_requests(RequestTable& t);
// Work-buffer packing and search, polygon clip.
void add_wbz_pack_requests(RequestTable& t);

}  // namespace control::requests
