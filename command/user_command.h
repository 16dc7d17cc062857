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

// The plot of the point table and the entities of one point.
void PlotPoints();
void DrawPlotMark(int16_t kind, double x, double y);
void DrawPointNameLabel(int16_t kind, double size, const std::string& name, const std::string& font,
                        double height, double width, double x, double y);
void DrawElevationLabel(int16_t kind, double size, const std::string& elevation,
                        const std::string& font, double height, double width, double x, double y);

}  // namespace command::UserCommand
