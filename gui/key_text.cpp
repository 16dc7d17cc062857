/*
 * Turns a Qt key press, or a string of typed characters, into the runtime's key text. Return,
 * Escape and Backspace keep their control character. Named keys such as arrows and F-keys get a
 * code alone. Ctrl or Alt combinations use the key's plain character. Any other key passes through
 * typed_text as its one typed character.
 */
#include "gui/key_text.h"

#include <QKeyEvent>

#include "ui/keys.h"

namespace gui {

namespace {

// The runtime's code of a key that types nothing, 0 for none.
int named_code(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Tab:
        // Backtab maps to Tab; key_text_of sets the shift so it reads as Shift+Tab.
        case Qt::Key_Backtab:
            return ui::key::kTab;
        case Qt::Key_Delete:
            return ui::key::kDelete;
        case Qt::Key_Insert:
            return ui::key::kInsert;
        case Qt::Key_Home:
            return ui::key::kHome;
        case Qt::Key_End:
            return ui::key::kEnd;
        case Qt::Key_PageUp:
            return ui::key::kPageUp;
        case Qt::Key_PageDown:
            return ui::key::kPageDown;
        case Qt::Key_Up:
            return ui::key::kUp;
        case Qt::Key_Down:
            return ui::key::kDown;
        case Qt::Key_Left:
            return ui::key::kLeft;
        case Qt::Key_Right:
            return ui::key::kRight;
        default:
            // Qt's F1 to F12 codes are consecutive, so F5 gives kF1 + 4.
            if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12)
                return ui::key::kF1 + (qt_key - Qt::Key_F1);
            return 0;
    }
}

// The character a key types with Ctrl or Alt held, from the key itself (the event's text is
// a control character then).
char32_t plain_character(int qt_key) {
    // Qt's letter keys carry upper-case ASCII codes; the lower-case letter is returned, so Key_C
    // gives 'c'.
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)
        return U'a' + static_cast<char32_t>(qt_key - Qt::Key_A);
    // Digit and punctuation keys carry their own ASCII code.
    if (qt_key >= 0x20 && qt_key < 0x7F) return static_cast<char32_t>(qt_key);
    return 0;
}

}  // namespace

std::optional<std::string> key_text_of(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    ui::KeyStroke k;
    k.shift = (mods & Qt::ShiftModifier) != 0;
    k.ctrl = (mods & Qt::ControlModifier) != 0;
    k.alt = (mods & Qt::AltModifier) != 0;
    const int key = event.key();
    // Backtab already means Shift+Tab, so the shift is set even when the modifiers lack it.
    if (key == Qt::Key_Backtab) k.shift = true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        k.code = ui::key::kReturn;
        // Each of these three keys also carries the control character it types: 13, 27 or 8.
        k.ch = 13;
    } else if (key == Qt::Key_Escape) {
        k.code = ui::key::kEscape;
        k.ch = 27;
    } else if (key == Qt::Key_Backspace) {
        k.code = ui::key::kBack;
        k.ch = 8;
    } else if (int code = named_code(key)) {
        k.code = code;
    } else if (k.ctrl || k.alt) {
        k.ch = plain_character(key);
        // With Ctrl or Alt held, a key with no plain character (a modifier alone, for one) gives
        // no key text.
        if (k.ch == 0) return std::nullopt;
        k.code = static_cast<int>(k.ch);
    } else {
        const std::u32string typed = event.text().toStdU32String();
        // Only one printable character passes; empty text, control characters and DEL give
        // nullopt.
        if (typed.size() != 1 || typed[0] < 0x20 || typed[0] == 0x7F) return std::nullopt;
        // The shift is in the character itself.
        return typed_text(ui::utf8_encode(typed[0]));
    }
    return ui::key_text(k);
}

std::string typed_text(const std::string& utf8) {
    std::string out;
    size_t pos = 0;
    char32_t cp = 0;
    // The loop ends at the end of the string or where utf8_next reports a bad sequence.
    while (pos < utf8.size() && ui::utf8_next(utf8, pos, cp)) {
        // A carriage return is dropped, so "\r\n" types a single Return from its "\n".
        if (cp == U'\r') continue;
        ui::KeyStroke k;
        k.ch = cp == U'\n' ? 13 : cp;
        // Only ASCII characters get a code; others have code 0 and are told by ch alone.
        k.code = cp == U'\n' ? ui::key::kReturn : (cp < 0x80 ? static_cast<int>(cp) : 0);
        out += ui::key_text(k);
    }
    return out;
}

}  // namespace gui
