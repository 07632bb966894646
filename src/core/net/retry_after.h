#pragma once

#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace holdara {

// When a server's Retry-After header allows the next request: a number of
// seconds or an HTTP date. Nothing when the header is absent, unreadable,
// negative or names a time not after `now`; a far-off time is returned as
// it is, for the caller to bound.
std::optional<QDateTime> retryAfterTime(const QByteArray& header, const QDateTime& now);

}  // namespace holdara
