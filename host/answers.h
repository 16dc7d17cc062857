#pragma once
// The reference host's answers to the control's request events, one family per file
// (answers_<family>.cpp). Each install function sets default answers on a sink that read
// and change a drawing; the drawing must outlive the sink's use of them. An answer checks
// the event's shape first and ignores an event whose arguments are not what the host
// expects, leaving them untouched.
#include "host/drawing.h"
#include "host/event_args.h"
#include "host/event_sink.h"

namespace host {

// Dispatch ids of the events the host answers.
namespace ev {
using platform::com::DispId;
// Paper, plot scale, origin, view, groups, undo, drawing, tables, documents.
inline constexpr DispId ZolGetPlotScale = 49;
inline constexpr DispId ZolSetPlotScale = 50;
inline constexpr DispId ZolSetPaperType = 52;
inline constexpr DispId ZolSetPaperDirection = 54;
inline constexpr DispId ZolGetPaperSize = 55;
inline constexpr DispId ZolGetPaperOrg = 59;
inline constexpr DispId ZolSetPaperOrg = 60;
inline constexpr DispId ZolSetPlotFactor = 64;
inline constexpr DispId ZolNewGroup = 100;
inline constexpr DispId ZolDrawObject = 118;
inline constexpr DispId ZolIncNumberUndo = 126;
inline constexpr DispId ZolGetLayerStr = 226;
inline constexpr DispId ZolGetColorStr = 227;
inline constexpr DispId ZolGetColorfromDialog = 231;
inline constexpr DispId ZolOpenZolwinDoc = 251;
inline constexpr DispId ZolRefresh = 284;
inline constexpr DispId ZolSetWindow = 285;
inline constexpr DispId ZolSetOrg = 311;
inline constexpr DispId ZolSetLayerStr = 312;
inline constexpr DispId ZolGetView = 323;
// Records.
inline constexpr DispId ZolGetData = 103;
inline constexpr DispId ZolAddData = 104;
inline constexpr DispId ZolGetActiveAtr = 105;
inline constexpr DispId ZolSetCreateDate = 127;
inline constexpr DispId ZolGetDataWBZ = 141;
inline constexpr DispId ZolAddDataWBZ = 142;
inline constexpr DispId ZolDeleteData = 219;
inline constexpr DispId ZolSetActiveAtr = 220;
// Text style.
inline constexpr DispId ZolTextAtrFromDialog = 236;
inline constexpr DispId ZolGetCurrentTextAtr = 237;
inline constexpr DispId ZolSetCurrentTextAtr = 238;
}  // namespace ev

// Paper, plot scale and factor, origin, view window and refresh, groups, undo steps,
// drawing entities, the layer and colour tables, the colour dialog, opening a drawing.
void install_plot_answers(EventSink& sink, Drawing& drawing);
// Whole records: add (with creation stamp), read, delete, in the drawing and in the work
// buffer; the active attributes.
void install_record_answers(EventSink& sink, Drawing& drawing);
// The current text style and the text-style dialog.
void install_text_answers(EventSink& sink, Drawing& drawing);

// Every family above.
void install_drawing_answers(EventSink& sink, Drawing& drawing);

// The record block: 58 arguments from `first` on. read_block copies them into a record
// and write_block answers a record into them; both return false, touching nothing, when
// the arguments are not a record block.
bool read_block(const EventArgs& args, size_t first, Record& out);
bool write_block(const Record& rec, const EventArgs& args, size_t first);
inline constexpr size_t kRecordBlockSize = 58;

}  // namespace host
