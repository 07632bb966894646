/*
 * Makes a QML engine's network access fail without connecting anywhere. The engine gets its access
 * managers from the installed factory. Each manager answers every request with a reply that has
 * already failed with an access-denied error and holds no data. The reply announces that failure
 * on a later turn of the event loop.
 */
#include "views/refused_network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>

namespace holdara::views {

namespace {

// A reply that has failed before it is handed out.
class RefusedReply : public QNetworkReply {
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                 QObject* parent)
        : QNetworkReply(parent) {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        // The error is set before the reply is returned, so a caller that checks error() at once
        // already sees the refusal.
        setError(ContentAccessDenied, QStringLiteral("Views do not use the network"));
        open(QIODevice::ReadOnly);
        // Marked finished now, so isFinished() is true even before the queued signals arrive.
        setFinished(true);
        // Its receiver connects after it is returned.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Queued, so both signals reach receivers that connect only after the constructor
                // returns.
                Q_EMIT errorOccurred(error());
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }

    // There is no transfer to stop.
    void abort() override {}

protected:
    // With -1, every read reports that there is no data.
    qint64 readData(char*, qint64) override { return -1; }
};

class RefusingManager : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice*) override {
        // Parented to the manager, which owns it; any outgoing body is never read.
        return new RefusedReply(operation, request, this);
    }
};

class RefusingFactory : public QQmlNetworkAccessManagerFactory {
public:
    // A new manager for each request of the engine, owned by the given parent.
    QNetworkAccessManager* create(QObject* parent) override { return new RefusingManager(parent); }
};

}  // namespace

void refuseNetwork(QQmlEngine& engine) {
    // The engine never takes the factory's ownership; one serves every engine.
    static RefusingFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}

}  // namespace holdara::views
