#pragma once
// A key the person presses, as the runtime's key text ("a", "{ENTER}", "+{TAB}", "^{HOME}"),
// so a keystroke in a window becomes the same "type" action a script holds.
#include <optional>
#include <string>

class QKeyEvent;

namespace gui {

// The key text of a key press; nullopt for a key that types nothing the runtime knows
// (a modifier alone, a media key ...).
std::optional<std::string> key_text_of(const QKeyEvent& event);

// Key text that types `text` character by character (braces around the characters the
// key text gives a meaning of their own).
std::string typed_text(const std::string& utf8);

}  // namespace gui
