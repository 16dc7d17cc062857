#pragma once
// The request families; each adds its rows to the control's table. One file per family.
#include <string>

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
// Cursor input, selection and the debug text.
void add_input_requests(RequestTable& t);
// The host's numbered settings, one getter and one setter per known id.
void add_settings_requests(RequestTable& t);
// Line-type and pen-width table entries, the pick dialogs and the pick from the drawing.
void add_tables_requests(RequestTable& t);
// Closing and saving documents, titles, the host's profile.
void add_documents_requests(RequestTable& t);
// The host's environment settings: program location, colours, switches, toolbar.
void add_environment_requests(RequestTable& t);
// Selection rectangle, paper, plot factor and the paper frame.
void add_paper_requests(RequestTable& t);
// Current attributes, layers and new layer, group and segment numbers.
void add_layers_requests(RequestTable& t);

// Attribute fields of a record and whole-record changes through the shared record.
void add_change_data_requests(RequestTable& t);
// Complex entities between the drawing and the record array.
void add_complex_requests(RequestTable& t);

// A plain pair of host value requests: HostGet<what>() -> kind fires ZolGet<what> with a
// local preset to 0 (or "") and returns the host's answer; HostSet<what>(param) fires
// ZolSet<what> with the caller's own variable.
void add_get_set(RequestTable& t, const std::string& what, int get_id, int set_id,
                 const std::string& param, const std::string& kind);

}  // namespace control::requests
