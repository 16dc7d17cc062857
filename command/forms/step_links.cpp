/*
 * Keeps the single StepLinks the wizard's buttons call through, built on first use.
 */
#include "command/forms/step_links.h"

namespace command::wizard {

StepLinks& step_links() {
    static StepLinks links;
    return links;
}

}  // namespace command::wizard
