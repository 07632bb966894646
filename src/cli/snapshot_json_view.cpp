/*
 * Produces the JSON that `show --json` prints. It encodes the snapshot in its stored form and
 * parses that back into an object. When the privacy level hides amounts, it replaces the listed
 * figure members with null at the top level and inside each entry of the positions and
 * accountMoves arrays.
 */
#include "cli/snapshot_json_view.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "model/snapshot_json.h"

namespace holdara::cli {

namespace {

// The members that hold money values or quantities, and those that hold
// percentages, in a snapshot, a position and an account's day move alike.
const QStringList amountMembers{QStringLiteral("totalValue"), QStringLiteral("dayChangeValue"),
                                QStringLiteral("cash"),       QStringLiteral("quantity"),
                                QStringLiteral("lastPrice"),  QStringLiteral("marketValue")};
const QStringList percentMembers{QStringLiteral("dayChangePercent")};

void hide(QJsonObject& object, const FigureText& figures) {
    const auto nullOut = [&object](const QStringList& members) {
        for (const QString& member : members) {
            // Only members already present are nulled, so an absent optional member stays absent
            // rather than appearing as null.
            if (object.contains(member)) object.insert(member, QJsonValue::Null);
        }
    };
    if (figures.hidesAmounts()) nullOut(amountMembers);
    if (figures.hidesPercents()) nullOut(percentMembers);
}

void hideInList(QJsonObject& snapshot, const QString& member, const FigureText& figures) {
    if (!snapshot.contains(member)) return;
    QJsonArray list = snapshot.value(member).toArray();
    for (QJsonValueRef entry : list) {
        QJsonObject object = entry.toObject();
        hide(object, figures);
        // toObject gives a copy, so the edited object is written back through the reference. The
        // whole array then replaces the member, because value() also returns a copy.
        entry = object;
    }
    snapshot.insert(member, list);
}

}  // namespace

QJsonObject snapshotJsonView(const PortfolioSnapshot& snapshot, const FigureText& figures) {
    QJsonObject object = QJsonDocument::fromJson(encodeSnapshot(snapshot)).object();
    // With amounts shown nothing is masked, percentages included.
    if (!figures.hidesAmounts()) return object;
    hide(object, figures);
    hideInList(object, QStringLiteral("positions"), figures);
    hideInList(object, QStringLiteral("accountMoves"), figures);
    return object;
}

}  // namespace holdara::cli
