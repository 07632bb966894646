/*
 * Turns a snapshot and its health into every text a surface shows. textsTitled fills one
 * BrokerTexts in dependency order: figures first, then times and the health line, then the lines
 * built from those. brokerTexts and allBrokersTexts differ only in the title and in where the
 * health comes from. FigureText masks figures by privacy level, and DateText gives the relative
 * times.
 */
#include "views/broker_texts.h"

#include <QCoreApplication>
#include <algorithm>

#include "base/utf8_text.h"
#include "model/brokers_sum.h"

namespace holdara::views {

namespace {

QList<SummaryRow> summaryRows(const QList<Position>& positions, const FigureText& figures) {
    QList<SummaryRow> rows;
    // Example: 12 positions give 8 rows (summaryRowLimit) and 3 give 3, always the first ones in
    // the snapshot's order.
    const qsizetype count = std::min(positions.size(), BrokerTexts::summaryRowLimit);
    rows.reserve(count);
    for (const Position& position : positions.first(count)) {
        const double percent = position.rowDayPercent();
        rows.append({position.displayLabel(), position.displayAccountName(),
                     figures.usd(position.effectiveValue()), figures.percent(percent),
                     shownTone(percent, figures.hidesPercents())});
    }
    return rows;
}

QString tr(const char* text) {
    // The "BrokerPresentation" context lets these strings share one translation context with those
    // translated inline below.
    return QCoreApplication::translate("BrokerPresentation", text);
}

// The reason, then when the figures were read where that is known.
QString withAsOf(const QString& reason, const QString& asOf) {
    if (asOf.isEmpty()) return reason;
    // Example: "Offline" and "10:50 AM" give "Offline · as of 10:50 AM".
    return tr("%1 · as of %2").arg(reason, asOf);
}

QString healthLine(const PortfolioSnapshot& snapshot, const SnapshotHealth& health,
                   const QString& asOf, const DateText& dates, const QDateTime& now) {
    const QString title = brokerTitle(snapshot.broker);
    switch (health.state) {
        case HealthState::current:
        case HealthState::refreshing:
            // An empty line leaves figuresDimmed false while figures are current or still
            // refreshing.
            return {};
        case HealthState::stale:
            return withAsOf(tr("Out of date"), asOf);
        case HealthState::offline:
            return withAsOf(tr("Offline"), asOf);
        case HealthState::throttled:
            // With a known retry time, the line names that time in place of the as-of time.
            if (health.retryAt) {
                return tr("Rate-limited by %1 · retrying at %2")
                    .arg(title, dates.relativeTime(*health.retryAt, now));
            }
            return withAsOf(tr("Rate-limited by %1").arg(title), asOf);
        case HealthState::sessionExpired:
            return tr("%1 session expired").arg(title);
        case HealthState::secretRejected:
            return withAsOf(tr("%1 rejected the API secret").arg(title), asOf);
        case HealthState::sourceChanged:
            return withAsOf(tr("%1's page changed").arg(title), asOf);
        case HealthState::needsSignIn:
        case HealthState::needsSecret:
            // Sign-in states show the snapshot's message, else the raw value of the health state.
            return snapshot.message.value_or(toQString(rawValue(health.state)));
        case HealthState::error:
            break;
    }
    // Reached for error and for any state the switch does not list.
    return withAsOf(tr("Refresh failed"), asOf);
}

// When the figures were read, or why they are not current.
QString freshnessText(const BrokerTexts& texts) {
    // Example: no health line and time "10:50 AM" give "as of 10:50 AM".
    return texts.healthLine.isEmpty() ? tr("as of %1").arg(texts.time) : texts.healthLine;
}

}  // namespace

QString holdingTodayText(double value, double dayPercent, const FigureText& figures) {
    return tr("%1 · %2 today").arg(figures.usd(value), figures.percent(dayPercent));
}

bool showsTotals(const PortfolioSnapshot& snapshot) {
    return snapshot.keepsFigures();
}

bool showsList(const PortfolioSnapshot& snapshot) {
    // Kept figures without any positions show totals but no list.
    return showsTotals(snapshot) && !snapshot.positions.isEmpty();
}

namespace {

BrokerTexts textsTitled(const QString& title, const PortfolioSnapshot& snapshot,
                        const SnapshotHealth& health, const DateText& dates, const QDateTime& now,
                        const FigureText& figures) {
    BrokerTexts texts;
    texts.title = title;
    texts.showsTotals = showsTotals(snapshot);
    texts.showsList = showsList(snapshot);
    texts.total = figures.usd(snapshot.totalValue);
    texts.dayChange = figures.signedUsd(snapshot.dayChangeValue);
    texts.dayPercent = figures.percent(snapshot.dayChangePercent);
    texts.changeLine = texts.dayChange + QStringLiteral("  ") + texts.dayPercent;
    texts.totalsLine = texts.total + QStringLiteral("  ") + texts.dayChange;
    texts.dayTone = shownTone(snapshot.dayChangeValue, figures.hidesAmounts());
    // Like dayTone, this takes its sign from the dollar change, not the percent; only the masking
    // test differs.
    texts.dayPercentTone = shownTone(snapshot.dayChangeValue, figures.hidesPercents());
    // Figures show when they were read, whatever happened since.
    texts.time = dates.relativeTime(health.valuesAsOf.value_or(snapshot.updatedAt), now);
    texts.updated = QCoreApplication::translate("BrokerPresentation", "Updated %1").arg(texts.time);
    // %n picks the plural form for the count.
    texts.positions = QCoreApplication::translate("BrokerPresentation", "%n positions", nullptr,
                                                  int(snapshot.positions.size()));
    texts.message = snapshot.message.value_or(QString());
    // A placeholder's call to sign in or add the secret waits while a refresh
    // may still find what is stored.
    texts.statusLine = health.state == HealthState::refreshing && !texts.showsTotals
                           ? tr("Refreshing…")
                           : snapshot.message.value_or(toQString(rawValue(snapshot.status)));
    texts.panelMessage = snapshot.message.value_or(
        QCoreApplication::translate("BrokerPresentation", "Open Holdara to finish setup."));
    texts.health = health.state;
    // Empty when valuesAsOf is unknown, so withAsOf then adds no "as of" part.
    texts.asOf = health.valuesAsOf ? dates.relativeTime(*health.valuesAsOf, now) : QString();
    texts.healthLine = healthLine(snapshot, health, texts.asOf, dates, now);
    texts.figuresDimmed = texts.showsTotals && !texts.healthLine.isEmpty();
    texts.titledTotal = texts.title + QStringLiteral(" · ") + texts.total;
    // Must come after time and healthLine are set, because freshnessText reads both from texts.
    texts.todayLine =
        tr("%1 (%2) today · %3").arg(texts.dayChange, texts.dayPercent, freshnessText(texts));
    texts.offersSignIn =
        health.state == HealthState::needsSignIn || health.state == HealthState::sessionExpired;
    texts.offersSettings =
        health.state == HealthState::needsSecret || health.state == HealthState::secretRejected;
    // Example: "Public: $40,114.10  +$30.85  +0.08%", with " · " and the health line appended when
    // figures are not current.
    QString tooltip = texts.showsTotals ? texts.total + QStringLiteral("  ") + texts.changeLine
                                        : texts.statusLine;
    if (texts.showsTotals && !texts.healthLine.isEmpty()) {
        tooltip += QStringLiteral(" · ") + texts.healthLine;
    }
    texts.tooltipLine = texts.title + QStringLiteral(": ") + tooltip;
    // Without totals, summaryRows stays empty.
    if (texts.showsTotals) texts.summaryRows = summaryRows(snapshot.positions, figures);
    return texts;
}

}  // namespace

BrokerTexts brokerTexts(const PortfolioSnapshot& snapshot, const SnapshotHealth& health,
                        const DateText& dates, const QDateTime& now, const FigureText& figures) {
    return textsTitled(brokerTitle(snapshot.broker), snapshot, health, dates, now, figures);
}

BrokerTexts allBrokersTexts(const PortfolioSnapshot& sum, const DateText& dates,
                            const QDateTime& now, const FigureText& figures) {
    // The sum has no displayed health of its own, so it uses the outcome recorded in the sum.
    return textsTitled(allBrokersTitle(), sum, sum.outcome(), dates, now, figures);
}

}  // namespace holdara::views
