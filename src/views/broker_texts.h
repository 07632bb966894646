#pragma once

#include <QList>
#include <QString>

#include "format/figure_text.h"
#include "model/portfolio_snapshot.h"
#include "views/date_text.h"
#include "views/tone.h"

namespace holdara::views {

// One holding in a broker's summary: the first holdings of a snapshot, in
// its own order.
struct SummaryRow {
    QString label;
    QString accountName;
    QString value;
    QString dayPercent;
    Tone tone = Tone::Secondary;

    bool operator==(const SummaryRow&) const = default;
};

// Everything a surface shows of one snapshot besides its position rows: the
// one place where a snapshot's figures and states become text.
struct BrokerTexts {
    static constexpr qsizetype summaryRowLimit = 8;

    QString title;  // "Fidelity" or "Public"
    // Figures are kept: the total and day change are shown.
    bool showsTotals = false;
    // Figures with positions: the column header and rows are shown.
    bool showsList = false;
    QString total;
    QString dayChange;
    QString dayPercent;
    // The day change, two blanks and the day's percent, as one line.
    QString changeLine;
    // The total, two blanks and the day change.
    QString totalsLine;
    // The title and the total: "Public · $40,114.10".
    QString titledTotal;
    // The day change with its percent and when the figures were read, or why
    // they are not current: "+$30.85 (+0.08%) today · as of 10:50 AM".
    QString todayLine;
    // The day change's texts take the tone of the dollar change; a masked
    // figure takes none.
    Tone dayTone = Tone::Secondary;
    // The day percent alone: the same tone unless the percent is masked.
    Tone dayPercentTone = Tone::Secondary;
    QString time;          // when its figures were read (else updated), the day's name if not today
    QString updated;       // "Updated " and that time
    QString positions;     // "N positions"
    QString message;       // the snapshot's own message; empty when it has none
    QString statusLine;    // the message, or the status's raw value
    QString panelMessage;  // the message, or the prompt to finish the set-up
    QString tooltipLine;   // title and total (and the health line), or title and status line
    QList<SummaryRow> summaryRows;

    HealthState health = HealthState::current;
    // Figures on screen that are not current are dimmed; refreshing ones are not.
    bool figuresDimmed = false;
    // Why the figures are not current and since when ("Offline · as of
    // 10:50 AM"); empty while they are current or refreshing.
    QString healthLine;
    // When the figures were read; empty when unknown.
    QString asOf;
    // The broker needs a sign-in the user can start from here.
    bool offersSignIn = false;
    // The broker needs something set in the settings (its API secret).
    bool offersSettings = false;

    bool operator==(const BrokerTexts&) const = default;
};

// `health` is the snapshot's as shown at `now` (displayedHealth); `figures`
// masks what the privacy level hides.
BrokerTexts brokerTexts(const PortfolioSnapshot& snapshot, const SnapshotHealth& health,
                        const DateText& dates, const QDateTime& now,
                        const FigureText& figures = FigureText());

// The same texts of the brokers' sum (sumOfBrokers), titled "All brokers".
BrokerTexts allBrokersTexts(const PortfolioSnapshot& sum, const DateText& dates,
                            const QDateTime& now, const FigureText& figures = FigureText());

// One holding's value and day: "$4,737.50 · +0.66% today".
QString holdingTodayText(double value, double dayPercent, const FigureText& figures = FigureText());

// Figures read from the broker are kept: the total and day change are shown,
// current or not.
bool showsTotals(const PortfolioSnapshot& snapshot);
// Kept figures with positions: the column header and rows are shown.
bool showsList(const PortfolioSnapshot& snapshot);

}  // namespace holdara::views
