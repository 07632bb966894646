#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <chrono>

#include <qcoro/qcorotask.h>

#include "app/error.h"

class QIODevice;
class QNetworkAccessManager;

namespace holdara {

// A request that got no HTTP answer: unreachable host, refused connection,
// TLS failure, or no answer within the request's timeout.
class NetworkError : public Error {
public:
    NetworkError(QNetworkReply::NetworkError code, const QString& description)
        : Error(description), code_(code) {}

    QNetworkReply::NetworkError code() const { return code_; }
    bool isTimeout() const;

private:
    QNetworkReply::NetworkError code_;
};

// An HTTP answer that cannot be used (a status outside 200 to 299).
class URLError : public Error {
public:
    enum class Kind { badServerResponse };

    static URLError badServerResponse() {
        return URLError(Kind::badServerResponse,
                        QStringLiteral("The server returned a bad response."));
    }

    Kind kind() const { return kind_; }

private:
    URLError(Kind kind, const QString& description) : Error(description), kind_(kind) {}

    Kind kind_;
};

// What came back from a request that reached the server.
struct HttpResponse {
    int status = 0;  // 0 when the answer was not HTTP
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    bool isSuccess() const { return status >= 200 && status <= 299; }
    // The value of a header, matched case-insensitively; null when absent.
    QByteArray header(const QByteArray& name) const;
};

namespace Network {

// The access manager of the calling thread, created on first use and deleted
// with the thread (or the application, on the main thread).
QNetworkAccessManager& manager();

// A request with the given transfer timeout; the protocol's default cache policy.
QNetworkRequest request(const QUrl& url, std::chrono::milliseconds timeout);

// Sends the request and awaits the whole answer. Throws NetworkError when no
// HTTP answer came; HTTP error statuses come back as responses. When `sink` is
// given, the body is written to it as it arrives instead of being kept.
QCoro::Task<HttpResponse> send(QNetworkRequest request, QByteArray verb, QByteArray body = {},
                               QIODevice* sink = nullptr);

}  // namespace Network

}  // namespace holdara
