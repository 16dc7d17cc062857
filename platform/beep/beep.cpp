/*
 * Keeps the hook atomic, so install and message_beep need no lock; with no hook, nothing sounds.
 */
#include "platform/beep/beep.h"

#include <atomic>

namespace platform::beep {

namespace {
std::atomic<Hook> g_hook{nullptr};
}

void message_beep(uint32_t kind) {
    if (Hook h = g_hook.load()) h(kind);
}

Hook install(Hook hook) {
    return g_hook.exchange(hook);
}

}  // namespace platform::beep
