/*
 * Turns a run of daily totals into a trend's tone and spoken description. Nothing is shown with
 * fewer than two totals or with percentages hidden. The description falls back to a direction
 * without a percentage when the first total is zero or not finite.
 */
#include "views/trend_texts.h"

#include <QCoreApplication>
#include <cmath>

#include "format/money_format.h"

namespace holdara::views {

TrendTexts trendTexts(const QList<double>& totals, const FigureText& figures) {
    TrendTexts texts;
    texts.shown = totals.size() >= 2 && !figures.hidesPercents();
    if (!texts.shown) return texts;
    const double first = totals.first();
    const double change = totals.last() - first;
    texts.tone = toneOf(change);
    // One day fewer than totals: 31 totals span 30 days.
    const int days = int(totals.size()) - 1;
    // A NaN change also gives the secondary tone, since toneOf() treats NaN like zero.
    if (change == 0 || !std::isfinite(change)) {
        texts.description =
            QCoreApplication::translate("TrendTexts", "Unchanged over %n days", nullptr, days);
    } else if (first == 0 || !std::isfinite(first)) {
        texts.description =
            change > 0
                ? QCoreApplication::translate("TrendTexts", "Up over %n days", nullptr, days)
                : QCoreApplication::translate("TrendTexts", "Down over %n days", nullptr, days);
    } else {
        // For totals from 100 to 104.2, the change is 4.2 and the percentage is 4.2.
        const QString percent = MoneyFormat::movePercent(change / first * 100);
        texts.description =
            (change > 0
                 ? QCoreApplication::translate("TrendTexts", "Up %1 over %n days", nullptr, days)
                 : QCoreApplication::translate("TrendTexts", "Down %1 over %n days", nullptr, days))
                .arg(percent);
    }
    return texts;
}

}  // namespace holdara::views
