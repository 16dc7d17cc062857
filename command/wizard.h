#pragma once
#include <functional>

// The command's dialogs, opened by one another: every step is a modal dialog created
// afresh, and its buttons first unload their own dialog and then open the next step, the
// previous one or the start dialog modally from inside the handler. Each function shows
// its dialog and returns when the dialog (and whatever it opened) has closed.
namespace command::wizard {

void ShowStartDialog();  // BComDlg
void ShowSettings();     // frmINI
void ShowHelp();         // HelpDlg
void ShowLayerStep();    // frmLayerList, step 1
void ShowFileStep();     // frmFile, step 2
void ShowTableStep();    // frmEditFile, step 3
void ShowScaleStep();    // frmPict, step 4
// The same; `loaded` runs once step 4 has loaded, before it waits for the user (not when
// its load failed).
void ShowScaleStep(std::function<void()> loaded);
void ShowConditionsStep();  // frmPlotProp, step 5

}  // namespace command::wizard
