// Steps of the wizard that are still being written: each shows nothing and returns, so the
// dialogs before them can already be used.
#include "command/wizard.h"

namespace command::wizard {

void ShowLayerStep() {}
void ShowFileStep() {}
void ShowTableStep() {}

}  // namespace command::wizard
