#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace holdara::cli {

// Only the exact form YYYY-MM-DD names a day.
std::optional<QDate> parseDay(const QString& text);

}  // namespace holdara::cli
