#pragma once

#include <QList>
#include <QString>

#include "format/figure_text.h"
#include "model/value_series.h"
#include "views/date_text.h"
#include "views/tone.h"

namespace holdara::views {

// A range's button text ("1M") and its name in a sentence ("1 month").
QString rangeButtonText(HistoryRange range);
QString rangeName(HistoryRange range);

// What a value chart says in words: the range's change, its axis values and
// what a screen reader hears of it.
struct ValueChartTexts {
    bool hasLine = false;  // two points or more
    Tone tone = Tone::Secondary;
    QString change;   // "+$1,234.00"; empty without a line
    QString percent;  // "+4.20%"; empty when the start is zero
    QString high;     // the highest and the lowest value
    QString low;
    QString span;         // "Nov 17, 2026 – Dec 17, 2026"
    QString description;  // "Total value over 1 month, up $1,234.00 (4.2%)"

    bool operator==(const ValueChartTexts&) const = default;
};

// `points` oldest first, all finite. Amounts follow `figures`; the percent
// stays while amounts are hidden.
ValueChartTexts valueChartTexts(const QList<ValuePoint>& points, HistoryRange range,
                                const FigureText& figures, const DateText& dates);

// The point nearest to `x` when `count` points spread evenly over `width`,
// the first at 0 and the last at `width`; -1 when there is none.
qsizetype pointIndexAt(qreal x, qreal width, qsizetype count);

// When a point's figures were read: its day, or the weekday and time of a
// reading within the week.
QString pointTime(const ValuePoint& point, const DateText& dates);

}  // namespace holdara::views
