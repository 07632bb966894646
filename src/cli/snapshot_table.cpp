/*
 * Writes snapshots as plain text for a terminal: a header with broker, status, update time and
 * optional message, then a health line and a totals line, then an aligned table of positions.
 * Every figure passes through FigureText, so the privacy level decides what is shown.
 * printBrokersSum reuses the same totals text for the combined line.
 */
#include "cli/snapshot_table.h"

#include <QList>

#include "cli/command.h"
#include "model/brokers_sum.h"
#include "model/internet_date.h"

namespace holdara::cli {

namespace {

void printRows(QTextStream& out, const QList<QStringList>& rows) {
    // Each column's width is its longest cell, e.g. cells "ABC" and "Holding" give width 7. The
    // list grows to fit the longest row, so rows of different lengths still align.
    QList<qsizetype> widths;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (widths.size() <= i) widths.append(0);
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    for (const QStringList& row : rows) {
        QString line = QStringLiteral("  ");
        for (qsizetype i = 0; i < row.size(); ++i) {
            // Text columns align left, figures right.
            line += i < 2 ? row[i].leftJustified(widths[i]) : row[i].rightJustified(widths[i]);
            if (i + 1 < row.size()) line += QStringLiteral("  ");
        }
        out << line << '\n';
    }
}

QString timeOrUnknown(const std::optional<QDateTime>& when) {
    // A missing time prints as the translated word "unknown".
    return when ? formatInternetDateTime(*when) : Cli::tr("unknown");
}

void printHealth(QTextStream& out, const SnapshotHealth& health) {
    out << "  " << Cli::tr("Health %1").arg(QLatin1StringView(rawValue(health.state)));
    out << "  " << Cli::tr("values as of %1").arg(timeOrUnknown(health.valuesAsOf));
    // The retry time appears only when health carries one.
    if (health.retryAt) {
        out << "  " << Cli::tr("next try %1").arg(formatInternetDateTime(*health.retryAt));
    }
    out << '\n';
}

QString totalsText(const PortfolioSnapshot& s, const FigureText& figures) {
    return Cli::tr("Total %1  Day %2 (%3)")
        .arg(figures.usd(s.totalValue), figures.signedUsd(s.dayChangeValue),
             figures.percent(s.dayChangePercent));
}

}  // namespace

void printBrokersSum(QTextStream& out, const PortfolioSnapshot& sum, const FigureText& figures) {
    out << allBrokersTitle() << "  " << totalsText(sum, figures) << '\n';
}

void printSnapshotTable(QTextStream& out, const PortfolioSnapshot& s, const FigureText& figures) {
    out << brokerTitle(s.broker) << " (" << QLatin1StringView(rawValue(s.status)) << ")";
    out << "  " << Cli::tr("updated %1").arg(formatInternetDateTime(s.updatedAt)) << '\n';
    if (s.message) out << "  " << *s.message << '\n';
    printHealth(out, s.outcome());
    out << "  " << totalsText(s, figures);
    // Cash is shown only when the snapshot has a cash figure.
    if (s.cash) out << "  " << Cli::tr("Cash %1").arg(figures.usd(*s.cash));
    out << '\n';
    // With no positions, only the header, health and totals lines are printed, without column
    // titles.
    if (s.positions.isEmpty()) return;

    QList<QStringList> rows{{Cli::tr("Holding"), Cli::tr("Account"), Cli::tr("Quantity"),
                             Cli::tr("Value"), Cli::tr("Day")}};
    for (const Position& p : s.positions) {
        rows.append({p.displayLabel(), p.displayAccountName(), figures.shareCount(p.quantity),
                     figures.usd(p.effectiveValue()), figures.percent(p.dayChangePercent)});
    }
    printRows(out, rows);
}

}  // namespace holdara::cli
