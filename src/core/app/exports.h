#pragma once

#include <QByteArray>
#include <QList>

#include "format/csv.h"
#include "model/portfolio_snapshot.h"
#include "store/history_store.h"

namespace holdara {

// The current holdings, one row per position: broker, account (its name),
// symbol, name, quantity, price, value, dayChange, dayChangePercent and
// valuesAsOf. Always the real figures: an export is a deliberate act.
QByteArray holdingsExport(const QList<PortfolioSnapshot>& snapshots, ExportFormat format);

// The daily closes, one row per broker and trading day: date, broker, total,
// dayChange and cash.
QByteArray dailyClosesExport(const QList<DailyClose>& closes, ExportFormat format);

}  // namespace holdara
