/*
 * Turns a broker's value history into the words and figures a value chart shows: range button
 * texts and names, the change over a range with its high, low, span and spoken description, the
 * point under a pointer, and a point's time. The functions share no state, and all texts go
 * through the "ValueChart" translation context.
 */
#include "views/value_chart_texts.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "format/money_format.h"

namespace holdara::views {

namespace {

// Uses the same context the range table marks its strings with, so those strings are found when
// translated here.
QString tr(const char* text) {
    return QCoreApplication::translate("ValueChart", text);
}

// "up $1,234.00 (4.2%)", "down 4.2%, amount hidden", "up $1,234.00".
QString movement(double change, double first, const FigureText& figures) {
    // The percent needs a nonzero, finite start: a start of 1000 with a change of 50 gives
    // movePercent(5); a start of 0 gives the amount alone.
    const bool withPercent = first != 0 && std::isfinite(first);
    const QString percent =
        withPercent ? MoneyFormat::movePercent(change / first * 100) : QString();
    QString amount;
    if (figures.hidesAmounts()) {
        amount = withPercent ? tr("%1, amount hidden").arg(percent) : tr("amount hidden");
    } else {
        amount = figures.usd(std::abs(change));
        if (withPercent) amount = tr("%1 (%2)").arg(amount, percent);
    }
    // The amount is unsigned because "up" or "down" carries the direction; a change of exactly
    // zero never gets here, since the caller says "unchanged" instead.
    return (change > 0 ? tr("up %1") : tr("down %1")).arg(amount);
}

// Each range's button text and name, in the order of HistoryRange.
struct RangeTexts {
    const char* button;
    const char* name;
};
constexpr RangeTexts rangeTexts[] = {
    {QT_TRANSLATE_NOOP("ValueChart", "1W"), QT_TRANSLATE_NOOP("ValueChart", "1 week")},
    {QT_TRANSLATE_NOOP("ValueChart", "1M"), QT_TRANSLATE_NOOP("ValueChart", "1 month")},
    {QT_TRANSLATE_NOOP("ValueChart", "3M"), QT_TRANSLATE_NOOP("ValueChart", "3 months")},
    {QT_TRANSLATE_NOOP("ValueChart", "1Y"), QT_TRANSLATE_NOOP("ValueChart", "1 year")},
    {QT_TRANSLATE_NOOP("ValueChart", "All"), QT_TRANSLATE_NOOP("ValueChart", "all time")},
};
// Keeps one table entry per range, so indexing by int(range) stays in bounds.
static_assert(std::size(rangeTexts) == std::size(allHistoryRanges));

}  // namespace

QString rangeButtonText(HistoryRange range) {
    return tr(rangeTexts[int(range)].button);
}

QString rangeName(HistoryRange range) {
    return tr(rangeTexts[int(range)].name);
}

ValueChartTexts valueChartTexts(const QList<ValuePoint>& points, HistoryRange range,
                                const FigureText& figures, const DateText& dates) {
    ValueChartTexts texts;
    const QString over = tr("Total value over %1").arg(rangeName(range));
    // With percents hidden there is no line and no description either; with fewer than two points
    // only the "not enough history" sentence is set.
    texts.hasLine = points.size() >= 2 && !figures.hidesPercents();
    if (!texts.hasLine) {
        if (!figures.hidesPercents())
            texts.description = tr("%1: not enough history yet").arg(over);
        return texts;
    }
    const double first = points.first().total;
    const double change = points.last().total - first;
    // Ties pick the first lowest and the last highest point. Example: totals 1000, 1200, 1050 give
    // change 50, percent 5, high 1200 and low 1000.
    const auto [low, high] = std::minmax_element(
        points.cbegin(), points.cend(),
        [](const ValuePoint& a, const ValuePoint& b) { return a.total < b.total; });
    texts.tone = toneOf(change);
    texts.change = figures.signedUsd(change);
    if (first != 0) texts.percent = figures.percent(change / first * 100);
    texts.high = figures.usd(high->total);
    texts.low = figures.usd(low->total);
    texts.span = tr("%1 – %2").arg(dates.day(points.first().day), dates.day(points.last().day));
    texts.description = change == 0 ? tr("%1, unchanged").arg(over)
                                    : tr("%1, %2").arg(over, movement(change, first, figures));
    return texts;
}

qsizetype pointIndexAt(qreal x, qreal width, qsizetype count) {
    if (count <= 0 || !std::isfinite(x)) return -1;
    if (count == 1 || width <= 0) return 0;
    const qreal step = width / qreal(count - 1);
    // Example: width 300 and 4 points give a step of 100; x 149 rounds to 1, x 151 to 2, x -20 to
    // 0, and x 400 clamps to 3.
    return std::clamp<qsizetype>(qsizetype(std::lround(x / step)), 0, count - 1);
}

QString pointTime(const ValuePoint& point, const DateText& dates) {
    return point.at.isValid() ? dates.weekdayAndTime(point.at) : dates.day(point.day);
}

}  // namespace holdara::views
