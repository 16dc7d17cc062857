#pragma once
// UserCommand: where the control hands the command over. It keeps the running control,
// runs the start dialog in a loop, ends the command, answers the control's input hooks,
// and holds the plot and its marks and labels.
#include <cstdint>
#include <string>

#include "control/zol_opt_cmd.h"

namespace command::UserCommand {

// The running control; every host request of the command goes through it. Set by
// StartCommand, released by EndCommand.
extern platform::com::ComPtr<control::ZolOptCmd120> gCommandControl;

// The running control, or run-time error 91 when the command has ended.
control::ZolOptCmd120& control();

void StartCommand(control::ZolOptCmd120& ctl);
void RunStartDialog();
void EndCommand();
void HandleSelectEnd(int16_t sw, int32_t nSelect);
void HandleGCINEnd();
void HandleTransDrag();
void HandleFromDrawingEnd(int16_t sw);

// The plot of the point table. Every row's coordinates and every enabled condition's
// pattern are checked before the first request, so a fault is reported in the failure box
// with nothing sent; a failure while sending ends the plot with one box. True when the plot
// finished (only then does the caller report it done).
bool PlotPoints();
// The entities of one point, each procedure under its own failure box; true when it
// finished. The plot itself draws through the same code without their boxes.
bool DrawPlotMark(int16_t kind, double x, double y);
bool DrawPointNameLabel(int16_t kind, double size, const std::string& name, const std::string& font,
                        double height, double width, double x, double y);
bool DrawElevationLabel(int16_t kind, double size, const std::string& elevation,
                        const std::string& font, double height, double width, double x, double y);

}  // namespace command::UserCommand
