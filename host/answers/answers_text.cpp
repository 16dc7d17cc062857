// Answers to the text-style events: the current text style and the text-style dialog.
#include "host/answers/answers.h"

namespace host {

using platform::com::VT_BSTR;
using platform::com::VT_I2;
using platform::com::VT_I4;
using platform::com::VT_R8;

namespace {

// The text-style block: style, five doubles, 21 integers, the font name.
constexpr size_t kStyleBlockSize = 28;

bool is_style_block(const EventArgs& a) {
    return a.size() >= kStyleBlockSize && a[0].type() == VT_I2 && a.all_of(1, 5, VT_R8) &&
           a.all_of(6, 21, VT_I2) && a[27].type() == VT_BSTR;
}

void write_style(const TextStyle& s, const EventArgs& a) {
    a.i2(0) = s.style;
    for (size_t i = 0; i < s.dbl.size(); ++i)
        a.r8(1 + i) = s.dbl[i];
    for (size_t i = 0; i < s.ints.size(); ++i)
        a.i2(6 + i) = s.ints[i];
    a.str(27) = s.ts_Fontname;
}

TextStyle read_style(const EventArgs& a) {
    TextStyle s;
    s.style = a.i2(0);
    for (size_t i = 0; i < s.dbl.size(); ++i)
        s.dbl[i] = a.r8(1 + i);
    for (size_t i = 0; i < s.ints.size(); ++i)
        s.ints[i] = a.i2(6 + i);
    s.ts_Fontname = a.str(27);
    return s;
}

}  // namespace

void install_text_answers(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolGetCurrentTextAtr, [&d](EventArgs a) {
        if (a.size() == kStyleBlockSize && is_style_block(a)) write_style(d.text_style, a);
    });
    sink.set_default(ev::ZolSetCurrentTextAtr, [&d](EventArgs a) {
        if (a.size() == kStyleBlockSize && is_style_block(a)) d.text_style = read_style(a);
    });
    // The host's user accepts the style the dialog opens with (or cancels, as the dialog
    // answers say); the values go back as they came.
    sink.set_default(ev::ZolTextAtrFromDialog, [&d](EventArgs a) {
        if (a.size() != kStyleBlockSize + 1 || !is_style_block(a) ||
            a[kStyleBlockSize].type() != VT_I4) {
            return;
        }
        a.i4(kStyleBlockSize) = d.dialog.text_style_result;
    });
}

}  // namespace host
