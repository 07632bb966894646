#pragma once

#include <QDateTime>

namespace holdara {

// How many seconds of regular sessions lie between `from` and `to` (none when
// `to` is not later). Days beyond a year back count as one year.
qint64 marketOpenSeconds(const QDateTime& from, const QDateTime& to);

}  // namespace holdara
