#pragma once

#include <QDateTime>
#include <QList>
#include <functional>

#include "model/portfolio_snapshot.h"

namespace holdara::widgets {

// One timeline entry: what a widget shows from a moment on.
struct PositionsEntry {
    QDateTime date;
    PortfolioSnapshot snapshot;
};

// The entries to show and when to ask for the next timeline.
struct PositionsTimeline {
    QList<PositionsEntry> entries;
    QDateTime reloadAfter;
};

// Timeline provider of one broker's widget. It reads what the application
// stored at every request and keeps nothing between requests; "now" comes
// from Clock, so tests can pin it.
class PositionsProvider {
public:
    explicit PositionsProvider(BrokerKind broker) : broker(broker) {}

    // An entry dated now holding the sample snapshot.
    PositionsEntry placeholder() const;
    // Calls the completion once, before returning, with the current entry.
    void snapshot(const std::function<void(const PositionsEntry&)>& completion) const;
    // Calls the completion once, before returning, with the current entry and
    // a reload after now + the shared refresh interval.
    void timeline(const std::function<void(const PositionsTimeline&)>& completion) const;

    // The stored snapshot, or the broker's set-up placeholder when nothing
    // readable is stored or the shared folder is unavailable.
    PositionsEntry currentEntry() const;

    // What the widget gallery shows: three rows in one account.
    static PortfolioSnapshot sampleSnapshot(BrokerKind broker, const QDateTime& now);

    BrokerKind broker;
};

}  // namespace holdara::widgets
