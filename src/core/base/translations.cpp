/*
 * Installs the translator only if a catalogue loads: first the one for QLocale()
 * (holdara_<language>), then holdara_en.
 */
#include "base/translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace holdara {

void installTranslations() {
    // Static, because installTranslator keeps only the pointer.
    static QTranslator catalogue;
    const QString folder = QStringLiteral(":/i18n");
    if (catalogue.load(QLocale(), QStringLiteral("holdara"), QStringLiteral("_"), folder) ||
        catalogue.load(QStringLiteral("holdara_en"), folder)) {
        QCoreApplication::installTranslator(&catalogue);
    }
}

}  // namespace holdara
