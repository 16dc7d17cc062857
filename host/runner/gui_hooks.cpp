/*
 * One process-wide GuiHooks, created on first call, for the front end to fill.
 */
#include "host/runner/gui_hooks.h"

namespace host {

GuiHooks& gui_hooks() {
    static GuiHooks hooks;
    return hooks;
}

}  // namespace host
