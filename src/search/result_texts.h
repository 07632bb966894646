#pragma once

#include <QDateTime>
#include <QString>

#include "format/figure_text.h"
#include "model/portfolio_snapshot.h"
#include "search/search_index.h"
#include "views/date_text.h"

namespace holdara::search {

// One result as the desktop lists it.
struct ResultTexts {
    // KRunner draws the description beside the name and cuts it in the middle
    // past about this many characters.
    static constexpr qsizetype shortLength = 32;

    QString name;
    QString description;
    // What matters first: the day's change, the value, why the figures are
    // not current, where it is held; within shortLength characters but for
    // why the figures are not current, which always shows.
    QString shortDescription;

    bool operator==(const ResultTexts&) const = default;
};

// A broker's total (no holding) or one of its holdings, from the same texts
// the other surfaces show; `health` is the snapshot's as shown at `now`, and
// `figures` masks what the privacy level hides.
ResultTexts resultTexts(const PortfolioSnapshot& snapshot, const Holding* holding,
                        const SnapshotHealth& health, const views::DateText& dates,
                        const QDateTime& now, const FigureText& figures);

// The sum of all brokers (sumOfBrokers): "All brokers · $…" and its day.
ResultTexts allBrokersResultTexts(const PortfolioSnapshot& sum, const views::DateText& dates,
                                  const QDateTime& now, const FigureText& figures);

}  // namespace holdara::search
