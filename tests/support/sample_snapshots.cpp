/*
 * Builds sample snapshots and positions for tests, plus gtest printers that show a snapshot, or
 * its health alone, as the JSON encodeSnapshot writes. fullSnapshot fills every field with fixed
 * values, while row and snapshotOf build minimal rows and snapshots around the numbers they are
 * given.
 */
#include "support/sample_snapshots.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "base/error.h"
#include "model/snapshot_json.h"

#include <QTimeZone>

namespace holdara::test {

PortfolioSnapshot fullSnapshot(BrokerKind broker) {
    PortfolioSnapshot s;
    s.broker = broker;
    s.updatedAt = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), QTimeZone::utc());
    s.totalValue = 25421.5;
    s.dayChangeValue = -12.25;
    s.dayChangePercent = -0.048;
    s.cash = 1200;
    // The first row's value 10129.05 is 40.5 × 250.1; the second row leaves its last two optional
    // fields empty.
    s.positions = {
        Position{QStringLiteral("VTI"), QStringLiteral("Vanguard Total Stock"), 40.5, 250.1,
                 10129.05, 12.5, 0.12, QStringLiteral("Z123"), QStringLiteral("Brokerage")},
        Position{QStringLiteral("91282CAB1"), QStringLiteral("UST 4.25% 2030"), 10000, 0.99, 0, 0,
                 0, std::nullopt, std::nullopt},
    };
    s.status = SnapshotStatus::ok;
    s.message = QStringLiteral("note");
    s.accountMoves = QList<AccountDayMove>{{QStringLiteral("Z123"), 12.5, 0.12}};
    return s;
}

Position row(const QString& symbol, double quantity, double price, double dayChange,
             const QString& account) {
    Position p;
    p.symbol = symbol;
    p.name = symbol + QStringLiteral(" Inc");
    p.quantity = quantity;
    p.lastPrice = price;
    // For example, row("AAPL", 10, 191) has a market value of 1910.
    p.marketValue = quantity * price;
    p.dayChangeValue = dayChange;
    p.accountId = account;
    return p;
}

PortfolioSnapshot snapshotOf(BrokerKind kind, QList<Position> positions, double total,
                             SnapshotStatus status) {
    PortfolioSnapshot s;
    s.broker = kind;
    s.updatedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    // The total is taken as given, not summed from the rows, so it can differ from them.
    s.totalValue = total;
    s.positions = std::move(positions);
    s.status = status;
    s.cash = 0;
    return s;
}

}  // namespace holdara::test

namespace holdara {

void PrintTo(const PortfolioSnapshot& snapshot, std::ostream* os) {
    // A snapshot that encodeSnapshot rejects with Error is still printed, as a note carrying the
    // error's description, so the exception does not replace the failure message.
    try {
        *os << encodeSnapshot(snapshot).toStdString();
    } catch (const Error& e) {
        *os << "(a snapshot that cannot be written: " << e.description().toStdString() << ")";
    }
}

void PrintTo(const SnapshotHealth& health, std::ostream* os) {
    // Health has no printer of its own, so it is carried in an otherwise default snapshot and cut
    // back out of the encoded JSON under the "health" key.
    PortfolioSnapshot carrier;
    carrier.health = health;
    const QJsonObject object = QJsonDocument::fromJson(encodeSnapshot(carrier)).object();
    *os << QJsonDocument(object.value(u"health").toObject())
               .toJson(QJsonDocument::Compact)
               .toStdString();
}

}  // namespace holdara
