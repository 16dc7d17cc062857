/*
 * Builds one instance of every command dialog, neither loaded nor shown, and joins their control
 * listings into one text naming each form and control a script can use.
 */
#include "command/forms/catalog.h"

#include "command/forms/frm_edit_file.h"
#include "command/forms/frm_file.h"
#include "command/forms/frm_layer_list.h"
#include "command/forms/frm_pict.h"
#include "command/forms/frm_plot_prop.h"
#include "command/forms/help_dialog.h"
#include "command/forms/settings_dialog.h"
#include "command/forms/start_dialog.h"
#include "ui/observer.h"

namespace command::forms {

// The layer-list and table-step forms are made first because their cell editors hold a reference
// to them; the returned vector owns both, so those references stay valid while the vector lives.
std::vector<std::shared_ptr<ui::Form>> every_form() {
    // The cell editors open over their step's grid and need that step.
    auto layers = std::make_shared<frmLayerList>();
    auto table = std::make_shared<frmEditFile>();
    return {std::make_shared<BComDlg>(),
            std::make_shared<HelpDlg>(),
            std::make_shared<frmINI>(),
            layers,
            std::make_shared<frmEditLname>(*layers),
            std::make_shared<frmFile>(),
            table,
            std::make_shared<frmEdit>(*table),
            std::make_shared<frmPict>(),
            std::make_shared<frmPlotProp>()};
}

std::string form_listing() {
    std::string text;
    for (const auto& form : every_form())
        text += (text.empty() ? "" : "\n") + ui::list_controls(*form);
    return text;
}

}  // namespace command::forms
