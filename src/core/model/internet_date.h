#pragma once

#include <QDateTime>
#include <optional>
#include <string_view>

namespace holdara {

// ISO 8601 internet date-time: "2025-03-07T14:05:09Z", an optional fraction of
// seconds, and "Z" or an offset written with a colon ("+01:00").
std::optional<QDateTime> parseInternetDateTime(std::string_view text);

// UTC, whole seconds: "2025-03-07T14:05:09Z".
QString formatInternetDateTime(const QDateTime& when);

}  // namespace holdara
