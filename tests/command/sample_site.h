#pragma once
// The sample site of examples/ handed to the plot as the wizard's steps would hand it: the
// table step's hand-over of a text table or of SIMA points, and the rotation centre the
// scale step proposes.
#include <filesystem>

#include "command/readers/sima.h"
#include "command/readers/text_table.h"

namespace command_test {

// The examples folder of the source tree (site.csv, site.sim, the scripts).
extern const std::filesystem::path kExamples;

// The table step's hand-over of a text table: grid columns 1..4 are name, X, Y, elevation.
void hand_over(const command::readers::TextTable& t);
// The same of the SIMA grid's texts.
void hand_over(const command::SimaPoints& points);
// The plot origin where the scale step puts it: the centre of the points' ranges.
void centre_origin();

}  // namespace command_test
