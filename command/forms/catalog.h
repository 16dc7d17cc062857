#pragma once
// Every dialog of the command, created but neither loaded nor shown, in the order a run
// meets them, for listings of the forms and their controls (tessark-run --forms): a script
// writer finds every form's and control's name there without the source.
#include <memory>
#include <string>
#include <vector>

#include "ui/form.h"

namespace command::forms {

std::vector<std::shared_ptr<ui::Form>> every_form();

// Every form listed with its controls (ui::list_controls), a blank line between forms.
std::string form_listing();

}  // namespace command::forms
