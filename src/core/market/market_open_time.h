#pragma once

#include <QDateTime>
#include <limits>

namespace holdara {

// How many seconds of regular sessions lie between `from` and `to` (none when
// `to` is not later). Days beyond a year back count as one year. Counting
// goes back from `to` and stops at `enough`, which is then returned: a caller
// that only compares with a bound need not walk the whole year.
qint64 marketOpenSeconds(const QDateTime& from, const QDateTime& to,
                         qint64 enough = std::numeric_limits<qint64>::max());

}  // namespace holdara
