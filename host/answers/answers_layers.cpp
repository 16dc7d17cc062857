// Answers to the current-attribute, layer and numbering events.
// - The current attributes are what new primitives receive. A layer, colour, line type,
//   width or fill colour must name an entry of the host's tables, group and segment must
//   not be negative, height and thickness must be finite; other values are refused.
// - OnOff 0 hides (unlocks) a layer, any other value shows (locks) it; Disp 1 redraws.
//   A layer number outside 1..200 is refused with result 0; the questions answer 1 for a
//   shown (locked) layer.
// - The layer stack keeps the shown and locked state of every layer, Drawing::kStackDepth
//   states at most: a push beyond, or a pop of an empty stack, answers 0.
// - A new layer is the first layer from No on (from 1 when No is below) on which no entity
//   lies, 0 when every one holds some; a new segment is the one asked for, or for No <= 0
//   the next after the largest handed out.
// - The end position of the drawing data is the number of slots it holds.
#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/drawing/drawing_ops.h"

namespace host {

namespace {

void install_current(EventSink& sink, Drawing& d) {
    using answer::setting;
    using answer::within;
    ActiveAttributes& c = d.active;
    setting(sink, ev::ZolGetCLayer, ev::ZolSetCLayer, c.Layer, within(1, Drawing::kLayerCount));
    setting(sink, ev::ZolGetCColor, ev::ZolSetCColor, c.color, within(0, Drawing::kColorCount - 1));
    setting(sink, ev::ZolGetCLType, ev::ZolSetCLType, c.ltype, within(1, Drawing::kLineTypeCount));
    setting(sink, ev::ZolGetCWidth, ev::ZolSetCWidth, c.width, within(1, Drawing::kWidthCount));
    setting(sink, ev::ZolGetCGroup, ev::ZolSetCGroup, c.group, within(0, INT32_MAX));
    setting(sink, ev::ZolGetCSegment, ev::ZolSetCSegment, c.segment, within(0, INT32_MAX));
    setting<double>(sink, ev::ZolGetCHeight, ev::ZolSetCHeight, c.Height, answer::finite_value);
    setting<double>(sink, ev::ZolGetCThickness, ev::ZolSetCThickness, c.Thickness,
                    answer::finite_value);
    setting(sink, ev::ZolGetCFillColor, ev::ZolSetCFillColor, c.fillcolor,
            within(0, Drawing::kColorCount - 1));
    setting(sink, ev::ZolGetCFillRGB, ev::ZolSetCFillRGB, c.fillrgb);
}

void install_layer_states(EventSink& sink, Drawing& d) {
    for (auto [all, one, ask, bit] :
         {std::tuple{ev::ZolAllLayer, ev::ZolLayerOn, ev::ZolAskLayer, LayerEntry::kShown},
          std::tuple{ev::ZolAllLayerLock, ev::ZolLayerLock, ev::ZolAskLayerLock,
                     LayerEntry::kLocked}}) {
        sink.set_default(all, [&d, bit = bit](EventArgs a) {
            if (!a.shaped({VT_I4, VT_I2})) return;
            for (LayerEntry& l : d.layers)
                answer::switch_bits(l.flag, bit, a.i4(0) != 0);
            answer::redraw(d, a.i2(1));
        });
        sink.set_default(one, [&d, bit = bit](EventArgs a) {
            if (!a.shaped({VT_I4, VT_I4, VT_I2, VT_I2})) return;
            LayerEntry* l = d.layer(a.i4(0));
            if (l) {
                answer::switch_bits(l->flag, bit, a.i4(1) != 0);
                answer::redraw(d, a.i2(2));
            }
            a.i2(3) = answer::flag(l != nullptr);
        });
        sink.set_default(ask, [&d, bit = bit](EventArgs a) {
            if (!a.shaped({VT_I4, VT_I2})) return;
            const LayerEntry* l = d.layer(a.i4(0));
            a.i2(1) = answer::flag(l && (l->flag & bit) != 0);
        });
    }
    using LayerFlags = std::array<int32_t, Drawing::kLayerCount>;
    sink.set_default(ev::ZolPushLayer, [&d](EventArgs a) {
        if (!a.shaped({VT_I2})) return;
        LayerFlags flags;
        for (size_t i = 0; i < flags.size(); ++i)
            flags[i] = d.layers[i].flag;
        a.i2(0) = answer::flag(answer::push(d.layer_stack, flags));
    });
    sink.set_default(ev::ZolPopLayer, [&d](EventArgs a) {
        if (!a.shaped({VT_I2})) return;
        LayerFlags flags{};
        const bool some = answer::pop(d.layer_stack, flags);
        if (some) {
            for (size_t i = 0; i < flags.size(); ++i)
                d.layers[i].flag = flags[i];
        }
        a.i2(0) = answer::flag(some);
    });
}

void install_numbers(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolNewLayer, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4})) return;
        a.i4(1) = ops::first_unused(d.entities, &Record::Layer, a.i4(0), Drawing::kLayerCount)
                      .value_or(0);
    });
    sink.set_default(ev::ZolNewSegment, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4})) return;
        if (const auto number = answer::hand_out(d.last_segment, a.i4(0))) a.i4(1) = *number;
    });
    sink.set_default(ev::ZolGetiendp, [&d](EventArgs a) {
        if (a.shaped({VT_I4})) a.i4(0) = static_cast<int32_t>(d.entities.size());
    });
}

}  // namespace

void install_layer_answers(EventSink& sink, Drawing& d) {
    install_current(sink, d);
    install_layer_states(sink, d);
    install_numbers(sink, d);
}

}  // namespace host
