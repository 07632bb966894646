/*
 * Serves KRunner's runner interface over D-Bus from the SearchService. A query becomes a list of
 * matches ranked by the service's order, running a match activates it, and no secondary actions
 * are offered. The streaming operators give the bus the struct layout of matches and actions.
 */
#include "search/krunner_adaptor.h"

#include <QDBusMetaType>

#include "base/app_id.h"

namespace holdara::search {

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteMatch& match) {
    // Fields go in the order of the match's D-Bus signature; the reading operator must keep the
    // same order, or values land in the wrong members.
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance
             << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteMatch& match) {
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >>
        match.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteAction& action) {
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteAction& action) {
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

KRunnerAdaptor::KRunnerAdaptor(SearchService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

void KRunnerAdaptor::registerTypes() {
    // Both the structs and their lists are registered, because Match and Actions return lists.
    qDBusRegisterMetaType<RemoteMatch>();
    qDBusRegisterMetaType<QList<RemoteMatch>>();
    qDBusRegisterMetaType<RemoteAction>();
    qDBusRegisterMetaType<QList<RemoteAction>>();
}

QList<RemoteAction> KRunnerAdaptor::Actions() {
    return {};
}

QList<RemoteMatch> KRunnerAdaptor::Match(const QString& query) {
    const QStringList identifiers = service_->resultsOfQuery(query);
    QList<RemoteMatch> matches;
    // Relevance falls by 0.05 per rank: rank 0 gets 1.0, rank 2 gets 0.9. A skipped identifier
    // still uses up its rank, so relevance follows the service's order, not the number of matches
    // kept.
    for (qsizetype rank = 0; rank < identifiers.size(); ++rank) {
        const auto texts = service_->texts(identifiers[rank]);
        if (!texts) continue;
        // KRunner orders by relevance: keep the order of best first.
        matches.append({identifiers[rank],
                        texts->name,
                        QString::fromLatin1(appId),
                        possibleMatch,
                        1.0 - 0.05 * double(rank),
                        {{QStringLiteral("subtext"), texts->shortDescription}}});
    }
    return matches;
}

// The action id is ignored, since Actions offers none.
void KRunnerAdaptor::Run(const QString& matchId, const QString&) {
    service_->activate(matchId);
}

}  // namespace holdara::search
