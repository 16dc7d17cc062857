#pragma once
// The reference host's answers to the control's request events, one family per file
// (answers_<family>.cpp). Each install function sets default answers on a sink that read
// and change a drawing; the drawing must outlive the sink's use of them. An answer checks
// the event's shape first and ignores an event whose arguments are not what the host
// expects, leaving them untouched.
#include "host/drawing/drawing.h"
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
// Command input.
inline constexpr DispId ZolSelectStart = 2;
inline constexpr DispId ZolGCINStart = 3;
inline constexpr DispId ZolInitGCINVal = 4;
inline constexpr DispId ZolGCIN2 = 221;
inline constexpr DispId ZolSelect2 = 222;
inline constexpr DispId ZolDebugPrint = 223;
inline constexpr DispId ZolPreGCINStart = 263;
inline constexpr DispId ZolGetRestGCIN = 264;
inline constexpr DispId ZolGetGCIN2Value = 318;
// Numbered settings.
inline constexpr DispId ZolGetInteger = 333;
inline constexpr DispId ZolSetInteger = 334;
inline constexpr DispId ZolGetLong = 335;
inline constexpr DispId ZolSetLong = 336;
inline constexpr DispId ZolGetDouble = 337;
inline constexpr DispId ZolSetDouble = 338;
inline constexpr DispId ZolGetString = 339;
inline constexpr DispId ZolSetString = 340;
// Attributes and change data.
inline constexpr DispId ZolGetAttribute = 270;
inline constexpr DispId ZolSetAttribute = 271;
inline constexpr DispId ZolGetAttributeWBZ = 272;
inline constexpr DispId ZolSetAttributeWBZ = 273;
inline constexpr DispId ZolGetAtribute = 297;
inline constexpr DispId ZolSetAtribute = 298;
inline constexpr DispId ZolChangeData = 354;
inline constexpr DispId ZolChangeDataWBZ = 355;
// Line-type and width tables, table writes, pick dialogs.
inline constexpr DispId ZolGetLtypeStr = 228;
inline constexpr DispId ZolGetWidthStr = 229;
inline constexpr DispId ZolGetLayerfromDialog = 230;
inline constexpr DispId ZolGetLtypefromDialog = 232;
inline constexpr DispId ZolGetWidthfromDialog = 233;
inline constexpr DispId ZolAtrfromDialog = 234;
inline constexpr DispId ZolFromDrawingStart = 235;
inline constexpr DispId ZolSetColorStr = 313;
inline constexpr DispId ZolSetLtypeStr = 314;
inline constexpr DispId ZolSetWidthStr = 315;
// Documents, titles, profile.
inline constexpr DispId ZolSetProfileString = 239;
inline constexpr DispId ZolGetProfileString = 240;
inline constexpr DispId ZolSetProfileInt = 241;
inline constexpr DispId ZolGetProfileInt = 242;
inline constexpr DispId ZolCloseZolwinDoc = 252;
inline constexpr DispId ZolSaveZolwinDoc = 253;
inline constexpr DispId ZolGetActiveZolwinTitle = 255;
inline constexpr DispId ZolSetActiveZolwinTitle = 256;
// Environment.
inline constexpr DispId ZolGetStartDrv = 5;
inline constexpr DispId ZolGetStartPath = 7;
inline constexpr DispId ZolGetBackColor = 9;
inline constexpr DispId ZolSetBackColor = 10;
inline constexpr DispId ZolGetHighColor = 11;
inline constexpr DispId ZolSetHighColor = 12;
inline constexpr DispId ZolGetCtrlColor = 13;
inline constexpr DispId ZolSetCtrlColor = 14;
inline constexpr DispId ZolGetCursorColor = 15;
inline constexpr DispId ZolSetCursorColor = 16;
inline constexpr DispId ZolGetSnapMode = 17;
inline constexpr DispId ZolSetSnapMode = 18;
inline constexpr DispId ZolGetSearchDot = 19;
inline constexpr DispId ZolSetSearchDot = 20;
inline constexpr DispId ZolGetCtrlBox = 21;
inline constexpr DispId ZolSetCtrlBox = 22;
inline constexpr DispId ZolGetESCCheck = 23;
inline constexpr DispId ZolSetESCCheck = 24;
inline constexpr DispId ZolGetFontWidth = 27;
inline constexpr DispId ZolSetFontWidth = 28;
inline constexpr DispId ZolGetIdleSel = 29;
inline constexpr DispId ZolSetIdleSel = 30;
inline constexpr DispId ZolGetRButtonPMenu = 31;
inline constexpr DispId ZolSetRButtonPMenu = 32;
inline constexpr DispId ZolGetMSelectInCmd = 33;
inline constexpr DispId ZolSetMSelectInCmd = 34;
inline constexpr DispId ZolGetKeepSel = 35;
inline constexpr DispId ZolSetKeepSel = 36;
inline constexpr DispId ZolGetHighLight = 37;
inline constexpr DispId ZolSetHighLight = 38;
inline constexpr DispId ZolGetInitDrawing = 39;
inline constexpr DispId ZolSetInitDrawing = 40;
inline constexpr DispId ZolGetSelectType = 41;
inline constexpr DispId ZolSetSelectType = 42;
inline constexpr DispId ZolGetIconSize = 243;
inline constexpr DispId ZolSetIconSize = 244;
inline constexpr DispId ZolReCreateToolBar = 245;
inline constexpr DispId ZolUpdateStatusBar = 246;
// Selection rectangle, paper, frame.
inline constexpr DispId ZolGetSelectXY = 47;
inline constexpr DispId ZolSetSelectXY = 48;
inline constexpr DispId ZolGetPaperType = 51;
inline constexpr DispId ZolGetPaperDirection = 53;
inline constexpr DispId ZolSetPaperSize = 56;
inline constexpr DispId ZolGetPlotFactor = 63;
inline constexpr DispId ZolGetWakuStyle = 65;
inline constexpr DispId ZolSetWakuStyle = 66;
inline constexpr DispId ZolGetWakuWidth = 67;
inline constexpr DispId ZolSetWakuWidth = 68;
inline constexpr DispId ZolGetWakuColor = 69;
inline constexpr DispId ZolSetWakuColor = 70;
// Current attributes, layers, numbering.
inline constexpr DispId ZolGetCLayer = 71;
inline constexpr DispId ZolSetCLayer = 72;
inline constexpr DispId ZolGetCColor = 73;
inline constexpr DispId ZolSetCColor = 74;
inline constexpr DispId ZolGetCLType = 75;
inline constexpr DispId ZolSetCLType = 76;
inline constexpr DispId ZolGetCWidth = 77;
inline constexpr DispId ZolSetCWidth = 78;
inline constexpr DispId ZolGetCGroup = 79;
inline constexpr DispId ZolSetCGroup = 80;
inline constexpr DispId ZolGetCSegment = 81;
inline constexpr DispId ZolSetCSegment = 82;
inline constexpr DispId ZolGetCHeight = 83;
inline constexpr DispId ZolSetCHeight = 84;
inline constexpr DispId ZolGetCThickness = 85;
inline constexpr DispId ZolSetCThickness = 86;
inline constexpr DispId ZolGetCFillColor = 87;
inline constexpr DispId ZolSetCFillColor = 88;
inline constexpr DispId ZolGetCFillRGB = 89;
inline constexpr DispId ZolSetCFillRGB = 90;
inline constexpr DispId ZolAllLayer = 91;
inline constexpr DispId ZolAllLayerLock = 92;
inline constexpr DispId ZolAskLayer = 93;
inline constexpr DispId ZolAskLayerLock = 94;
inline constexpr DispId ZolLayerOn = 95;
inline constexpr DispId ZolLayerLock = 96;
inline constexpr DispId ZolPushLayer = 97;
inline constexpr DispId ZolPopLayer = 98;
inline constexpr DispId ZolNewLayer = 99;
inline constexpr DispId ZolNewSegment = 101;
inline constexpr DispId ZolGetiendp = 102;
// Drawing data: creation, edit, flags, boxes, the selection.
inline constexpr DispId ZolAllSelect = 106;
inline constexpr DispId ZolSetPoint = 107;
inline constexpr DispId ZolSetLine = 108;
inline constexpr DispId ZolSetCircle = 109;
inline constexpr DispId ZolSetArc = 110;
inline constexpr DispId ZolSetText = 111;
inline constexpr DispId ZolMovePrimitive = 112;
inline constexpr DispId ZolScalePrimitive = 113;
inline constexpr DispId ZolRotatePrimitive = 114;
inline constexpr DispId ZolSetFlag = 115;
inline constexpr DispId ZolSetFlagAfter = 116;
inline constexpr DispId ZolCheckFlag = 117;
inline constexpr DispId ZolDrawHighlight = 119;
inline constexpr DispId ZolDrawCtrlBox = 120;
inline constexpr DispId ZolCheckMinmax = 121;
inline constexpr DispId ZolCheckMinmaxXYZ = 122;
inline constexpr DispId ZolPackData = 123;
inline constexpr DispId ZolPushActiveAtr = 124;
inline constexpr DispId ZolPopActiveAtr = 125;
inline constexpr DispId ZolSetDeleteDate = 128;
inline constexpr DispId ZolGetnSelect = 129;
inline constexpr DispId ZolGetMinmaxSelected = 130;
inline constexpr DispId ZolMoveSelectedData = 131;
inline constexpr DispId ZolScaleSelectedData = 132;
inline constexpr DispId ZolRotateSelectedData = 133;
inline constexpr DispId ZolDeleteSelectedData = 134;
inline constexpr DispId ZolDrawSelectedData = 136;
inline constexpr DispId ZolSetNumText = 265;
inline constexpr DispId ZolSetDimPoint = 274;
inline constexpr DispId ZolSetDimLine = 275;
inline constexpr DispId ZolSetDimCircle = 276;
inline constexpr DispId ZolSetDimArc = 277;
inline constexpr DispId ZolSetDimText = 278;
// Work buffer and drag data.
inline constexpr DispId ZolCopySelectedDataWBZ = 138;
inline constexpr DispId ZolInitWBZ = 139;
inline constexpr DispId ZolGetnWBZ = 140;
inline constexpr DispId ZolSetPointWBZ = 145;
inline constexpr DispId ZolSetLineWBZ = 146;
inline constexpr DispId ZolSetCircleWBZ = 147;
inline constexpr DispId ZolSetArcWBZ = 148;
inline constexpr DispId ZolSetTextWBZ = 149;
inline constexpr DispId ZolMoveWBZ = 150;
inline constexpr DispId ZolScaleWBZ = 151;
inline constexpr DispId ZolRotateWBZ = 152;
inline constexpr DispId ZolDrawWBZ = 156;
inline constexpr DispId ZolCheckMinmaxWBZ = 157;
inline constexpr DispId ZolAddWBZtoData = 158;
inline constexpr DispId ZolWBZGetnSelect = 159;
inline constexpr DispId ZolWBZGetMinmaxSelected = 160;
inline constexpr DispId ZolWBZMoveSelectedData = 161;
inline constexpr DispId ZolWBZScaleSelectedData = 162;
inline constexpr DispId ZolWBZRotateSelectedData = 163;
inline constexpr DispId ZolWBZDeleteSelectedData = 164;
inline constexpr DispId ZolWBZDrawSelectedData = 166;
inline constexpr DispId ZolCopyWBZtoGCINDrag = 213;
inline constexpr DispId ZolCopyGCINDragtoWBZ = 214;
inline constexpr DispId ZolAddGCINDragtoData = 215;
inline constexpr DispId ZolSetCreateDateAfter = 216;
inline constexpr DispId ZolSetDeleteDateSelectedData = 218;
inline constexpr DispId ZolSetNumTextWBZ = 266;
inline constexpr DispId ZolSetDimPointWBZ = 279;
inline constexpr DispId ZolSetDimLineWBZ = 280;
inline constexpr DispId ZolSetDimCircleWBZ = 281;
inline constexpr DispId ZolSetDimArcWBZ = 282;
inline constexpr DispId ZolSetDimTextWBZ = 283;
// View, coordinate conversion, grid, draft.
inline constexpr DispId ZolGetWindowVRect = 168;
inline constexpr DispId ZolGetWindowSRect = 169;
inline constexpr DispId ZolGetratio = 170;
inline constexpr DispId ZolGetVS = 171;
inline constexpr DispId ZolGetSV = 172;
inline constexpr DispId ZolGetClippingRect = 173;
inline constexpr DispId ZolGetGrid = 174;
inline constexpr DispId ZolSetGrid = 175;
inline constexpr DispId ZolGetGridOrg = 176;
inline constexpr DispId ZolSetGridOrg = 177;
inline constexpr DispId ZolGetGridColor = 178;
inline constexpr DispId ZolSetGridColor = 179;
inline constexpr DispId ZolGetGridDisp = 180;
inline constexpr DispId ZolSetGridDisp = 181;
inline constexpr DispId ZolGetDraftEnable = 182;
inline constexpr DispId ZolSetDraftEnable = 183;
inline constexpr DispId ZolGetDraftAngle = 186;
inline constexpr DispId ZolSetDraftAngle = 187;
inline constexpr DispId ZolGettrans = 188;
inline constexpr DispId ZolSettrans = 189;
inline constexpr DispId ZolWDConv = 190;
inline constexpr DispId ZolDWConv = 191;
inline constexpr DispId ZolGRectangleDraft = 192;
inline constexpr DispId ZolMakeShiftRubberSnap = 193;
inline constexpr DispId ZolMakeShiftRectSnap = 194;
inline constexpr DispId ZolGetDraftObject = 247;
inline constexpr DispId ZolSetDraftObject = 248;
inline constexpr DispId ZolVSConv = 249;
inline constexpr DispId ZolSVConv = 250;
// Search and plane geometry.
inline constexpr DispId ZolSearchPrimitive = 195;
inline constexpr DispId ZolSearchPrimitiveMode = 196;
inline constexpr DispId ZolSubKakudo = 197;
inline constexpr DispId ZolSubKakudoD = 198;
inline constexpr DispId ZolNormalizeDegree = 199;
inline constexpr DispId ZolParallel = 200;
inline constexpr DispId ZolGetPerpend = 201;
inline constexpr DispId ZolGetIntersection = 202;
inline constexpr DispId ZolGetInterCircleLine = 203;
inline constexpr DispId ZolGetInterCircleSegment = 204;
inline constexpr DispId ZolGetInterArcLine = 205;
inline constexpr DispId ZolGetInterArcSegment = 206;
inline constexpr DispId ZolGetInterArcArc = 207;
inline constexpr DispId ZolGetInterCircleArc = 208;
inline constexpr DispId ZolGetInterCircleCircle = 209;
inline constexpr DispId ZolOnArcCheck = 210;
inline constexpr DispId ZolClipCode = 211;
inline constexpr DispId ZolGetArcPoint = 212;
inline constexpr DispId ZolGetAreaPrimitive = 257;
inline constexpr DispId ZolGetLengthPrimitive = 258;
inline constexpr DispId ZolGetAreaPrimitiveWBZ = 259;
inline constexpr DispId ZolGetLengthPrimitiveWBZ = 260;
inline constexpr DispId ZolPtInPolyline = 261;
inline constexpr DispId ZolPtInPolylineWBZ = 262;
inline constexpr DispId ZolSearchNewDimNo = 267;
inline constexpr DispId ZolGetDimDraft = 268;
inline constexpr DispId ZolGetEditCheck = 269;
inline constexpr DispId ZolSearchPrimitivePackage = 316;
inline constexpr DispId ZolSearchPrimitiveModePackage = 317;
// Gated view, edit and input services.
inline constexpr DispId ZolUpdateOleLink = 286;
inline constexpr DispId ZolGetMinmaxPrimitive = 287;
inline constexpr DispId ZolDeleteDataWBZ = 288;
inline constexpr DispId ZolUndo = 289;
inline constexpr DispId ZolRedo = 290;
inline constexpr DispId ZolGetFillPoly = 291;
inline constexpr DispId ZolSetFillPoly = 292;
inline constexpr DispId ZolGetDrawOR = 293;
inline constexpr DispId ZolSetDrawOR = 294;
inline constexpr DispId ZolGetPaintOR = 295;
inline constexpr DispId ZolSetPaintOR = 296;
inline constexpr DispId ZolGetWindowExtents = 299;
inline constexpr DispId ZolWaitCursor = 300;
inline constexpr DispId ZolGetPathName = 301;
inline constexpr DispId ZolGetAsyncKeyState = 302;
inline constexpr DispId ZolGetSelectKakunin = 303;
inline constexpr DispId ZolSetSelectKakunin = 304;
inline constexpr DispId ZolGetMouseEvent = 305;
inline constexpr DispId ZolGetKeyEvent = 306;
inline constexpr DispId ZolInterruptExec = 307;
inline constexpr DispId ZolClearKeyBuf = 308;
inline constexpr DispId ZolOpenedFile = 309;
inline constexpr DispId ZolGetOrg = 310;
// Clip, display, viewport, document handles, printing.
inline constexpr DispId ZolClipByRecttoWBZ = 319;
inline constexpr DispId ZolMPZDisplay = 320;
inline constexpr DispId ZolSetViewPort = 321;
inline constexpr DispId ZolGetDocument = 322;
inline constexpr DispId ZolSetActiveDocument = 324;
inline constexpr DispId ZolSetActiveView = 325;
inline constexpr DispId ZolSendMessage = 326;
inline constexpr DispId ZolPrintColor = 327;
inline constexpr DispId ZolPrintMargin = 328;
inline constexpr DispId ZolPrintScale = 329;
inline constexpr DispId ZolPrintMode = 330;
inline constexpr DispId ZolPrintPosition = 331;
inline constexpr DispId ZolPrintArea = 332;
// Selection, attribute search, snap, dimension text.
inline constexpr DispId ZolDumpData = 341;
inline constexpr DispId ZolSelectObject = 342;
inline constexpr DispId ZolSearchSnap = 343;
inline constexpr DispId ZolWndSendMessage = 344;
inline constexpr DispId ZolSetPathName = 345;
inline constexpr DispId ZolSelectWindow = 346;
inline constexpr DispId ZolSelectCross = 347;
inline constexpr DispId ZolSelectCrossLine = 348;
inline constexpr DispId ZolSetSelectFlagByAttrib = 349;
inline constexpr DispId ZolSearchTextDimAtr = 350;
inline constexpr DispId ZolSearchEntityDimAtr = 351;
inline constexpr DispId ZolChangeSelectedAtr = 352;
inline constexpr DispId ZolChangeSelectedAtrWBZ = 353;
inline constexpr DispId ZolSearchByAttrib = 356;
inline constexpr DispId ZolSearchByAttribWBZ = 357;
inline constexpr DispId ZolSearchByMultiAttrib = 358;
inline constexpr DispId ZolSearchByMultiAttribWBZ = 359;
inline constexpr DispId ZolSetDimentionText = 360;
inline constexpr DispId ZolSetLP = 361;
inline constexpr DispId ZolShowPopupMenu = 362;
// Work-buffer packing and search, the list of doubles, polygon clip.
inline constexpr DispId ZolPackDataWBZ = 363;
inline constexpr DispId ZolSearchPrimitiveWBZ = 364;
inline constexpr DispId ZolSearchPrimitiveModeWBZ = 365;
inline constexpr DispId ZolSelectWindowEndPoint = 366;
inline constexpr DispId ZolInitADouble = 367;
inline constexpr DispId ZolGetnADouble = 368;
inline constexpr DispId ZolGetADouble = 369;
inline constexpr DispId ZolSetADouble = 370;
inline constexpr DispId ZolAddADouble = 371;
inline constexpr DispId ZolClipByPolytoWBZ = 372;
}  // namespace ev

// Paper, plot scale and factor, origin, view window and refresh, groups, undo steps,
// drawing entities, the layer and colour tables, the colour dialog, opening a drawing.
void install_plot_answers(EventSink& sink, Drawing& drawing);
// Whole records: add (with creation stamp), read, delete, in the drawing and in the work
// buffer; the active attributes.
void install_record_answers(EventSink& sink, Drawing& drawing);
// The current text style and the text-style dialog.
void install_text_answers(EventSink& sink, Drawing& drawing);

// The point and selection inputs: a cursor input answers the point the host's user clicks,
// a selection selects what lies in the rectangle the user drags; the debug text.
void install_input_answers(EventSink& sink, Drawing& drawing);
// Numbered settings, kept by id and value kind.
void install_settings_answers(EventSink& sink, Drawing& drawing);
// The twelve attribute fields of a record and whole-record changes, in the drawing and in
// the work buffer.
void install_change_answers(EventSink& sink, Drawing& drawing);
// Line-type and width tables, writes to the colour, line-type and width tables, and the
// host's pick dialogs.
void install_table_answers(EventSink& sink, Drawing& drawing);
// Closing and saving the document, its titles, the host's profile.
void install_document_answers(EventSink& sink, Drawing& drawing);
// The host's environment settings.
void install_environment_answers(EventSink& sink, Drawing& drawing);
// Selection rectangle, paper type, direction and size, plot factor, the paper frame.
void install_paper_answers(EventSink& sink, Drawing& drawing);
// Current attributes, layer display and locks, the layer stack, new numbers, the end of
// the drawing data.
void install_layer_answers(EventSink& sink, Drawing& drawing);
// Creation of primitives from coordinates, moving, scaling and rotating them, flags,
// boxes, packing, the current-attribute stack, deletion, and the selection.
void install_edit_answers(EventSink& sink, Drawing& drawing);
// The work buffer and the drag data: copying the selection in, creating, transforming,
// counting and storing into the drawing.
void install_work_buffer_answers(EventSink& sink, Drawing& drawing);
// The view's rectangles and conversions at the current window and plot scale, grid and
// draft settings, shift snaps.
void install_view_answers(EventSink& sink, Drawing& drawing);
// Search by position, plane geometry, lengths, areas and points in polylines.
void install_search_answers(EventSink& sink, Drawing& drawing);
// The gated services: extents, work-buffer deletion, undo and redo, switches, the path
// name, key and mouse input, the origin.
void install_gated_answers(EventSink& sink, Drawing& drawing);
// Clipping by a rectangle into the work buffer, the viewport, document and view handles,
// the print settings and print commands.
void install_clip_print_answers(EventSink& sink, Drawing& drawing);
// Selection by window, crossing, line and attributes, attribute searches and changes,
// snap, dumps, the path name, dimension texts, the last point.
void install_selection_answers(EventSink& sink, Drawing& drawing);
// Packing and searching the work buffer, selection by end points, the list of doubles and
// clipping by a polygon into the work buffer.
void install_wbz_pack_answers(EventSink& sink, Drawing& drawing);

// Every family above.
void install_drawing_answers(EventSink& sink, Drawing& drawing);

// The record block: 58 arguments from `first` on. read_block copies them into a record
// and write_block answers a record into them; both return false, touching nothing, when
// the arguments are not a record block.
bool read_block(const EventArgs& args, size_t first, Record& out);
bool write_block(const Record& rec, const EventArgs& args, size_t first);
inline constexpr size_t kRecordBlockSize = 58;

}  // namespace host
