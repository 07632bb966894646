#include "net/retry_after.h"

#include <algorithm>

namespace holdara {

namespace {

// Beyond a year the exact value no longer matters, and it keeps the sum in range.
constexpr qint64 longestDelaySeconds = 366LL * 24 * 3600;

std::optional<qint64> delaySeconds(const QByteArray& text) {
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    qint64 seconds = 0;
    for (char c : text) {
        seconds = std::min(longestDelaySeconds, seconds * 10 + (c - '0'));
    }
    return seconds;
}

std::optional<QDateTime> httpDate(const QByteArray& text) {
    // Qt reads RFC 2822 dates but not the obsolete zone name HTTP dates use.
    QString date = QString::fromLatin1(text);
    if (date.endsWith(QLatin1String(" GMT")))
        date.replace(date.size() - 3, 3, QStringLiteral("+0000"));
    const QDateTime when = QDateTime::fromString(date, Qt::RFC2822Date);
    if (!when.isValid()) return std::nullopt;
    return when;
}

}  // namespace

std::optional<QDateTime> retryAfterTime(const QByteArray& header, const QDateTime& now) {
    const QByteArray text = header.trimmed();
    if (text.size() > 64) return std::nullopt;
    std::optional<QDateTime> when;
    if (const auto seconds = delaySeconds(text)) {
        when = now.addSecs(*seconds);
    } else {
        when = httpDate(text);
    }
    if (!when || *when <= now) return std::nullopt;
    return when;
}

}  // namespace holdara
