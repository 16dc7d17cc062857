// Answers to the environment events: the host's own settings (Drawing::host.env), which
// outlive a document. Colours and the control-box and escape-check values are kept as
// sent; the snap mode and selection type must not be negative; the search distance is
// 1..100 pixels and the toolbar icon size 8..128 pixels, else refused; the switches (font
// width, idle selection, right-button menu, selection in commands, keep selection,
// highlight) are kept as 1 for any value but 0. The host program's drive and path can be
// read only. Rebuilding the toolbar and updating the status bar are counted.
#include "host/answers/answer_util.h"
#include "host/answers/answers.h"

namespace host {

void install_environment_answers(EventSink& sink, Drawing& d) {
    using answer::setting;
    Environment& env = d.host.env;
    setting(sink, ev::ZolGetStartDrv, 0, env.StartDrv);
    setting(sink, ev::ZolGetStartPath, 0, env.StartPath);
    setting(sink, ev::ZolGetBackColor, ev::ZolSetBackColor, env.BackColor);
    setting(sink, ev::ZolGetHighColor, ev::ZolSetHighColor, env.HighColor);
    setting(sink, ev::ZolGetCtrlColor, ev::ZolSetCtrlColor, env.CtrlColor);
    setting(sink, ev::ZolGetCursorColor, ev::ZolSetCursorColor, env.CursorColor);
    setting(sink, ev::ZolGetSnapMode, ev::ZolSetSnapMode, env.SnapMode,
            answer::within(0, INT32_MAX));
    setting(sink, ev::ZolGetSearchDot, ev::ZolSetSearchDot, env.SearchDot, answer::within(1, 100));
    setting(sink, ev::ZolGetCtrlBox, ev::ZolSetCtrlBox, env.CtrlBox);
    setting(sink, ev::ZolGetESCCheck, ev::ZolSetESCCheck, env.ESCCheck);
    setting(sink, ev::ZolGetIconSize, ev::ZolSetIconSize, env.IconSize, answer::within(8, 128));
    for (auto [get, set, field] :
         {std::tuple{ev::ZolGetFontWidth, ev::ZolSetFontWidth, &env.FontWidth},
          std::tuple{ev::ZolGetIdleSel, ev::ZolSetIdleSel, &env.IdleSel},
          std::tuple{ev::ZolGetRButtonPMenu, ev::ZolSetRButtonPMenu, &env.RButtonPMenu},
          std::tuple{ev::ZolGetMSelectInCmd, ev::ZolSetMSelectInCmd, &env.MSelectInCmd},
          std::tuple{ev::ZolGetKeepSel, ev::ZolSetKeepSel, &env.KeepSel},
          std::tuple{ev::ZolGetHighLight, ev::ZolSetHighLight, &env.HighLight}}) {
        setting<int16_t>(sink, get, set, *field, answer::switch_value);
    }
    setting<std::string>(sink, ev::ZolGetInitDrawing, ev::ZolSetInitDrawing, env.InitDrawing,
                         answer::bounded_text);
    setting(sink, ev::ZolGetSelectType, ev::ZolSetSelectType, env.SelectType,
            answer::within(0, INT32_MAX));
    sink.set_default(ev::ZolReCreateToolBar, [&env](EventArgs a) {
        if (a.size() == 0 && env.toolbar_builds < INT32_MAX) ++env.toolbar_builds;
    });
    sink.set_default(ev::ZolUpdateStatusBar, [&env](EventArgs a) {
        if (a.size() == 0 && env.status_updates < INT32_MAX) ++env.status_updates;
    });
}

}  // namespace host
