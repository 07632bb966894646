/*
 * Caps the size of snapshot texts and lists. boundedText cuts a string to a length and adds an
 * ellipsis, and the overloads apply it only to texts that are too long. boundSnapshot trims the
 * positions to the most valuable, then bounds each position's texts, the message, the account
 * moves and the health text.
 */
#include "model/snapshot_bounds.h"

#include <QCoreApplication>
#include <QLocale>

namespace holdara {

namespace {

void bound(QString& text, qsizetype most) {
    if (text.size() > most) text = boundedText(text, most);
}

void bound(std::optional<QString>& text, qsizetype most) {
    if (text) bound(*text, most);
}

}  // namespace

QString boundedText(const QString& text, qsizetype most) {
    // Short texts come back whole; a limit below 1 gives an empty string with no ellipsis.
    if (text.size() <= most || most < 1) return text.left(most);
    qsizetype kept = most - 1;
    // kept = most - 1 leaves room for "…"; when the last kept unit opens a surrogate pair, it is
    // dropped too, so the result can be most - 1 long.
    if (text.at(kept - 1).isHighSurrogate()) --kept;
    return text.left(kept) + u'…';
}

void boundSnapshot(PortfolioSnapshot& snapshot) {
    if (snapshot.positions.size() > SnapshotBounds::maxPositions) {
        const qsizetype total = snapshot.positions.size();
        // Sorting first makes the resize drop the smallest positions; a message that already
        // exists is not replaced by the notice.
        Position::sortByValue(snapshot.positions);
        snapshot.positions.resize(SnapshotBounds::maxPositions);
        if (!snapshot.message) {
            const QLocale locale;
            snapshot.message =
                QCoreApplication::translate("SnapshotBounds",
                                            "Showing the %1 largest of %2 positions.")
                    .arg(locale.toString(SnapshotBounds::maxPositions), locale.toString(total));
        }
    }
    for (Position& p : snapshot.positions) {
        bound(p.symbol, SnapshotBounds::symbolLength);
        bound(p.name, SnapshotBounds::nameLength);
        bound(p.accountId, SnapshotBounds::nameLength);
        bound(p.accountName, SnapshotBounds::nameLength);
    }
    bound(snapshot.message, SnapshotBounds::messageLength);
    if (snapshot.accountMoves) {
        // Account moves are cut in list order, not by value.
        if (snapshot.accountMoves->size() > SnapshotBounds::maxPositions) {
            snapshot.accountMoves->resize(SnapshotBounds::maxPositions);
        }
        for (AccountDayMove& move : *snapshot.accountMoves) {
            bound(move.accountId, SnapshotBounds::nameLength);
        }
    }
    if (snapshot.health && snapshot.health->text) {
        bound(*snapshot.health->text, SnapshotBounds::messageLength);
    }
}

}  // namespace holdara
