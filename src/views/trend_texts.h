#pragma once

#include <QList>
#include <QString>

#include "format/figure_text.h"
#include "views/tone.h"

namespace holdara::views {

// How a broker's trend line is shown: its colour and what a screen reader
// hears of it.
struct TrendTexts {
    // Two days or more are known, and percentages are not hidden.
    bool shown = false;
    Tone tone = Tone::Secondary;  // the period's sign
    QString description;          // "Up 4.20% over 30 days"

    bool operator==(const TrendTexts&) const = default;
};

// `totals` are daily closing totals, oldest first, the last being today's latest.
TrendTexts trendTexts(const QList<double>& totals, const FigureText& figures);

}  // namespace holdara::views
