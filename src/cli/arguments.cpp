/*
 * Parses a day and accepts it only when formatting the parsed date gives back exactly the same
 * text.
 */
#include "cli/arguments.h"

namespace holdara::cli {

std::optional<QDate> parseDay(const QString& text) {
    const QString form = QStringLiteral("yyyy-MM-dd");
    const QDate day = QDate::fromString(text, form);
    if (!day.isValid() || day.toString(form) != text) return std::nullopt;
    return day;
}

}  // namespace holdara::cli
