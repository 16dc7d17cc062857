#pragma once
// The toolkit's own windows (the file and colour dialogs, the buttons of its boxes) speak
// the person's language: Qt's translations for the locale, where the system has them.
class QLocale;

namespace gui {

// Installs the toolkit's translations for `locale` in place of any installed before (none
// for English). Returns whether translations for it were found.
bool translate_toolkit(const QLocale& locale);

}  // namespace gui
