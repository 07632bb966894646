#include "net/network.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>

#include <qcoro/qcoronetworkreply.h>

#include "net/net_log.h"

namespace holdara {

bool NetworkError::isTimeout() const {
    // A transfer timeout aborts the reply; nothing else here cancels one.
    return code_ == QNetworkReply::TimeoutError || code_ == QNetworkReply::OperationCanceledError;
}

QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

namespace Network {

QNetworkAccessManager& manager() {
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
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    return request;
}

bool followsRedirect(const QUrl& origin, const QUrl& target) {
    if (origin.scheme() == QLatin1String("https")) return target.scheme() == QLatin1String("https");
    return target.scheme() == origin.scheme() && target.host() == origin.host() &&
           target.port(80) == origin.port(80);
}

QUrl withPath(const QUrl& base, const QString& encodedPath) {
    QUrl url = base;
    QString path = base.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/')) path.chop(1);
    url.setPath(path + encodedPath, QUrl::TolerantMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

bool isPathSegment(const QString& text) {
    return !text.isEmpty() && text != QLatin1String(".") && text != QLatin1String("..");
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
    return code != QNetworkReply::NoError && int(code) < 200;
}

// What the reply's handlers found, kept apart from the coroutine's frame: a
// handler may still run between the coroutine's end and the reply's deletion.
struct Exchange {
    enum class Stop { none, deadline, tooLarge, redirect };
    Stop stop = Stop::none;
    qint64 received = 0;
    int redirects = 0;
    QByteArray body;
};

// The reply's own buffer: reading stops there until the body is taken, so a
// fast peer cannot queue up more than this in memory.
constexpr qint64 readChunk = 256 << 10;

QString sizeText(qint64 bytes) {
    constexpr qint64 kilobyte = 1024;
    constexpr qint64 megabyte = kilobyte * kilobyte;
    // Counts worked out apart: lupdate loses its way in shifts inside translate().
    const int megabytes = int(bytes / megabyte);
    const int kilobytes = int(bytes / kilobyte);
    return megabytes > 0 ? QCoreApplication::translate("NetworkError", "%n MB", nullptr, megabytes)
                         : QCoreApplication::translate("NetworkError", "%n KB", nullptr, kilobytes);
}

QString timedOutText() {
    return QCoreApplication::translate("NetworkError", "The request timed out.");
}

}  // namespace

QCoro::Task<HttpResponse> send(QNetworkRequest request, QByteArray verb, qint64 maxBody,
                               QByteArray body, QIODevice* sink) {
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        start(request, verb, body), [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* raw = reply.get();
    raw->setReadBufferSize(readChunk);
    // Qt starts a request that carries a body (a POST) only once the event
    // loop runs, and only then makes the HTTP thread's side of the reply: the
    // size set above never reaches it, and that thread reads whatever the
    // peer sends (hundreds of MB before the first readyRead comes through).
    // Set again after the start, the size holds for every request.
    QMetaObject::invokeMethod(
        raw, [raw] { raw->setReadBufferSize(readChunk); }, Qt::QueuedConnection);
    const auto exchange = std::make_shared<Exchange>();
    const auto stop = [raw, exchange](Exchange::Stop why) {
        if (exchange->stop == Exchange::Stop::none) exchange->stop = why;
        raw->abort();
    };
    const auto take = [raw, exchange, stop, maxBody, sink] {
        if (exchange->stop != Exchange::Stop::none) return;
        const QByteArray chunk = raw->read(readChunk);
        exchange->received += chunk.size();
        if (exchange->received > maxBody) return stop(Exchange::Stop::tooLarge);
        if (sink) {
            sink->write(chunk);
            return;
        }
        if (exchange->body.isEmpty()) {
            // Room for the announced length at once: growing a body of many
            // megabytes chunk by chunk copies all of it again and again, each
            // copy a stall of tens of milliseconds on this thread.
            const qint64 announced = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (announced > 0) exchange->body.reserve(std::min(announced, maxBody));
        }
        exchange->body.append(chunk);
    };
    QObject::connect(raw, &QIODevice::readyRead, raw, [raw, take] {
        while (raw->isOpen() && raw->bytesAvailable() > 0) take();
    });
    // Counted also where the HTTP layer reports it, before the bytes reach
    // the reply: a peer faster than the reader is stopped all the same.
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                     [stop, maxBody](qint64 received, qint64) {
                         if (received > maxBody) stop(Exchange::Stop::tooLarge);
                     });
    const QUrl origin = request.url();
    if (request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt() ==
        QNetworkRequest::UserVerifiedRedirectPolicy) {
        QObject::connect(
            raw, &QNetworkReply::redirected, raw, [raw, origin, stop, exchange](const QUrl& to) {
                // Counted here too: the HTTP layer leaves a verified
                // redirect's hops to whoever verifies it.
                const QUrl target = origin.resolved(to);
                if (++exchange->redirects <= maxRedirects && followsRedirect(origin, target)) {
                    Q_EMIT raw->redirectAllowed();
                } else {
                    // Scheme and host only: the rest may carry a token.
                    qCDebug(lcNet) << "Redirect" << exchange->redirects << "from" << origin.host()
                                   << "to" << target.scheme() << target.host() << "is not followed";
                    stop(Exchange::Stop::redirect);
                }
            });
    }
    // The transfer timeout only counts silence; this counts the whole exchange.
    if (request.transferTimeout() > 0) {
        auto* deadline = new QTimer(raw);
        deadline->setSingleShot(true);
        deadline->setTimerType(Qt::PreciseTimer);
        QObject::connect(deadline, &QTimer::timeout, raw,
                         [stop] { stop(Exchange::Stop::deadline); });
        deadline->start(request.transferTimeout());
    }
    co_await raw;
    while (raw->isOpen() && raw->bytesAvailable() > 0 && exchange->stop == Exchange::Stop::none) {
        take();
    }

    switch (exchange->stop) {
        case Exchange::Stop::deadline:
            throw NetworkError(QNetworkReply::TimeoutError, timedOutText());
        case Exchange::Stop::tooLarge:
            throw NetworkError(
                QNetworkReply::UnknownContentError,
                QCoreApplication::translate(
                    "NetworkError", "The answer from %1 was larger than %2 and was not read.")
                    .arg(origin.host(), sizeText(maxBody)));
        case Exchange::Stop::redirect:
            throw NetworkError(
                QNetworkReply::InsecureRedirectError,
                QCoreApplication::translate(
                    "NetworkError", "%1 redirected the request elsewhere; it was not followed.")
                    .arg(origin.host()));
        case Exchange::Stop::none:
            break;
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransportError(raw->error())) {
        const auto code = raw->error();
        const bool timedOut =
            code == QNetworkReply::TimeoutError || code == QNetworkReply::OperationCanceledError;
        throw NetworkError(code, timedOut ? timedOutText() : raw->errorString());
    }
    HttpResponse response;
    response.status = status.toInt();
    response.body = std::move(exchange->body);
    for (const auto& pair : raw->rawHeaderPairs()) response.headers.append(pair);
    co_return response;
}

}  // namespace Network

}  // namespace holdara
