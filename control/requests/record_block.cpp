/*
 * Maps MPZ_Class records to and from the flat parameter blocks of the record events and the
 * text-style events. Member-pointer tables give the style fields and the four attributes in slot
 * order, and send_from, receive_into, make_text and refs all walk that same order. The sending and
 * receiving rules decide by record kind which fields ride in the shared dbl, ints and atr01 slots.
 * refs then places references to every block field into an EventArgsBuffer, and fire_record_event
 * puts an optional lead before the block and an optional trail after it before firing.
 */
#include "control/requests/record_block.h"

#include <array>

#include "control/zol_opt_cmd.h"

namespace control::requests {

using platform::com::Variant;

namespace {

// The text-style fields of a record in slot order: five doubles, then 21 integers.
constexpr std::array<double MPZ_Class::*, 5> kStyleDoubles = {
    &MPZ_Class::ts_takasa, &MPZ_Class::ts_haba, &MPZ_Class::ts_kankaku, &MPZ_Class::ts_katamuki,
    &MPZ_Class::ts_pitch};
// The position of each pointer is its slot, int01 to int21, so reordering them changes what the
// host reads in each slot.
constexpr std::array<int16_t MPZ_Class::*, 21> kStyleInts = {
    &MPZ_Class::ts_fonttype,  &MPZ_Class::ts_rectflag,  &MPZ_Class::ts_pitchflag,
    &MPZ_Class::ts_pointflag, &MPZ_Class::ts_scaleflag, &MPZ_Class::ts_tateflag,
    &MPZ_Class::ts_charset,   &MPZ_Class::ts_family,    &MPZ_Class::ts_italic,
    &MPZ_Class::ts_bold,      &MPZ_Class::ts_underline, &MPZ_Class::ts_strikeout,
    &MPZ_Class::ts_unit,      &MPZ_Class::ts_unitdisp,  &MPZ_Class::ts_item,
    &MPZ_Class::ts_hi5,       &MPZ_Class::ts_textflag,  &MPZ_Class::ts_dgsymbol,
    &MPZ_Class::ts_decsymbol, &MPZ_Class::ts_nodg,      &MPZ_Class::ts_nodec};
// The four further attributes that other kinds carry in int01..int04.
constexpr std::array<int16_t MPZ_Class::*, 4> kAttributes = {
    &MPZ_Class::atrid, &MPZ_Class::atrflag, &MPZ_Class::ndivide, &MPZ_Class::refno};

}  // namespace

void RecordBlock::send_from(const MPZ_Class& rec, Doubles doubles) {
    id = rec.id;
    flag = rec.flag;
    Layer = rec.Layer;
    segment = rec.segment;
    color = rec.color;
    ltype = rec.ltype;
    width = rec.width;
    page = rec.page;
    ndata = rec.ndata;
    group = rec.group;
    undo = rec.undo;
    dimension = rec.dimension;
    x1 = rec.x1;
    y1 = rec.y1;
    x2 = rec.x2;
    y2 = rec.y2;
    H = rec.H;
    t = rec.t;
    r = rec.r;
    sdeg = rec.sdeg;
    edeg = rec.edeg;
    fillcolor = rec.fillcolor;
    fillrgb = rec.fillrgb;
    text = rec.text;
    style = rec.style;
    genten = rec.genten;
    cx1 = rec.cx1;
    cy1 = rec.cy1;
    cx2 = rec.cx2;
    cy2 = rec.cy2;
    Kaiten = rec.Kaiten;
    const bool text_kind = is_text_kind(rec.id);
    for (size_t i = 0; i < dbl.size(); ++i) {
        // Text kinds always send their style doubles; other kinds send them only with FromRecord
        // and zeros otherwise.
        dbl[i] = text_kind || doubles == Doubles::FromRecord ? rec.*kStyleDoubles[i] : 0.0;
    }
    // Zeroing first leaves int05..int21 at 0 and atr01 empty for kinds that are not texts.
    ints.fill(0);
    atr01.clear();
    if (text_kind) {
        for (size_t i = 0; i < ints.size(); ++i)
            ints[i] = rec.*kStyleInts[i];
        // The font name travels in the text slot atr01.
        atr01 = rec.ts_Fontname;
    } else {
        // atrid, atrflag, ndivide and refno go into int01..int04.
        for (size_t i = 0; i < kAttributes.size(); ++i)
            ints[i] = rec.*kAttributes[i];
    }
}

void RecordBlock::receive_into(MPZ_Class& rec, bool as_text) const {
    rec.id = id;
    rec.flag = flag;
    rec.Layer = Layer;
    rec.segment = segment;
    rec.color = color;
    rec.ltype = ltype;
    rec.width = width;
    rec.page = page;
    rec.ndata = ndata;
    rec.group = group;
    rec.undo = undo;
    rec.dimension = dimension;
    rec.x1 = x1;
    rec.y1 = y1;
    rec.x2 = x2;
    rec.y2 = y2;
    rec.H = H;
    rec.t = t;
    rec.r = r;
    rec.sdeg = sdeg;
    rec.edeg = edeg;
    rec.fillcolor = fillcolor;
    rec.fillrgb = fillrgb;
    rec.text = text;
    rec.style = style;
    rec.genten = genten;
    rec.cx1 = cx1;
    rec.cy1 = cy1;
    rec.cx2 = cx2;
    rec.cy2 = cy2;
    rec.Kaiten = Kaiten;
    // id is the block's id, already copied into rec.id; as_text forces the style read even when it
    // is neither 5 nor 20.
    if (as_text || is_text_kind(id)) {
        for (size_t i = 0; i < dbl.size(); ++i)
            rec.*kStyleDoubles[i] = dbl[i];
        for (size_t i = 0; i < ints.size(); ++i)
            rec.*kStyleInts[i] = ints[i];
        rec.ts_Fontname = atr01;
        // Each branch clears the other branch's fields, so a record reused for another kind keeps
        // no values from the old kind.
        for (auto f : kAttributes)
            rec.*f = 0;
    } else {
        for (size_t i = 0; i < kAttributes.size(); ++i)
            rec.*kAttributes[i] = ints[i];
        for (auto f : kStyleDoubles)
            rec.*f = 0.0;
        for (auto f : kStyleInts)
            rec.*f = 0;
        rec.ts_Fontname.clear();
    }
}

void RecordBlock::refs(EventArgsBuffer& out) {
    // The order must match the event's parameters: 12 + 9 + 5 + 5 + 5 + 21 + 1 = 58 references.
    out.ref(id, flag, Layer, segment, color, ltype, width, page, ndata, group, undo, dimension);
    out.ref(x1, y1, x2, y2, H, t, r, sdeg, edeg);
    out.ref(fillcolor, fillrgb, text, style, genten);
    out.ref(cx1, cy1, cx2, cy2, Kaiten);
    out.ref_each(dbl);
    out.ref_each(ints);
    out.ref(atr01);
}

void fire_record_event(ZolOptCmd120& ctl, platform::com::DispId id, RecordBlock& block,
                       int32_t* lead, int32_t* trail) {
    // With both lead and trail given, 60 slots; lead is placed first, so it becomes the event's
    // first parameter.
    EventArgsBuffer args(RecordBlock::kSize + (lead ? 1 : 0) + (trail ? 1 : 0));
    if (lead) args.ref(*lead);
    block.refs(args);
    if (trail) args.ref(*trail);
    ctl.fire(id, args.last_first());
}

void TextStyleBlock::send_from(const MPZ_Class& rec) {
    style = rec.style;
    for (size_t i = 0; i < dbl.size(); ++i)
        dbl[i] = rec.*kStyleDoubles[i];
    for (size_t i = 0; i < ints.size(); ++i)
        ints[i] = rec.*kStyleInts[i];
    ts_Fontname = rec.ts_Fontname;
}

void TextStyleBlock::make_text(MPZ_Class& rec) const {
    // id 5 is a text kind, so a later send or receive treats the style slots as text.
    rec.id = 5;
    rec.text.clear();
    rec.style = style;
    rec.genten = 0;
    rec.cx1 = rec.cy1 = rec.cx2 = rec.cy2 = rec.Kaiten = 0;
    for (size_t i = 0; i < dbl.size(); ++i)
        rec.*kStyleDoubles[i] = dbl[i];
    for (size_t i = 0; i < ints.size(); ++i)
        rec.*kStyleInts[i] = ints[i];
    rec.ts_Fontname = ts_Fontname;
}

void TextStyleBlock::refs(EventArgsBuffer& out) {
    // 1 + 5 + 21 + 1 = 28 references, matching kSize.
    out.ref(style);
    out.ref_each(dbl);
    out.ref_each(ints);
    out.ref(ts_Fontname);
}

}  // namespace control::requests
