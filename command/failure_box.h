#pragma once
// The command's failure box: most procedures trap every run-time failure and report it in
// one form — a warning box with an OK button, titled "Tessark", whose text is the error
// number, a line break and the description. The SIMA reader titles its box "Pelsant".
#include <exception>
#include <string>

#include "ui/runtime.h"

namespace command {

inline constexpr const char* kFailureTitle = "Tessark";
inline constexpr const char* kSimaFailureTitle = "Pelsant";

// Shows the failure box for the exception in flight (a RuntimeError gives its number and
// description; anything else is reported as an internal failure, never silently dropped).
void show_failure(std::exception_ptr failure, const std::string& title = kFailureTitle);

// Runs f; a failure it raises is shown in the failure box and then cleared. Returns false
// when f failed. The end of every open dialog (a script error, the host's urgent exit) is no
// failure of f: it passes on.
template <class F>
bool trap_failures(F&& f, const std::string& title = kFailureTitle) {
    try {
        f();
        return true;
    } catch (const ui::ModalAbort&) {
        throw;
    } catch (...) {
        show_failure(std::current_exception(), title);
        return false;
    }
}

// A warning box with a fixed text (the command's input errors).
void show_warning(const std::string& text, const std::string& title = kFailureTitle);

}  // namespace command
