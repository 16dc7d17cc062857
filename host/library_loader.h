#pragma once
// Finding and loading a control the way a host does: the program identifier leads through
// the registry store to the class identifier and the library's path; the library is
// loaded and asked for the class's factory, which creates the control.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/dispatch.h"

namespace host {

// Creates the control registered under `progid`. Throws std::runtime_error with a clear
// message when the identifier is not registered, the library cannot be loaded or the
// factory refuses. Libraries stay loaded for the life of the process.
platform::com::ComPtr<platform::com::IDispatch> create_control(std::string_view progid);

// The path of the library registered under `progid` in the registry store, or "" when
// it is not registered there.
std::string registered_library(std::string_view progid);

// Loads a library by path and calls one of its registration functions
// ("DllRegisterServer" or "DllUnregisterServer"); returns its result.
platform::com::HRESULT call_registration(const std::string& library, const char* function);

// The library's listing of its request table (its "TessarkRequestTable" export).
std::string request_table(const std::string& library);

// The library's dialog-script entry (command/dialog_script.h): arms its next ZolInitCommand
// with a script file (nullptr: no actions) and a printer; returns 0, or 1 when the script
// cannot be read. dialog_script_end tells how the last scripted run ended.
int set_dialog_script(const std::string& library, const char* script,
                      void (*print)(const char* utf8_line, void* user), void* user);
int dialog_script_end(const std::string& library);
// The library's entry that tells what the running script answers in the host's colour
// dialog (TessarkDialogScriptColour), and that answer as the host's colour chooser gives
// it: the colour number chosen, nullopt for a dialog closed without a choice, and `last`
// (the host's own answer) when the script says nothing or the library has no such entry
// (null).
using ScriptColourEntry = int (*)(int* number);
ScriptColourEntry dialog_script_colour(const std::string& library);
std::optional<int32_t> scripted_colour(ScriptColourEntry entry, int32_t last);
// The library's driver entry (command/dialog_script.h): arms its next ZolInitCommand with a
// driver and observer of the runner's dialog runtime, checked against `layout`.
int set_dialog_driver(const std::string& library, unsigned long long layout, void* driver,
                      void* observer, void (*print)(const char* utf8_line, void* user), void* user);

// The library's listing of the command's dialogs and their controls (its
// "TessarkFormList" export).
std::string form_list(const std::string& library);

}  // namespace host
