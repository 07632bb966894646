/*
 * Cleans broker text for display. Symbols lose format, control and separator characters outright.
 * Names keep their length, turning line breaks into spaces, and are wrapped in bidi isolate marks
 * when any character has a right-to-left or explicit bidi direction.
 */
#include "model/display_text.h"

#include <QList>

namespace holdara {

namespace {

// The first strong isolate and pop directional isolate marks, which bracket a name so that its
// direction stays inside.
constexpr QChar firstStrongIsolate(0x2068);
constexpr QChar popDirectionalIsolate(0x2069);

// Control characters, and the line and paragraph separators.
bool breaksLine(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

bool movesText(QChar c) {
    switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString displaySymbol(const QString& symbol) {
    // By code point: tag characters (U+E0000 on) are format characters too.
    QList<uint> kept = symbol.toUcs4();
    kept.removeIf(
        [](uint c) { return QChar::category(c) == QChar::Other_Format || breaksLine(c); });
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

QString displayName(const QString& name) {
    QString shown = name;
    bool isolate = false;
    // Iterates over UTF-16 units, so each half of a surrogate pair is checked on its own;
    // replacing units in place keeps the length.
    for (QChar& c : shown) {
        if (breaksLine(c.unicode())) c = u' ';
        isolate = isolate || movesText(c);
    }
    if (!isolate) return shown;
    return firstStrongIsolate + shown + popDirectionalIsolate;
}

}  // namespace holdara
