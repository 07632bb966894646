/*
 * Sends HTTP requests as coroutines on a per-thread QNetworkAccessManager. request builds a
 * QNetworkRequest that prefers the network over the cache and carries a transfer timeout. send
 * starts the request with the given verb, can stream the body to a sink as it arrives, and waits
 * for the reply to finish. It returns status, body and headers, and throws NetworkError when no
 * HTTP status came back or a transport error occurred.
 */
#include "app/network.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>
#include <memory>

#include <qcoro/qcoronetworkreply.h>

namespace holdara {

bool NetworkError::isTimeout() const {
    // A transfer timeout aborts the reply; nothing else here cancels one.
    return code_ == QNetworkReply::TimeoutError || code_ == QNetworkReply::OperationCanceledError;
}

QByteArray HttpResponse::header(const QByteArray& name) const {
    // Header names compare case-insensitively. The first match wins, and a missing header gives an
    // empty array.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

namespace Network {

QNetworkAccessManager& manager() {
    // One manager per thread, created on first use. On the application's thread it is parented to
    // the application; on any other thread it is deleted once that thread finishes. The QPointer
    // notices a deleted manager, and the next call makes a new one.
    thread_local QPointer<QNetworkAccessManager> current;
    if (!current) {
        current = new QNetworkAccessManager();
        QThread* thread = QThread::currentThread();
        QCoreApplication* app = QCoreApplication::instance();
        if (app && app->thread() == thread) {
            current->setParent(app);
        } else {
            QObject::connect(thread, &QThread::finished, current.data(), &QObject::deleteLater);
        }
    }
    return *current;
}

QNetworkRequest request(const QUrl& url, std::chrono::milliseconds timeout) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::PreferNetwork);
    // The milliseconds are narrowed to int.
    request.setTransferTimeout(int(timeout.count()));
    return request;
}

namespace {

QNetworkReply* start(const QNetworkRequest& request, const QByteArray& verb,
                     const QByteArray& body) {
    // The named operations tell the HTTP layer what to expect (no body after HEAD).
    if (verb == "GET") return manager().get(request);
    if (verb == "HEAD") return manager().head(request);
    if (verb == "POST") return manager().post(request, body);
    return manager().sendCustomRequest(request, verb, body);
}

// Errors below the HTTP layer (connection, timeout, TLS, proxy).
bool isTransportError(QNetworkReply::NetworkError code) {
    // QNetworkReply codes below 200 are the non-HTTP failures. HTTP errors such as 404 have higher
    // codes and come back as responses carrying their status.
    return code != QNetworkReply::NoError && int(code) < 200;
}

}  // namespace

QCoro::Task<HttpResponse> send(QNetworkRequest request, QByteArray verb, QByteArray body,
                               QIODevice* sink) {
    // The deleter calls deleteLater, so the event loop frees the reply after the coroutine is done
    // with it.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        start(request, verb, body), [](QNetworkReply* r) { r->deleteLater(); });
    if (sink) {
        QNetworkReply* raw = reply.get();
        // With a sink, each chunk is written as it arrives, and the readAll after finishing writes
        // whatever is left. The response body then stays empty.
        QObject::connect(raw, &QIODevice::readyRead, raw,
                         [raw, sink] { sink->write(raw->readAll()); });
    }
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A missing status attribute also throws, even without a reported error code.
    if (!status.isValid() || isTransportError(reply->error())) {
        const auto code = reply->error();
        const bool timedOut =
            code == QNetworkReply::TimeoutError || code == QNetworkReply::OperationCanceledError;
        throw NetworkError(
            code, timedOut ? QStringLiteral("The request timed out.") : reply->errorString());
    }
    HttpResponse response;
    response.status = status.toInt();
    if (sink) {
        sink->write(reply->readAll());
    } else {
        response.body = reply->readAll();
    }
    for (const auto& pair : reply->rawHeaderPairs()) response.headers.append(pair);
    co_return response;
}

}  // namespace Network

}  // namespace holdara
