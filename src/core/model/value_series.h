#pragma once

#include <QDate>
#include <QDateTime>

namespace holdara {

// The spans over which a broker's total value is charted.
enum class HistoryRange { week, month, threeMonths, year, all };

inline constexpr HistoryRange allHistoryRanges[] = {HistoryRange::week, HistoryRange::month,
                                                    HistoryRange::threeMonths, HistoryRange::year,
                                                    HistoryRange::all};

// One point of a broker's value over time: a trading day's close, or, within
// the last week, one reading of the day.
struct ValuePoint {
    QDate day;     // the trading day, in New York
    QDateTime at;  // when the figures were read; invalid for a day's close
    double total = 0;

    bool operator==(const ValuePoint&) const = default;
};

}  // namespace holdara
