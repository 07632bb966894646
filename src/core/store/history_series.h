#pragma once

#include <QDateTime>
#include <QList>

#include "model/broker_kind.h"
#include "model/value_series.h"

namespace holdara {

class HistoryStore;

// A broker's total value over a range at `now`, oldest first: over a week
// its readings (the last of each quarter hour), over longer ranges each
// trading day's close, today's latest last. A month reaches back to the same
// day of the month before, and so on; all of it goes back to the first day kept.
QList<ValuePoint> historySeries(const HistoryStore& store, BrokerKind broker, HistoryRange range,
                                const QDateTime& now);

// The same from the history in the shared folder, opened read-only at the
// clock's now; empty when there is none. It waits on SQLite: call it off the
// GUI thread.
QList<ValuePoint> storedHistorySeries(BrokerKind broker, HistoryRange range);

}  // namespace holdara
