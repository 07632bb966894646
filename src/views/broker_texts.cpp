#include "views/broker_texts.h"

#include <QCoreApplication>
#include <algorithm>

#include "base/utf8_text.h"
#include "format/money_format.h"

namespace holdara::views {

namespace {

QList<SummaryRow> summaryRows(const QList<Position>& positions) {
    QList<SummaryRow> rows;
    const qsizetype count = std::min(positions.size(), BrokerTexts::summaryRowLimit);
    rows.reserve(count);
    for (const Position& position : positions.first(count)) {
        const double percent = position.rowDayPercent();
        rows.append({position.displayLabel(), position.displayAccountName(),
                     MoneyFormat::usd(position.effectiveValue()), MoneyFormat::percent(percent),
                     toneOf(percent)});
    }
    return rows;
}

}  // namespace

bool showsTotals(const PortfolioSnapshot& snapshot) {
    return snapshot.status == SnapshotStatus::ok;
}

bool showsList(const PortfolioSnapshot& snapshot) {
    return showsTotals(snapshot) && !snapshot.positions.isEmpty();
}

BrokerTexts brokerTexts(const PortfolioSnapshot& snapshot, const DateText& dates) {
    BrokerTexts texts;
    texts.title = brokerTitle(snapshot.broker);
    texts.showsTotals = showsTotals(snapshot);
    texts.showsList = showsList(snapshot);
    texts.total = MoneyFormat::usd(snapshot.totalValue);
    texts.dayChange = MoneyFormat::signedUsd(snapshot.dayChangeValue);
    texts.dayPercent = MoneyFormat::percent(snapshot.dayChangePercent);
    texts.changeLine = texts.dayChange + QStringLiteral("  ") + texts.dayPercent;
    texts.totalsLine = texts.total + QStringLiteral("  ") + texts.dayChange;
    texts.dayTone = toneOf(snapshot.dayChangeValue);
    texts.time = dates.time(snapshot.updatedAt);
    texts.updated = QCoreApplication::translate("BrokerPresentation", "Updated %1").arg(texts.time);
    texts.positions = QCoreApplication::translate("BrokerPresentation", "%n positions", nullptr,
                                                  int(snapshot.positions.size()));
    texts.message = snapshot.message.value_or(QString());
    texts.statusLine = snapshot.message.value_or(toQString(rawValue(snapshot.status)));
    texts.panelMessage = snapshot.message.value_or(
        QCoreApplication::translate("BrokerPresentation", "Open Holdara to finish setup."));
    texts.tooltipLine = texts.title + QStringLiteral(": ") +
                        (texts.showsTotals ? texts.total + QStringLiteral("  ") + texts.changeLine
                                           : texts.statusLine);
    if (texts.showsTotals) texts.summaryRows = summaryRows(snapshot.positions);
    return texts;
}

}  // namespace holdara::views
