#pragma once
// Library-wide bookkeeping of the in-process server: the count of live objects and server
// locks that decides whether the library may be unloaded, and the folder the library was
// loaded from (its support files live there).
#include <string>

namespace control::server {

void object_created();
void object_destroyed();
void lock(bool on);
// True when no object is alive and no lock is held.
bool can_unload();
long live_objects();

// The folder of the loaded library (or of the program, when the control is linked in).
// Tests point the control elsewhere with set_support_dir; the environment variable
// TESSARK_SUPPORT_DIR does the same for the runner.
std::string support_dir();
void set_support_dir(std::string dir);

}  // namespace control::server
