#pragma once
// The beep: a hook that a host or a test installs to hear the system's beeps. Without one
// a beep is silent.
#include <cstdint>

namespace platform::beep {

// The kind of sound (0 the default sound).
using Hook = void (*)(uint32_t kind);

// Sounds a beep through the installed hook, if any.
void message_beep(uint32_t kind);
// Installs a hook (nullptr for silence); returns the previous one.
Hook install(Hook hook);

}  // namespace platform::beep
