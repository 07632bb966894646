/*
 * Talks to the simulator's own HTTP endpoints. simStats GETs a service's counters and parses them
 * as a JSON object; simControl POSTs an empty body to a control path and checks the status. Each
 * request runs in a coroutine with its own network manager, and runTask blocks until it ends.
 */
#include "support/sim_stats.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>
#include <stdexcept>

#include <qcoro/qcoronetworkreply.h>

#include "support/run_task.h"

namespace holdara::test {

QJsonObject simStats(const QUrl& simBase, const QString& service) {
    QUrl url = simBase;
    // setPath replaces the whole path of simBase, e.g. service "fidelity" gives
    // /sim/fidelity/stats on the same host and port.
    url.setPath(QStringLiteral("/sim/%1/stats").arg(service));
    auto fetch = [](QUrl address) -> QCoro::Task<QByteArray> {
        QNetworkAccessManager manager;
        QNetworkRequest request(address);
        // A transfer idle for 5 s is aborted with an error, which the check below turns into an
        // exception.
        request.setTransferTimeout(5000);
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        co_await reply.get();
        if (reply->error() != QNetworkReply::NoError) {
            throw std::runtime_error("the simulated service gave no counters");
        }
        co_return reply->readAll();
    };
    // A body that is not a JSON object gives an empty QJsonObject, not an error.
    return QJsonDocument::fromJson(runTask(fetch(url))).object();
}

void simControl(const QUrl& simBase, const QString& pathAndQuery) {
    // Resolving an absolute path keeps the scheme, host and port of simBase and takes the path and
    // query from the argument.
    const QUrl url = simBase.resolved(QUrl(pathAndQuery));
    auto post = [](QUrl address) -> QCoro::Task<int> {
        QNetworkAccessManager manager;
        QNetworkRequest request(address);
        request.setTransferTimeout(5000);
        std::unique_ptr<QNetworkReply> reply(manager.post(request, QByteArray()));
        co_await reply.get();
        co_return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    // A reply with no HTTP status, such as a refused connection, reads 0 and so throws as well.
    if (runTask(post(url)) != 204) {
        throw std::runtime_error("the simulator refused a control request");
    }
}

}  // namespace holdara::test
