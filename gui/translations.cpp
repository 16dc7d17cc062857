/*
 * Keeps at most one Qt translator installed, held in a function-local static: each call removes
 * the one installed before, then loads and installs the catalogue for the new locale.
 */
#include "gui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace gui {

bool translate_toolkit(const QLocale& locale) {
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // English and the C locale get no translator; the earlier one is already removed, so the
    // toolkit falls back to its built-in English.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) return false;
    auto translator = std::make_unique<QTranslator>();
    // "qt" names the catalogue of every Qt module installed (qtbase and the others).
    if (!translator->load(locale, "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The translator is installed only after its catalogue has loaded, and the static then owns it
    // until the next call replaces it.
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

}  // namespace gui
