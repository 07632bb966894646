#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "search/search_service.h"

namespace holdara::search {

// One match as KRunner takes it: (id, text, icon, type, relevance, properties).
struct RemoteMatch {
    QString id;
    QString text;
    QString iconName;
    int type = 0;
    double relevance = 0;
    QVariantMap properties;
};

// A secondary action KRunner may offer on a match: (id, text, icon).
struct RemoteAction {
    QString id;
    QString text;
    QString iconName;
};

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const RemoteAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteAction& action);

// KRunner's D-Bus runner interface over the service.
class KRunnerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

public:
    // KRunner's match type of every result: one the query may mean.
    static constexpr int possibleMatch = 30;

    explicit KRunnerAdaptor(SearchService* service);

    // Its types known to the bus; before the object is registered.
    static void registerTypes();

public Q_SLOTS:
    // Results open the panel and have no secondary actions.
    QList<holdara::search::RemoteAction> Actions();
    QList<holdara::search::RemoteMatch> Match(const QString& query);
    void Run(const QString& matchId, const QString& actionId);

private:
    SearchService* service_;
};

}  // namespace holdara::search

Q_DECLARE_METATYPE(holdara::search::RemoteMatch)
Q_DECLARE_METATYPE(holdara::search::RemoteAction)
